// Re-posting on real files: one cow's lactation with a heat, a service and a
// pregnancy check; one calf's weighings with its dam's age correction.
#include <gtest/gtest.h>

#include "dictionary/Codes.h"
#include "shared/Reposting.h"
#include "tests/shared/SharedFixture.h"

namespace {

using namespace dict;

// Dates are day numbers, so adding 50 means 50 days later. The cow is 1000 days old at her
// calving.
constexpr std::int32_t born = 60000, calved = 61000;

// Each test starts with cow 1 in lactation 1, with one calving record and no cycle records. The
// tests add cycles, re-post the lactation and compare both the days stored in the cycle records
// and the summary stored on the cow.
class RepostCycles : public sharedtest::DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        animal(1, "KOE1", born);
        changeAnimal(1, [](ZTC10Record& c) {
            c.LACTATIONNUMBER = 1;
            c.LASTCALVINGDATE = calved;
        });
        Access::ZTC15().ClearBuffer();
        C15().CALVINGNUMBER = 1;
        C15().ANIMALNUMBER = 1;
        C15().LACTNUMBER = 1;
        C15().CALVINGDATE = calved;
        ASSERT_EQ(Access::ZTC15().Insert(), 0);
    }
    // Writes the settings record with the gestation length. A test that does not call this gets
    // the default of 279 days.
    static void gestation(std::uint16_t days) {
        Access::ZTS01().ClearBuffer();
        S01().GESTATIONDAYS = days;
        ASSERT_EQ(Access::ZTS01().Insert(), 0);
    }
    static void cycle(std::uint16_t lactation, std::int32_t date, std::uint16_t type, const char* result = "",
                      std::int32_t insemination = 0) {
        Access::ZTA10().ClearBuffer();
        A10().ANIMALNUMBER = 1;
        A10().LACTNUMBER = lactation;
        A10().CYCLEDATE = date;
        A10().TYPEOFCYCLE = type;
        A10().CICRESULT = result;
        A10().INSEMINATIONDATE = insemination;
        // A heat (type 0) has no sire. The other types get sire 7, so a summary that took its sire
        // from a heat would show 0.
        A10().SIRENUMBER = type == 0 ? 0 : 7;
        A10().BREEDINGNUMBER = 1;
        ASSERT_EQ(Access::ZTA10().Insert(), 0);
    }
    static std::vector<std::uint16_t> cycleDays(std::uint16_t lactation) {
        std::vector<std::uint16_t> days;
        Access::ZTA10().ClearBuffer();
        // Order -1 lists the records as they were added, so the expected days stand in the order
        // of the cycle() calls.
        EXPECT_EQ(Access::ZTA10().SetOrder(-1), 0);
        while (Access::ZTA10().TryNext() == 0)
            if (A10().LACTNUMBER == lactation) days.push_back(A10().CYCLEDAYS);
        return days;
    }
    static void repost(std::uint16_t lactation) {
        // FCREPOSTCYCLES is given just the lactation. It works on the cow in the C10 buffer, so
        // she must be fetched first.
        fetchAnimal(1);
        shared::FCREPOSTCYCLES(lactation);
    }
};

TEST_F(RepostCycles, HeatServiceAndPositiveCheckOfTheCurrentLactation) {
    gestation(285);
    cycle(1, calved + 50, 0);
    cycle(1, calved + 70, 3, "", calved + 71);
    cycle(1, calved + 120, 99, "Y");
    repost(1);
    // Days count from the record before, or from the calving for the first: 50 - 0, 70 - 50, 120 -
    // 70. The insemination on day 71 does not shift the last figure.
    EXPECT_EQ(cycleDays(1), (std::vector<std::uint16_t>{50, 20, 50}));
    const ZTC10Record cow = animalOnDisk(1);
    EXPECT_EQ(cow.TYPEOFCYCLE, 3);
    EXPECT_EQ(cow.LASTBREDDATE, calved + 71);  // the insemination date when there is one
    EXPECT_EQ(cow.LASTBREDSIRENUMBER, 7u);
    EXPECT_EQ(cow.CICDATE, calved + 120);
    EXPECT_EQ(cow.EXPECTEDCALVINGDATE, calved + 71 + 285);
    // The interval runs from the last calving to the expected one: 71 + 285 = 356 days.
    EXPECT_EQ(cow.EXPECTEDICP, 71 + 285);
    EXPECT_EQ(cow.BREEDINGSTATUS, 1);
}

