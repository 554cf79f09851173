// The per-dam averages over calvings of lactation 2 and above and over calves
// with a birth mass, as the converters leave them on each dam.
#include "legacy/common/PerDamAverages.h"

#include <gtest/gtest.h>

#include "tests/codetables/CodeTableTest.h"

namespace {

class PerDamAveragesTest : public codetabletest::CodeTableTest {
  protected:
    struct Calving {
        std::uint16_t lactation, period;
        std::vector<std::uint16_t> calfMasses;
    };
    void dam(std::uint32_t number, std::uint16_t sex, std::uint16_t aveIcp, std::uint16_t aveMass,
             const std::vector<Calving>& calvings) {
        add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", std::to_string(number)},
                                {"C10:ANIMALCODE", "D" + std::to_string(number)},
                                {"C10:SEX", std::to_string(sex)},
                                {"C10:AVEICP", std::to_string(aveIcp)},
                                {"C10:AVEBIRTHMASS", std::to_string(aveMass)}});
        for (const Calving& c : calvings) {
            const std::uint32_t calving = ++lastCalving_;
            add(dict::file::ZTC15, {{"C15:CALVINGNUMBER", std::to_string(calving)},
                                    {"C15:ANIMALNUMBER", std::to_string(number)},
                                    {"C15:LACTNUMBER", std::to_string(c.lactation)},
                                    {"C15:INTERCALVINGPERIOD", std::to_string(c.period)}});
            int calf = 0;
            for (std::uint16_t mass : c.calfMasses)
                add(dict::file::ZTC16, {{"C16:CALVINGNUMBER", std::to_string(calving)},
                                        {"C16:CALFCODE", "C" + std::to_string(calving) + "-" + std::to_string(++calf)},
                                        {"C16:BIRTHMASS", std::to_string(mass)}});
        }
    }
    std::uint32_t lastCalving_ = 0;
};

TEST_F(PerDamAveragesTest, MeansWithTheFractionDroppedAndNothingToCountKeepsTheValue) {
    dam(1, 1, 0, 0, {{1, 0, {30}}, {2, 380, {0}}, {3, 400, {36}}});  // 390; the calf without a mass not counted
    dam(2, 1, 0, 0, {{2, 365, {}}, {3, 366, {}}});                    // 365
    dam(3, 1, 111, 0, {{1, 0, {30, 35}}});                            // one calving of twins: 32, period kept
    dam(4, 1, 7, 9, {});                                              // nothing to count: both kept
    dam(5, 2, 0, 0, {{2, 200, {40}}});                                // a bull keeps his, calvings or not
    dam(6, 1, 0, 0, {{2, 300, {}}, {2, 300, {}}});                    // twins' calvings each count

    dict::Access::ZTC10().Open();
    dict::Access::ZTC15().Open();
    dict::Access::ZTC16().Open();
    int animals = 0;
    EXPECT_EQ(legacy::perDamAverages([&] { ++animals; }), 0);
    EXPECT_EQ(animals, 6);  // told of every animal, the bull too
    dict::Access::ZTC16().Close();
    dict::Access::ZTC15().Close();
    dict::Access::ZTC10().Close();

    EXPECT_EQ(column(dict::file::ZTC10, "C10:AVEICP"), (std::vector<std::string>{"390", "365", "111", "7", "0", "300"}));
    EXPECT_EQ(column(dict::file::ZTC10, "C10:AVEBIRTHMASS"),
              (std::vector<std::string>{"33", "0", "32", "9", "0", "0"}));
}

}  // namespace
