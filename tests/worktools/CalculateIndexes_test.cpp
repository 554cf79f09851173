// The herd's own indexes: corrected mass, gain and mass per day on every
// record up to the chosen phase, phase indexes against the comparison group
// (index group, herd, sex), cow efficiency against the group's mean ratio,
// animals with two different index-group characters left alone, and a run
// that fails undone whole.
#include <gtest/gtest.h>

#include "tests/worktools/WorkToolsTest.h"
#include "worktools/Vlk06.h"

namespace {

using namespace dict;
using classlib::Window;

class CalculateIndexesTest : public worktoolstest::WorkToolsTest {
  protected:
    void SetUp() override {
        WorkToolsTest::SetUp();
        add(file::ZKS40, {{"CS40:PHASENUMBER", "1"}, {"CS40:DESCRIPTION", "Birth to weaning"},
                          {"CS40:MEASUREDAYS", "100"}});
        add(file::ZKS40, {{"CS40:PHASENUMBER", "2"}, {"CS40:DESCRIPTION", "Weaning"}, {"CS40:MEASUREDAYS", "200"}});
        add(file::ZTG10, {{"G10:GROUPCODE", "G1"}, {"G10:GROUPDESCRIPTION", "Spring calves"}});
        add(file::ZTG10, {{"G10:GROUPCODE", "G2"}, {"G10:GROUPDESCRIPTION", "Autumn calves"}});
    }
    static void calf(std::uint32_t number, const char* indexGroup, const char* herd, std::uint32_t damMass = 0) {
        std::string code("K");
        code.append(std::to_string(number));
        animal(number, code.c_str(), 79000, 2);
        changeAnimal(number, [&](ZTC10Record& c) {
            c.GROUPCODE = "G1";
            c.HISTORYANIMALCODE = c.ANIMALCODE;
            c.INDEXGROUP = indexGroup;
            c.HERDCODE = herd;
            c.BIRTHDAMMASS = damMass;
        });
    }
    static void phase(std::uint32_t animal, std::uint16_t number, std::int32_t date, int mass, int massDays,
                      int stored = 7) {
        add(file::ZTP10, {{"P10:ANIMALNUMBER", std::to_string(animal)},
                          {"P10:PHASENUMBER", std::to_string(number)},
                          {"P10:RECORDDATE", std::to_string(date)},
                          {"P10:MASS", std::to_string(mass)},
                          {"P10:MASSDAYS", std::to_string(massDays)},
                          {"P10:CORRECTEDMASS", std::to_string(stored)},
                          {"P10:PHASEINDEX", "55"}});
    }
    void run(bool expectClosed = true) {
        Window& w = start(vlk06::CalculateIndexes, "Calculate Indexes");
        EXPECT_FALSE(host_.enabled(w, "?OK"));
        host_.pick(w, "?LOC:GROUPCODE", 1);
        EXPECT_FALSE(host_.enabled(w, "?OK"));
        EXPECT_EQ(host_.screen(w, "?G10:GROUPDESCRIPTION"), "Spring calves");
        host_.pick(w, "?LOC:DESCRIPTION", 2);  // "Weaning" (phase 2), in description order
        host_.press(w, "?OK");
        EXPECT_EQ(host_.isOpen("Calculate Indexes"), !expectClosed);
    }
};

TEST_F(CalculateIndexesTest, IndexesAgainstEachComparisonGroup) {
    calf(1, "11", "H1");
    calf(2, "11", "H1");
    calf(3, "11", "H2", 400);  // alone in its group
    calf(4, "12", "H1");       // left out
    calf(5, "  ", "H1");       // blank index group: taken, alone
    phase(1, 1, 79100, 50, 100);
    phase(1, 2, 79200, 200, 200);
    phase(2, 2, 79200, 240, 200);
    phase(3, 2, 79200, 300, 200);
    phase(4, 2, 79200, 300, 200);
    phase(5, 2, 79200, 100, 200);
    phase(5, 2, 79300, 100, 200);  // a second record of the phase: left as it was
    run();
    struct Row {
        const char* mass;
        const char* gain;
        const char* perDay;
        const char* index;
    };
    const std::vector<Row> expected = {
        {"50", "0.5", "0.5", "55"}, {"200", "1.5", "1", "90"}, {"240", "1.2", "1.2", "109"},
        {"300", "1.5", "1.5", "100"}, {"7", "0", "0", "55"},   {"100", "0.5", "0.5", "100"},
        {"7", "0", "0", "55"},
    };
    const auto masses = column(file::ZTP10, "P10:CORRECTEDMASS");
    const auto gains = column(file::ZTP10, "P10:CORRECTEDADG");
    const auto perDay = column(file::ZTP10, "P10:CORRECTEDADA");
    const auto indexes = column(file::ZTP10, "P10:PHASEINDEX");
    ASSERT_EQ(masses.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(masses[i], expected[i].mass);
        EXPECT_EQ(gains[i], expected[i].gain);
        EXPECT_EQ(perDay[i], expected[i].perDay);
        EXPECT_EQ(indexes[i], expected[i].index);
    }
    // Alone with a known dam mass: its ratio against a mean kept to 2 places.
    const auto efficiency = column(file::ZTP10, "P10:COWEFFICIENCY");
    EXPECT_NEAR(std::stoi(efficiency[3]), 100, 1);
    EXPECT_EQ(efficiency[1], "0");  // no dam mass: left
}

TEST_F(CalculateIndexesTest, AFailedRunLeavesEveryRecordAsItWas) {
    calf(1, "11", "H1");
    phase(1, 2, 79200, 200, 200);
    holdInTransaction(Access::ZTP10());
    run(false);
    EXPECT_EQ(captions(), std::vector<std::string>{"Warning! Aborting"});
    EXPECT_EQ(column(file::ZTP10, "P10:CORRECTEDMASS"), std::vector<std::string>{"7"});
    releaseHold();
    host_.press(host_.window("Calculate Indexes"), "?CANCEL");
}

}  // namespace