TEST_F(RepostCycles, OutcomesOfTheLactationsRecords) {
    // The cases cover which records count as a service, which results mean in calf, and how the
    // days are counted. Expected calving is the last service plus 279: a service on day 40 gives
    // day 319, even when a heat or a type 5 record follows it.
    struct Case {
        const char* what;
        std::uint16_t status;  // before
        std::vector<std::tuple<std::int32_t, std::uint16_t, const char*>>
            records;  // day after calving, type, result
        std::uint16_t expectedStatus;
        std::int32_t expectedCic, expectedCalving;
        std::vector<std::uint16_t> days;
    } cases[] = {
        {"a later N clears an earlier Y",
         0,
         {{40, 3, ""}, {90, 99, "Y"}, {130, 99, "N"}},
         0,
         0,
         0,
         {40, 50, 40}},
        {"J is in calf too", 0, {{40, 3, ""}, {90, 99, "J"}}, 1, calved + 90, calved + 40 + 279, {40, 50}},
        {"a check with no service gives no calving date", 0, {{90, 99, "Y"}}, 1, calved + 90, 0, {90}},
        {"a departed cow keeps status 9",
         9,
         {{40, 3, ""}, {90, 99, "Y"}},
         9,
         calved + 90,
         calved + 40 + 279,
         {40, 50}},
        {"a record before the calving counts 0 days", 0, {{-5, 0, ""}, {20, 3, ""}}, 0, 0, 0, {0, 25}},
        {"a heat after the service is no service",
         0,
         {{40, 3, ""}, {61, 0, ""}, {90, 99, "Y"}},
         1,
         calved + 90,
         calved + 40 + 279,
         {40, 21, 29}},
        {"nor is a flushing",
         0,
         {{40, 1, ""}, {60, 5, ""}, {90, 99, "Y"}},
         1,
         calved + 90,
         calved + 40 + 279,
         {40, 20, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cycles of the case before would join this lactation and change its days and outcome.
        emptyFile(Access::ZTA10());
        changeAnimal(1, [&](ZTC10Record& cow) { cow.BREEDINGSTATUS = c.status; });
        // A day may be negative. A record on day -5 gets 0 days, but the next one still counts
        // from it: 20 - (-5) = 25.
        for (const auto& [day, type, result] : c.records) cycle(1, calved + day, type, result);
        repost(1);  // no settings record: 279 days
        const ZTC10Record cow = animalOnDisk(1);
        EXPECT_EQ(cow.BREEDINGSTATUS, c.expectedStatus);
        EXPECT_EQ(cow.CICDATE, c.expectedCic);
        EXPECT_EQ(cow.EXPECTEDCALVINGDATE, c.expectedCalving);
        // No expected date is stored as 0, and subtracting the calving date from that would give a
        // meaningless interval of -61000.
        if (c.expectedCalving) {
            EXPECT_EQ(cow.EXPECTEDICP, c.expectedCalving - calved);
        }
        EXPECT_EQ(cycleDays(1), c.days);
    }
}

TEST_F(RepostCycles, ADepartureStoredSinceTheCowWasReadStays) {
    cycle(1, calved + 40, 3);
    cycle(1, calved + 90, 99, "Y");
    fetchAnimal(1);
    // Keeps the cow as she was before the departure is stored, because changeAnimal below may
    // leave the newer record in the buffer.
    const ZTC10Record read = C10();  // in the herd when read
    changeAnimal(1, [](ZTC10Record& c) { c.BREEDINGSTATUS = breeding_status::historical; });
    // Puts the older copy back, so the buffer says in the herd while the file says departed. The
    // re-post must keep the stored status and still write the check and calving dates.
    C10() = read;
    shared::FCREPOSTCYCLES(1);
    const ZTC10Record cow = animalOnDisk(1);
    EXPECT_EQ(cow.BREEDINGSTATUS, breeding_status::historical);
    EXPECT_EQ(cow.CICDATE, calved + 90);
    EXPECT_EQ(cow.EXPECTEDCALVINGDATE, calved + 40 + 279);
}

TEST_F(RepostCycles, AHeifersFirstRecordCountsFromBirthAndAnEarlierLactationLeavesTheCowAlone) {
    cycle(0, born + 400, 0);
    cycle(0, born + 421, 1);
    // A marker value. The type 1 record on day 421 is a service, so a re-post that wrongly treated
    // lactation 0 as current would overwrite it.
    changeAnimal(1, [](ZTC10Record& c) { c.LASTBREDDATE = 12345; });
    repost(0);
    EXPECT_EQ(cycleDays(0), (std::vector<std::uint16_t>{400, 21}));
    EXPECT_EQ(animalOnDisk(1).LASTBREDDATE, 12345);  // lactation 0 is not her current one
}

// Calf 5 weighs 35 at birth and has dam DAM1. Each weighing gets two gains: per day of age,
// counted from the birth mass with the dam age correction, and daily, counted from the weighing
// before without it.
class RepostMass : public sharedtest::DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        animal(1, "DAM1", born - 1000, 1);
        changeAnimal(1, [](ZTC10Record& c) { c.BREEDCODE = "BON"; });
        animal(5, "CALF5", born, 2);
        changeAnimal(5, [](ZTC10Record& c) {
            c.BIRTHMASS = 35;
            c.DAMCODE = "DAM1";
        });
        // The age range 0 to 40 takes in the dam's 32 months, so the factor 2.5 applies. It is
        // added to the mass gained since birth before dividing by the age in days.
        Access::ZTB12().ClearBuffer();  // dam 32 months old at the birth
        B12().BREEDCODE = "BON";
        B12().SEX = 2;
        B12().MINIMUMCALVINGAGE = 0;
        B12().MAXIMUMCALVINGAGE = 40;
        B12().CORRECTIONFACTOR = rt::Decimal::fromText("2.5");
        ASSERT_EQ(Access::ZTB12().Insert(), 0);
    }
    // The day counts from the calf's birth. A mass of 0 makes a record that holds just a condition
    // score or a height.
    static void weighing(std::int32_t day, std::uint16_t mass, float score = 0, float height = 0,
                         std::uint32_t animalNumber = 5) {
        Access::ZTM10().ClearBuffer();
        M10().ANIMALNUMBER = animalNumber;
        M10().RECORDDATE = born + day;
        M10().MASS = mass;
        M10().CONDITIONSCORE = score;
        M10().SHOULDERHEIGHT = height;
        ASSERT_EQ(Access::ZTM10().Insert(), 0);
    }
    // Lists each weighing that has a mass as "gain per day of age, daily gain", in the order
    // added. It does not filter by animal, so weighings of other animals appear too.
    static std::vector<std::string> gains() {
        std::vector<std::string> out;
        Access::ZTM10().ClearBuffer();
        EXPECT_EQ(Access::ZTM10().SetOrder(-1), 0);
        while (Access::ZTM10().TryNext() == 0)
            if (M10().MASS != 0)
                out.push_back(rt::Decimal(M10().AVEDAYAGE).toString(2) + " " +
                              rt::Decimal(M10().AVEDAILYGAIN).toString(2));
        return out;
    }
};

