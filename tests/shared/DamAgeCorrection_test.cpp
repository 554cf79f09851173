// The age-of-dam band on real files: the dam's breed, the calf's sex and the
// dam's age in whole months pick the first band added that holds the age.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "shared/DamAgeCorrection.h"
#include "shared/StraightWrite.h"
#include "tests/shared/SharedFixture.h"

namespace {

using namespace dict;

constexpr std::int32_t calfBorn = 60000;

class DamAgeBand : public sharedtest::DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        band("BON", 2, 0, 35, "5");      // 1
        band("BON", 2, 36, 47, "12");    // 2
        band("BON", 2, 40, 47, "20");    // 3: overlaps 2, never reached
        band("BON", 1, 36, 47, "9");     // 4: the other sex
        band("AFR", 2, 36, 47, "-1.5");  // 5: another breed
    }
    static void band(const char* breed, std::uint16_t sex, std::uint16_t low, std::uint16_t high,
                     const char* factor) {
        Access::ZTB12().ClearBuffer();
        B12().BREEDCODE = breed;
        B12().SEX = sex;
        B12().MINIMUMCALVINGAGE = low;
        B12().MAXIMUMCALVINGAGE = high;
        B12().CORRECTIONFACTOR = rt::Decimal::fromText(factor);
        ASSERT_EQ(Access::ZTB12().Insert(), 0);
    }
    // A dam born on `damBorn` and her calf (number 9, sex 2, a breed of its own).
    void damAndCalf(const char* damBreed, std::int32_t damBorn) {
        animal(1, "DAM1", damBorn, 2);
        changeAnimal(1, [&](ZTC10Record& c) { c.BREEDCODE = damBreed; });
        animal(9, "CALF9", calfBorn, 2);
        changeAnimal(9, [](ZTC10Record& c) {
            c.BREEDCODE = "SIM";  // a crossbred calf: the dam's breed counts
            c.DAMCODE = "DAM1";
        });
    }
};

TEST_F(DamAgeBand, MonthsAreWholeMonthsOfBothBirthDates) {
    EXPECT_EQ(shared::damAgeInMonths(calfBorn, calfBorn - 1217), 39);  // 39.98
    EXPECT_EQ(shared::damAgeInMonths(calfBorn, calfBorn - 30), 0);
    EXPECT_EQ(shared::damAgeInMonths(calfBorn, calfBorn + 40), -1);
    EXPECT_EQ(shared::damAgeInMonths(0, calfBorn), std::nullopt);
    EXPECT_EQ(shared::damAgeInMonths(calfBorn, 0), std::nullopt);
}

TEST_F(DamAgeBand, TheFirstBandOfTheDamsBreedAndTheCalfsSexHoldingTheAge) {
    struct Case {
        const char* breed;
        std::uint16_t sex;
        std::int64_t months;
        std::uint16_t band;
        const char* factor;
    };
    const Case cases[] = {
        {"BON", 2, 39, 2, "12"},  // 36-47 added before 40-47
        {"BON", 2, 44, 2, "12"},  // both hold it: the first added
        {"BON", 2, 0, 1, "5"},     {"BON", 2, 35, 1, "5"},
        {"BON", 2, 47, 2, "12"},   {"BON", 2, 48, 0, "0"},  // past every band
        {"BON", 1, 39, 4, "9"},                             // the sex chooses
        {"BON", 3, 39, 0, "0"},                             // a sex without bands
        {"AFR", 2, 40, 5, "-1.5"},                          // a negative factor
        {"XXX", 2, 40, 0, "0"},                             // a breed without bands
        {"BON", 2, -1, 0, "0"},                             // dam born after the calf
    };
    // Read each time, and held for a save that asks again and again.
    for (const bool held : {false, true}) {
        std::optional<shared::DamAgeBandsHeld> holding;
        if (held) holding.emplace();
        for (int twice = 0; twice < (held ? 2 : 1); ++twice)
            for (const Case& c : cases) {
                const shared::DamAgeCorrection got = shared::damAgeBand(c.breed, c.sex, c.months);
                EXPECT_EQ(got.band, c.band) << c.breed << " " << c.sex << " " << c.months << " held " << held;
                EXPECT_EQ(got.factor.toString(3), rt::Decimal::fromText(c.factor).toString(3))
                    << c.breed << " " << c.sex << " " << c.months << " held " << held;
            }
    }
}

