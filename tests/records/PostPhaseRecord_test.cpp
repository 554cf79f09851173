// A weighing posted as the animal's phase record: the phase its age falls
// in, the dam's age band, the corrected mass and its daily accumulation, and
// what a record keeps when it is posted again.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/storage/Transaction.h"
#include "records/PhaseRecord.h"
#include "tests/records/WeighingTest.h"

namespace {

using namespace dict;
using namespace std::chrono_literals;
using vlk05::PhaseWeighing;
using weighingtest::calfBorn;

class PostPhaseRecordTest : public weighingtest::WeighingTest {
  protected:
    // Posts a weighing of the calf inside a transaction over ZTP10, as the forms do.
    bool post(PhaseWeighing weighing) {
        Access::ZTP10().Open();
        Access::ZTC10A().Open();
        Access::ZTB12().Open();
        fetchAnimal(2);
        Access::ZTP10().UseFile();
        storage::KeyedFile* files[] = {Access::ZTP10().File()};
        EXPECT_EQ(storage::logout(1s, files), 0);
        const bool goOn = vlk05::PostPhaseRecord(weighing, vlk05::readPhaseList());
        if (goOn) storage::commit();
        Access::ZTB12().Close();
        Access::ZTC10A().Close();
        Access::ZTP10().Close();
        return goOn;
    }
    static PhaseWeighing weighing(std::int32_t age, std::uint16_t mass) {
        PhaseWeighing w;
        w.date = calfBorn + age;
        w.mass = mass;
        w.ageDays = age;
        return w;
    }
};

TEST_F(PostPhaseRecordTest, TheWorkedExample) {
    herd();
    PhaseWeighing w = weighing(190, 220);
    w.rear = "R1";
    w.feed = "F2";
    w.unreliable = "U3";
    w.damMass = 410;
    ASSERT_TRUE(post(w));
    EXPECT_EQ(phaseRecords(), (std::vector<std::string>{"2 1 80190 220 190 249 1.311 15 1 1 BON 410"}));
    EXPECT_EQ(column(file::ZTP10, "P10:SIRENUMBER"), (std::vector<std::string>{"7"}));
    EXPECT_EQ(column(file::ZTP10, "P10:SEX"), (std::vector<std::string>{"2"}));
    EXPECT_EQ(column(file::ZTP10, "P10:REARSTATUS"), (std::vector<std::string>{"R1"}));
    EXPECT_EQ(column(file::ZTP10, "P10:UNRELIABLE"), (std::vector<std::string>{"U3"}));
}

TEST_F(PostPhaseRecordTest, TheFirstPhaseHoldingTheAgeBothEndsIncluded) {
    herd();
    phase(2, 250, 500, 400);  // overlaps phase 1 from 250 to 300
    struct Case {
        std::int32_t age;
        const char* phases;  // the phase numbers of the records afterwards
    };
    const Case cases[] = {{79, ""}, {80, "1"}, {300, "1"}, {301, "1 2"}, {500, "1 2"}, {501, "1 2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        ASSERT_TRUE(post(weighing(c.age, 200)));
        std::string phases;
        for (const std::string& p : column(file::ZTP10, "P10:PHASENUMBER"))
            phases += (phases.empty() ? "" : " ") + p;
        EXPECT_EQ(phases, c.phases);
    }
    // The overlapping age 300 went to phase 1 only; phase 2 holds the age-500 weighing.
    EXPECT_EQ(phaseRecords()[1].substr(0, 18), "2 2 80500 200 500 ");
}

TEST_F(PostPhaseRecordTest, DamMassRulesAndARecordPostedAgain) {
    herd();
    PhaseWeighing w = weighing(190, 220);
    w.damMass = 400;
    ASSERT_TRUE(post(w));
    w.damMass = 0;  // the single weighing without a dam mass keeps the stored one
    ASSERT_TRUE(post(w));
    EXPECT_EQ(column(file::ZTP10, "P10:DAMMASS"), (std::vector<std::string>{"400"}));

    w.damRule = PhaseWeighing::DamRule::WhenDamKnown;
    w.damMassGiven = false;  // the group weighing without "Update Dams": her last mass
    ASSERT_TRUE(post(w));
    EXPECT_EQ(column(file::ZTP10, "P10:DAMMASS"), (std::vector<std::string>{"120"}));

    // The dam gone: the record keeps its dam, breed, band and factor; the
    // group weighing's dam mass is then not touched either.
    fetchAnimal(1);
    ASSERT_EQ(Access::ZTC10().TryDeleteRecord(), 0);
    w.damMassGiven = true;
    w.damMass = 300;
    w.mass = 230;
    ASSERT_TRUE(post(w));
    EXPECT_EQ(phaseRecords(), (std::vector<std::string>{"2 1 80190 230 190 260 1.368 15 1 1 BON 120"}));
}

TEST_F(PostPhaseRecordTest, NoBandOrABirthDayWeighing) {
    herd();
    changeAnimal(2, [](ZTC10Record& c) { c.SEX = 1; });  // no band for heifers
    phase(2, 0, 10, 205);
    ASSERT_TRUE(post(weighing(0, 36)));  // no days to divide by: birth mass + factor, ADA 0
    ASSERT_TRUE(post(weighing(190, 220)));
    EXPECT_EQ(phaseRecords(), (std::vector<std::string>{"2 2 80000 36 0 35 0 0 0 1 BON 0",
                                                        "2 1 80190 220 190 234 1.232 0 0 1 BON 0"}));
}

// Two records of the animal's phase on file (an older data set): the first
// added takes the weighing, the other keeps what it held.
TEST_F(PostPhaseRecordTest, OfTwoRecordsOfThePhaseTheFirstIsPosted) {
    herd();
    add(file::ZTP10, {{"P10:ANIMALNUMBER", "2"}, {"P10:PHASENUMBER", "1"}, {"P10:MASS", "150"}});
    add(file::ZTP10, {{"P10:ANIMALNUMBER", "2"}, {"P10:PHASENUMBER", "1"}, {"P10:MASS", "160"}});
    ASSERT_TRUE(post(weighing(190, 220)));
    EXPECT_EQ(phaseRecords(), (std::vector<std::string>{"2 1 80190 220 190 249 1.311 15 1 1 BON 0",
                                                        "2 1 0 160 0 0 0 0 0 0  0"}));
}

}  // namespace