TEST_F(RepostMass, GainsWithTheDamAgeCorrectionAndTheLastMassSummary) {
    weighing(100, 135);
    weighing(200, 0, 3.5f);
    weighing(300, 235, 0, 110);
    shared::FCREPOSTMASS(5);
    // Day 100: (135 - 35 + 2.5) / 100 = 1.025, shown as 1.03, and 100 / 100 = 1.00. Day 300: 202.5
    // / 300 = 0.675, shown as 0.68, and (235 - 135) / 200 = 0.50. The score on day 200 has no
    // mass, so it does not split that last interval.
    EXPECT_EQ(gains(), (std::vector<std::string>{"1.03 1.00", "0.68 0.50"}));
    EXPECT_EQ(C10().ANIMALNUMBER, 5u);  // the buffer holds the animal
    const ZTC10Record calf = animalOnDisk(5);
    EXPECT_EQ(calf.LASTMASS, 235);
    EXPECT_EQ(calf.PREVIOUSMASS, 135);
    EXPECT_EQ(calf.LASTMASSDATE, born + 300);
    // The score comes from day 200 although day 300 is later: a record with score 0 does not wipe
    // out the last real one.
    EXPECT_FLOAT_EQ(calf.LASTCONDITIONSCORE, 3.5f);
    EXPECT_FLOAT_EQ(calf.LASTSHOULDERHEIGHT, 110.f);
}

TEST_F(RepostMass, NoDaysToDivideByGivesNoGainAndAMissingDamNoCorrection) {
    changeAnimal(5, [](ZTC10Record& c) { c.DAMCODE = "NOSUCHDAM"; });
    weighing(0, 35);  // on the date of birth
    weighing(50, 85);
    shared::FCREPOSTMASS(5);
    // On day 0 there is nothing to divide by, so both gains stay 0. On day 50 both are (85 - 35) /
    // 50 = 1.00; with the correction the first would be 1.05.
    EXPECT_EQ(gains(), (std::vector<std::string>{"0.00 0.00", "1.00 1.00"}));
}