TEST_F(DamAgeBand, TheCalfsDamIsFoundByCodeAndTheCallersBuffersComeBack) {
    damAndCalf("BON", calfBorn - 1217);
    fetchAnimal(9);
    B12().DESCRIPTION = "caller's band";
    const shared::DamAgeCorrection got = shared::damAgeCorrection(C10());
    EXPECT_EQ(got.band, 2);
    EXPECT_EQ(got.factor.toString(3), "12.000");
    EXPECT_EQ(C10().ANIMALNUMBER, 9u);  // the calf, not its dam
    EXPECT_EQ(B12().DESCRIPTION.clipped(), "caller's band");
}

// A caller reading the herd in number order looks each calf's dam up and
// writes the calf: the look-up leaves the file where it was, so reading goes
// on after the calf and the write goes to the calf, never to its dam. The dam
// code matches whatever its case.
TEST_F(DamAgeBand, TheLookUpLeavesTheAnimalFileOnTheCallersRecord) {
    damAndCalf("BON", calfBorn - 1217);
    animal(10, "CALF10", calfBorn, 2);
    changeAnimal(10, [](ZTC10Record& c) { c.DAMCODE = "dam1"; });
    std::vector<std::uint32_t> read;
    Access::ZTC10().ClearBuffer();
    Access::ZTC10().SetOrder(shared::keyIndex("C10:ANIMALNUMBERKEY"));
    while (Access::ZTC10().TryNext() == 0) {
        read.push_back(C10().ANIMALNUMBER);
        if (C10().DAMCODE.blank()) continue;
        const shared::DamAgeCorrection got = shared::damAgeCorrection(C10());
        EXPECT_EQ(got.band, 2) << C10().ANIMALNUMBER;
        C10().AVEBIRTHMASS = got.band;
        ASSERT_EQ(Access::ZTC10().TryUpdate(), 0);
    }
    EXPECT_EQ(read, (std::vector<std::uint32_t>{1, 9, 10}));
    EXPECT_EQ(animalOnDisk(9).AVEBIRTHMASS, 2);
    EXPECT_EQ(animalOnDisk(10).AVEBIRTHMASS, 2);
    EXPECT_EQ(animalOnDisk(1).AVEBIRTHMASS, 0);  // the dam untouched
}

// Held, a dam is read once: the second calf of the same dam, and a dam not
// found, are answered as when read.
TEST_F(DamAgeBand, HeldDamsAnswerAsReadOnes) {
    damAndCalf("BON", calfBorn - 1217);
    const shared::DamAgeBandsHeld holding;
    for (int twice = 0; twice < 2; ++twice) {
        fetchAnimal(9);
        const shared::DamAgeCorrection got = shared::damAgeCorrection(C10());
        EXPECT_EQ(got.band, 2);
        EXPECT_EQ(C10().ANIMALNUMBER, 9u);
    }
    changeAnimal(9, [](ZTC10Record& c) { c.DAMCODE = "NOSUCHDAM"; });
    for (int twice = 0; twice < 2; ++twice)
        EXPECT_EQ(shared::damAgeCorrection(animalOnDisk(9)), shared::DamAgeCorrection{});
}

TEST_F(DamAgeBand, NoDamNoBirthDateOrAnUnknownDamGivesNoBand) {
    damAndCalf("BON", 0);  // the dam's birth date unknown
    EXPECT_EQ(shared::damAgeCorrection(animalOnDisk(9)), shared::DamAgeCorrection{});
    changeAnimal(9, [](ZTC10Record& c) { c.DAMCODE = "NOSUCHDAM"; });
    EXPECT_EQ(shared::damAgeCorrection(animalOnDisk(9)), shared::DamAgeCorrection{});
    changeAnimal(9, [](ZTC10Record& c) { c.DAMCODE = ""; });
    EXPECT_EQ(shared::damAgeCorrection(animalOnDisk(9)), shared::DamAgeCorrection{});
}

}  // namespace
