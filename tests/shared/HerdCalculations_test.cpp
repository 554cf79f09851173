// Ages, code splits, inter-calving periods and averages: tables of ages and
// codes, and one cow with three calvings (with a second record in one
// lactation and history taken on late) on real files; the averages of a table
// of cows by FCAVERAGES and by a walk that feeds the same rule.
#include <gtest/gtest.h>

#include "shared/CowAverageWalk.h"
#include "shared/HerdCalculations.h"
#include "tests/shared/SharedFixture.h"

namespace {

using namespace dict;
using shared::FCAGE;
using shared::FCGETCODES;

TEST(FcAge, YearsAndMonthsAsThePartsOfAnAge) {
    const std::int32_t birth = 70000;
    struct Case {
        std::int32_t birth, date;
        const char* age;
    } cases[] = {
        {birth, birth + 364, "00:11"},
        {birth, birth + 365, "01:00"},
        {birth, birth + 30, "00:00"},
        {birth, birth + 31, "00:01"},
        {birth, birth + 3 * 365 + 7 * 31, "03:07"},
        {birth, birth + 12 * 365 + 360, "12:11"},
        {0, birth, "0    "},                        // no birth date
        {birth, 0, "     "},                        // no date
        {birth, birth - 1, "     "},                // a date before the birth shows no age
        {birth, birth + 100 * 365 + 200, "100  "},  // the years alone, never a cut "100:0"
    };
    for (const Case& c : cases) EXPECT_EQ(FCAGE(c.birth, c.date), c.age) << c.birth << " " << c.date;
}

std::string padded(std::string text) {
    text.resize(14, ' ');
    return text;
}

TEST(FcGetCodes, LetterPrefixAndTheRestOfTheFirstFourteenCharacters) {
    struct Case {
        const char* code;
        const char* prefix;
        const char* rest;
    } cases[] = {
        {"ABCDEFGHIJKLMN", "ABCDEFGHIJKLMN", ""},
        {"XY123", "XY", "123"},
        {"123AB", "", "123AB"},
        {"AB 12", "AB", " 12"},  // the blank is kept
        {"ABC-7X", "ABC", "-7X"},
        {"", "", ""},
        {"AB12345678901234567", "AB", "123456789012"},  // only 14 characters count
    };
    for (const Case& c : cases) {
        const std::string result = FCGETCODES(c.code);
        ASSERT_EQ(result.size(), 28u);
        EXPECT_EQ(result.substr(0, 14), padded(c.prefix)) << c.code;
        EXPECT_EQ(result.substr(14), padded(c.rest)) << c.code;
    }
}

class CowSummaries : public sharedtest::DataSetTest {
  protected:
    static void calving(std::uint32_t number, std::uint32_t cow, std::uint16_t lactation, std::int32_t date,
                        std::uint16_t period = 0) {
        Access::ZTC15().ClearBuffer();
        C15().CALVINGNUMBER = number;
        C15().ANIMALNUMBER = cow;
        C15().LACTNUMBER = lactation;
        C15().CALVINGDATE = date;
        C15().INTERCALVINGPERIOD = period;
        ASSERT_EQ(Access::ZTC15().Insert(), 0);
    }
    static void calf(std::uint32_t calving, const char* code, std::uint16_t mass) {
        Access::ZTC16().ClearBuffer();
        C16().CALVINGNUMBER = calving;
        C16().CALFCODE = code;
        C16().BIRTHMASS = mass;
        ASSERT_EQ(Access::ZTC16().Insert(), 0);
    }
    static std::uint16_t periodOf(std::uint32_t calving) {
        Access::ZTC15().ClearBuffer();
        C15().CALVINGNUMBER = calving;
        EXPECT_EQ(Access::ZTC15().Fetch(0), 0);
        return C15().INTERCALVINGPERIOD;
    }
};

TEST_F(CowSummaries, ThreeCalvingsGivePeriodsLastCalvingAndAverages) {
    animal(1, "KOE1", 60000);
    animal(2, "OTHER", 60000);
    calving(10, 1, 1, 61000, 77);  // a stale period on lactation 1 becomes 0
    calving(11, 1, 2, 61400);
    calving(12, 1, 3, 61780);
    calving(13, 2, 1, 61500);  // another cow's calving is left alone
    calf(10, "C1", 30);
    calf(11, "C2", 0);  // no birth mass: not counted
    calf(12, "C3", 36);
    calf(12, "C4", 33);

    fetchAnimal(1);
    shared::FCCALCICP();
    EXPECT_EQ(periodOf(10), 0);
    EXPECT_EQ(periodOf(11), 400);
    EXPECT_EQ(periodOf(12), 380);
    EXPECT_EQ(animalOnDisk(1).LASTCALVINGDATE, 61780);
    EXPECT_EQ(animalOnDisk(1).LACTATIONNUMBER, 3);

    fetchAnimal(1);
    shared::FCAVERAGES();
    const ZTC10Record cow = animalOnDisk(1);
    EXPECT_EQ(cow.AVEICP, 390);                     // (400 + 380) / 2
    EXPECT_EQ(cow.AVEBIRTHMASS, 33);                // (30 + 36 + 33) / 3
    EXPECT_EQ(animalOnDisk(2).LASTCALVINGDATE, 0);  // written over its own record only
}

TEST_F(CowSummaries, HistoryTakenOnLateAndTwoRecordsOfOneLactation) {
    animal(1, "KOE1", 60000);
    calving(20, 1, 2, 61000, 410);  // first record is lactation 2: its period stays
    calving(21, 1, 3, 61390);
    calving(22, 1, 3, 61391);  // twins recorded apart: counted once in the average
    fetchAnimal(1);
    shared::FCCALCICP();
    EXPECT_EQ(periodOf(20), 410);
    EXPECT_EQ(periodOf(21), 390);
    EXPECT_EQ(periodOf(22), 1);  // its days from the first record of the lactation
    fetchAnimal(1);
    shared::FCAVERAGES();
    EXPECT_EQ(animalOnDisk(1).AVEICP, 400);  // (410 + 390) / 2
}

TEST_F(CowSummaries, NoCalvingsZeroTheLastCalvingAndKeepTheAverages) {
    animal(1, "KOE1", 60000);
    changeAnimal(1, [](ZTC10Record& c) {
        c.LASTCALVINGDATE = 61000;
        c.LACTATIONNUMBER = 2;
        c.AVEICP = 380;
        c.AVEBIRTHMASS = 35;
    });
    fetchAnimal(1);
    shared::FCCALCICP();
    fetchAnimal(1);
    shared::FCAVERAGES();
    const ZTC10Record cow = animalOnDisk(1);
    EXPECT_EQ(cow.LASTCALVINGDATE, 0);
    EXPECT_EQ(cow.LACTATIONNUMBER, 0);
    EXPECT_EQ(cow.AVEICP, 380);
    EXPECT_EQ(cow.AVEBIRTHMASS, 35);
}

TEST_F(CowSummaries, TotalsDoNotWrapAtSixteenBits) {
    animal(1, "KOE1", 60000);
    const char* calves[] = {"C0", "C1", "C2"};
    for (std::uint32_t i = 0; i < 3; ++i) {
        calving(30 + i, 1, static_cast<std::uint16_t>(i + 2), 61000 + static_cast<std::int32_t>(i) * 400,
                30000);
        calf(30 + i, calves[i], 40000);
    }
    fetchAnimal(1);
    shared::FCAVERAGES();
    EXPECT_EQ(animalOnDisk(1).AVEICP, 30000);
    EXPECT_EQ(animalOnDisk(1).AVEBIRTHMASS, 40000);
}

TEST_F(CowSummaries, TheAnimalBufferIsWrittenOverItsOwnRecord) {
    animal(1, "KOE1", 60000);
    animal(2, "KOE2", 60000);
    calving(40, 1, 1, 61000);
    fetchAnimal(1);
    const ZTC10Record cow = C10();
    fetchAnimal(2);  // the file now stands on another animal
    C10() = cow;
    shared::FCCALCICP();
    EXPECT_EQ(animalOnDisk(1).LASTCALVINGDATE, 61000);
    EXPECT_EQ(animalOnDisk(2).ANIMALCODE.clipped(), "KOE2");
    EXPECT_EQ(animalOnDisk(2).LASTCALVINGDATE, 0);
}

// A straight write changes only the fields the calculation derives: a save
// made elsewhere since the buffer was read (here the name and the group) stays.
TEST_F(CowSummaries, AStraightWriteKeepsWhatAnotherStationSavedMeanwhile) {
    animal(1, "KOE1", 60000);
    calving(40, 1, 1, 61000);
    fetchAnimal(1);
    const ZTC10Record stale = C10();
    C10().NAME = "Bella";
    C10().GROUPCODE = "G2";
    ASSERT_EQ(Access::ZTC10().Update(), 0);
    C10() = stale;
    shared::FCCALCICP();
    EXPECT_EQ(C10().NAME.clipped(), "");  // the caller's buffer as it was
    EXPECT_EQ(C10().LASTCALVINGDATE, 61000);
    const ZTC10Record stored = animalOnDisk(1);
    EXPECT_EQ(stored.LASTCALVINGDATE, 61000);
    EXPECT_EQ(stored.LACTATIONNUMBER, 1);
    EXPECT_EQ(stored.NAME.clipped(), "Bella");
    EXPECT_EQ(stored.GROUPCODE.clipped(), "G2");
}

// An average with nothing to count stays as stored, also when another station
// saved it since the buffer was read; the one counted is written.
TEST_F(CowSummaries, AnAverageWithNothingToCountKeepsWhatAnotherStationSaved) {
    animal(1, "KOE1", 60000);
    calving(50, 1, 1, 61000);
    calf(50, "C50", 38);
    fetchAnimal(1);
    const ZTC10Record stale = C10();
    changeAnimal(1, [](ZTC10Record& c) { c.AVEICP = 222; });
    C10() = stale;
    shared::FCAVERAGES();
    const ZTC10Record stored = animalOnDisk(1);
    EXPECT_EQ(stored.AVEICP, 222);
    EXPECT_EQ(stored.AVEBIRTHMASS, 38);
}

// The cows of the averages' cases: each calving with its lactation, period
// and its calves' birth masses. A stored average that has nothing to count
// stays as it was (111 and 11 here); the answered one is 0 then.
struct CowCase {
    const char* what;
    struct Calving {
        std::uint16_t lactation, period;
        std::vector<std::uint16_t> calves;
    };
    std::vector<Calving> calvings;
    std::uint16_t icp, birthMass;  // as answered
    std::uint16_t storedIcp, storedBirthMass;
};
const CowCase kCowCases[] = {
    {"a calving without calves", {{2, 400, {}}, {3, 380, {36}}}, 390, 36, 390, 36},
    {"a lactation with two calves and a second record", {{1, 0, {30}}, {2, 395, {35, 40}}, {2, 5, {33}}}, 395, 34,
     395, 34},
    {"no weighed calf", {{1, 0, {0}}, {2, 410, {0, 0}}}, 410, 0, 410, 11},
    {"first lactation only", {{1, 0, {38}}}, 0, 38, 111, 38},
    {"a counted period of 0", {{2, 0, {}}, {3, 400, {40}}}, 200, 40, 200, 40},
};

// FCAVERAGES reads the calvings and calves itself; a window feeds the same
// rule from its own walk, meeting a calving once with each of its calves (or
// once without one). Both give the same averages and store the same fields.
TEST_F(CowSummaries, TheWindowsWalkAndFcAveragesGiveTheSameAverages) {
    std::uint32_t cow = 100, number = 1000, calves = 0;
    for (const CowCase& c : kCowCases) {
        SCOPED_TRACE(c.what);
        ++cow;
        animal(cow, std::string("KOE").append(std::to_string(cow)).c_str(), 60000);
        std::int32_t date = 61000;
        for (const CowCase::Calving& k : c.calvings) {
            calving(++number, cow, k.lactation, date += 400, k.period);
            for (std::uint16_t mass : k.calves) calf(number, std::string("K").append(std::to_string(++calves)).c_str(), mass);
        }
        const auto unset = [cow] {
            changeAnimal(cow, [](ZTC10Record& r) {
                r.AVEICP = 111;
                r.AVEBIRTHMASS = 11;
            });
            fetchAnimal(cow);
        };

        unset();
        const shared::CowAverages read = shared::FCAVERAGES();
        const ZTC10Record byRead = animalOnDisk(cow);

        unset();
        shared::CowAverageWalk walk;
        for (const CowCase::Calving& k : c.calvings) {
            if (k.calves.empty()) walk.calving(k.lactation, k.period);
            for (std::uint16_t mass : k.calves) {
                walk.calving(k.lactation, k.period);
                walk.calf(mass);
            }
        }
        const shared::CowAverages fed = walk.write();
        const ZTC10Record byWalk = animalOnDisk(cow);

        for (const shared::CowAverages& answered : {read, fed}) {
            EXPECT_EQ(answered.interCalvingPeriod, c.icp);
            EXPECT_EQ(answered.birthMass, c.birthMass);
        }
        for (const ZTC10Record& stored : {byRead, byWalk}) {
            EXPECT_EQ(stored.AVEICP, c.storedIcp);
            EXPECT_EQ(stored.AVEBIRTHMASS, c.storedBirthMass);
        }
    }
}

}  // namespace
