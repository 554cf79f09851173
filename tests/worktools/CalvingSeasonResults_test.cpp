// Calving-season results: the records of the highlighted group and phase
// ranked by index (unindexed last) with the in-herd corrected mass and the
// departure of departed animals; group codes stamped on opening, only where
// they differ, and a stamping that fails undone.
#include <gtest/gtest.h>

#include "tests/worktools/WorkToolsTest.h"
#include "worktools/Vlk06.h"

namespace {

using namespace dict;
using classlib::Window;

class CalvingSeasonResultsTest : public worktoolstest::WorkToolsTest {
  protected:
    void SetUp() override {
        WorkToolsTest::SetUp();
        add(file::ZKS40, {{"CS40:PHASENUMBER", "2"}, {"CS40:DESCRIPTION", "Weaning"}, {"CS40:MEASUREDAYS", "200"}});
        add(file::ZTG10, {{"G10:GROUPCODE", "G1"}, {"G10:GROUPDESCRIPTION", "Spring"}});
        add(file::ZTG10, {{"G10:GROUPCODE", "G2"}, {"G10:GROUPDESCRIPTION", "Autumn"}});
        for (std::uint32_t n : {1u, 2u, 3u, 4u}) {
            std::string code("K");
            code.append(std::to_string(n));
            animal(n, code.c_str(), 79000, 2);
            changeAnimal(n, [](ZTC10Record& c) {
                c.GROUPCODE = "G1";
                c.BIRTHMASS = 40;
            });
        }
        changeAnimal(4, [](ZTC10Record& c) { c.GROUPCODE = "G2"; });  // moved after weighing
        changeAnimal(3, [](ZTC10Record& c) { c.BREEDINGSTATUS = 9; });
        add(file::ZTC90, {{"C90:ANIMALNUMBER", "3"}, {"C90:LEFTHERDCODE", "SOLD"}, {"C90:CLIENTCODE", "CL1"},
                          {"C90:SOLDPRICE", "1200"}, {"C90:GROUPCODE", "G1"}});
        record(1, 0, 200, 200);   // no index: last
        record(2, 104, 240, 0);   // no weighing days: the birth mass
        record(3, 96, 140, 100);
        record(4, 120, 300, 200);
    }
    static void record(std::uint32_t animal, int index, int mass, int massDays) {
        add(file::ZTP10, {{"P10:ANIMALNUMBER", std::to_string(animal)}, {"P10:PHASENUMBER", "2"},
                          {"P10:GROUPCODE", "G1"}, {"P10:PHASEINDEX", std::to_string(index)},
                          {"P10:MASS", std::to_string(mass)}, {"P10:MASSDAYS", std::to_string(massDays)}});
    }
};

TEST_F(CalvingSeasonResultsTest, RecordsOfTheGroupAndPhaseRankedWithMassAndDeparture) {
    Window& w = start(vlk06::CalvingSeasonResults, "Calving Season Results");
    EXPECT_EQ(shown(w, 0, "?LIST:5"), (std::vector<std::string>{"K2", "K3", "K1"}));
    EXPECT_EQ(shown(w, 3, "?LIST:5"), (std::vector<std::string>{"40", "240", "200"}));
    EXPECT_EQ(shown(w, 5, "?LIST:5"), (std::vector<std::string>{"", "SOLD", ""}));
    EXPECT_EQ(shown(w, 8, "?LIST:5"), (std::vector<std::string>{"", "1200.00", ""}));
    host_.pick(w, "?LIST", 2);  // the animal moved to G2 lists there now
    EXPECT_EQ(shown(w, 0, "?LIST:5"), std::vector<std::string>{"K4"});
    host_.press(w, "?CLOSE");
    EXPECT_EQ(column(file::ZTP10, "P10:GROUPCODE"), (std::vector<std::string>{"G1", "G1", "G1", "G2"}));
}

TEST_F(CalvingSeasonResultsTest, AStampingThatFailsIsUndoneAndTheWindowStillOpens) {
    holdInTransaction(Access::ZTP11());
    Window& w = start(vlk06::CalvingSeasonResults, "Calving Season Results");
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_TRUE(texts()[0].starts_with("Transaction Error - ")) << texts()[0];
    EXPECT_EQ(column(file::ZTP10, "P10:GROUPCODE"), (std::vector<std::string>{"G1", "G1", "G1", "G1"}));
    host_.press(w, "?CLOSE");
    releaseHold();
}

}  // namespace