TEST_F(RepostMass, TheSummaryComesFromTheWeighingsAloneEveryTime) {
    changeAnimal(5, [](ZTC10Record& c) {
        c.LASTMASS = 999;  // left from weighings deleted since
        c.PREVIOUSMASS = 888;
        c.LASTMASSDATE = 1;
    });
    weighing(100, 135);
    shared::FCREPOSTMASS(5);
    shared::FCREPOSTMASS(5);  // again: the same answer
    EXPECT_EQ(animalOnDisk(5).LASTMASS, 135);
    // One weighing has no earlier one, and the birth mass does not take that place.
    EXPECT_EQ(animalOnDisk(5).PREVIOUSMASS, 0);

    weighing(150, 0, 4.0f);  // a score without a mass moves the date
    shared::FCREPOSTMASS(5);
    EXPECT_EQ(animalOnDisk(5).LASTMASSDATE, born + 150);

    emptyFile(Access::ZTM10());  // every weighing deleted
    // With nothing to post, the summary must still be written as zeros, or the values of the
    // deleted weighings would remain.
    shared::FCREPOSTMASS(5);
    EXPECT_EQ(animalOnDisk(5).LASTMASS, 0);
    EXPECT_EQ(animalOnDisk(5).LASTMASSDATE, 0);
}

TEST_F(RepostMass, AWeighingAddedBetweenOthersRewritesTheGainsAfterItFromTheAnimalAsRead) {
    weighing(100, 135);
    weighing(300, 235);
    shared::FCREPOSTMASS(5);
    weighing(200, 200);  // the last weighing keeps its gain per day of age but not its daily gain
    // Takes the animal as an argument instead of a number, and leaves that animal in the C10
    // buffer with its new summary.
    shared::repostMassOf(animalOnDisk(5));
    // gains() lists them as added: days 100, 300, 200
    EXPECT_EQ(gains(), (std::vector<std::string>{"1.03 1.00", "0.68 0.35", "0.84 0.65"}));
    EXPECT_EQ(C10().ANIMALNUMBER, 5u);
    EXPECT_EQ(C10().PREVIOUSMASS, 200);
    const ZTC10Record calf = animalOnDisk(5);
    EXPECT_EQ(calf.LASTMASS, 235);
    EXPECT_EQ(calf.PREVIOUSMASS, 200);
    EXPECT_EQ(calf.LASTMASSDATE, born + 300);

    changeAnimal(5, [](ZTC10Record& c) { c.BIRTHMASS = 45; });  // every gain changes
    shared::repostMassOf(animalOnDisk(5));
    // A birth mass of 45 lowers each gain per day of age: 92.5 / 100, 192.5 / 300 and 157.5 / 200.
    // Of the daily gains just the first changes, (135 - 45) / 100 = 0.90, because the others start
    // from an earlier weighing.
    EXPECT_EQ(gains(), (std::vector<std::string>{"0.93 0.90", "0.64 0.35", "0.79 0.65"}));
}

// The animals numbered just before and after have weighings of their own:
// only the animal's count, however many it has, and theirs keep their gains.
TEST_F(RepostMass, OnlyTheAnimalsOwnWeighingsCount) {
    weighing(100, 500, 0, 0, 4);
    // Mass grows by 50 every 100 days, a daily gain of 0.50 throughout. The fixed 2.5 weighs less
    // as the calf ages: 52.5 / 100 gives 0.53, 252.5 / 500 gives 0.51 and 352.5 / 700 gives 0.50.
    for (std::int32_t day = 100; day <= 700; day += 100)
        weighing(day, static_cast<std::uint16_t>(35 + day / 2));
    weighing(50, 500, 0, 0, 6);
    weighing(60, 600, 0, 0, 6);
    shared::FCREPOSTMASS(5);
    // The first entry is animal 4 and the last two are animal 6. Their zeros show that the re-post
    // did not touch them.
    EXPECT_EQ(gains(),
              (std::vector<std::string>{"0.00 0.00", "0.53 0.50", "0.51 0.50", "0.51 0.50", "0.51 0.50",
                                        "0.51 0.50", "0.50 0.50", "0.50 0.50", "0.00 0.00", "0.00 0.00"}));
    EXPECT_EQ(animalOnDisk(5).LASTMASS, 385);
    EXPECT_EQ(animalOnDisk(5).PREVIOUSMASS, 335);
    EXPECT_EQ(animalOnDisk(5).LASTMASSDATE, born + 700);
}

TEST_F(RepostMass, AnUnknownAnimalChangesNothing) {
    weighing(100, 135);
    shared::FCREPOSTMASS(77);
    // Number 77 does not exist, so calf 5's weighing keeps the zeros it was added with.
    EXPECT_EQ(gains(), (std::vector<std::string>{"0.00 0.00"}));
}

}  // namespace
