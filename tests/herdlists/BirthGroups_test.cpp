// PrnBirthGroups and PrintBirthGroups: the animals of a range of birth groups
// with their phase masses, gains, averages and counts.
#include "herdlists/HerdLists.h"
#include "platform/runtime/Picture.h"
#include "tests/herdlists/HerdListsTest.h"

namespace {

using classlib::Window;
using herdliststest::Fields;
using herdliststest::Texts;

constexpr const char* kTitle = "Print Birth Groups / Calving Seasons";

class BirthGroupsTest : public herdliststest::HerdListsTest {
  protected:
    void SetUp() override {
        HerdListsTest::SetUp();
        const std::int32_t today = day(2024, 6, 30);
        group("G1", "Spring", day(2023, 9, 1), day(2023, 11, 30));
        group("G2", "Autumn", day(2024, 3, 1), day(2024, 4, 30));
        beast(9, "SIRE9", 2, 0, "");
        // G1: a cow born of a recorded calving, a bull of exactly a year, a bull calf a day younger without masses.
        member(1, "A1", "G1", 1, today - 400, 30, {{"C10:LACTATIONNUMBER", "2"}, {"C10:INDEXGROUP", "X1"}});
        member(2, "A2", "G1", 2, today - 365, 30, {{"C10:INDEXGROUP", "X1"}});
        member(3, "A3", "G1", 2, today - 364, 0, {{"C10:INDEXGROUP", "X2"}});
        member(4, "GONE", "G1", 1, today - 300, 30, {{"C10:BREEDINGSTATUS", "9"}});
        member(5, "OUT", "G1", 1, today - 300, 30, {{"C10:ANIMALCLASS", "101"}});
        member(6, "B1", "G2", 1, today - 100, 35, {{"C10:INDEXGROUP", "X2"}});
        phaseOn(1, 2, 230, today - 400 + 205);
        phaseOn(2, 1, 150, today - 365 + 100);
        calving(500, 77, 3, today - 400, 9, 0, 480);
        calf(500, "A1", 1, 30);
    }
    static void member(std::uint32_t number, const char* code, const char* group, int sex, std::int32_t born,
                       int birthMass, Fields more) {
        Fields fields = {{"C10:GROUPCODE", group}, {"C10:HISTORYANIMALCODE", code},
                         {"C10:DATEOFBIRTH", std::to_string(born)}, {"C10:BIRTHMASS", std::to_string(birthMass)}};
        fields.insert(fields.end(), more.begin(), more.end());
        beast(number, code, static_cast<std::uint16_t>(sex), 9, "D1", fields);
    }
    static void phaseOn(std::uint32_t animal, int phaseNumber, int mass, std::int32_t date) {
        add(dict::file::ZTP10, {{"P10:ANIMALNUMBER", std::to_string(animal)},
                                {"P10:PHASENUMBER", std::to_string(phaseNumber)},
                                {"P10:CORRECTEDMASS", std::to_string(mass)},
                                {"P10:RECORDDATE", std::to_string(date)}});
    }
    void print(bool subTotals) {
        Window& w = start(vlk3a::PrnBirthGroups, kTitle);
        EXPECT_EQ(host_.screen(w, "?LOC:FROMGROUP"), "G1");  // the whole range proposed
        EXPECT_EQ(host_.screen(w, "?LOC:TOGROUP"), "G2");
        if (subTotals) host_.press(w, "?LOC:INDEXGROUPSUBTOTALS");
        host_.press(w, "?PRINT");
        waitForReport();
        EXPECT_FALSE(host_.isOpen(kTitle));
    }
};

TEST_F(BirthGroupsTest, EachGroupWithItsAnimalsAveragesPooledGainAndCounts) {
    print(false);
    ASSERT_EQ(previews, std::vector<std::string>{"PrintBirthGroups"});
    const Texts texts = allTexts();
    for (const char* absent : {"GONE", "OUT"}) EXPECT_FALSE(has(texts, absent)) << absent;
    // The cow: wean mass, last mass blank, her sire, her dam, the lactation and dam's mass of her birth calving, her gain.
    EXPECT_EQ(between(texts, "A1", "A2"),
              (Texts{"A1", rt::format(day(2024, 6, 30) - 400, "@d17"), "1", "30", "0", "230", "0", "0", "0", "SIRE9",
                     "D1", "3", "480", "0.976"}));
    // Averages of the non-zero values; the pooled gain (380 - 60) / 305; one cow, one sire of 365 days, one calf of 364.
    EXPECT_EQ(between(texts, "End of Group", "Heifers .:"),
              (Texts{"End of Group", "3", "animals listed", "Cows .:", "1", "Sires .:", "1"}));
    const Texts beforeEnd = between(texts, "0.000", "End of Group");  // A3 has no gain
    ASSERT_FALSE(beforeEnd.empty());
    EXPECT_EQ(Texts(beforeEnd.end() - 7, beforeEnd.end()), (Texts{"30", "150", "230", "0", "0", "480", "1.049"}));
    EXPECT_EQ(between(texts, "Bull Calves .:", "G2"), (Texts{"Bull Calves .:", "1"}));
    EXPECT_EQ(between(texts, "End of Report", "none"), (Texts{"End of Report", "4", "animals listed"}));
}

TEST_F(BirthGroupsTest, IndexGroupSubTotalsCloseBeforeEachGroupsTotals) {
    print(true);
    const Texts texts = allTexts();
    // G1: X1 (A1, A2) and X2 (A3); G2: X2 again (B1), which closes on its own.
    std::vector<std::string> order;
    for (const std::string& text : texts)
        if (text.starts_with("End of")) order.push_back(text);
    EXPECT_EQ(order, (std::vector<std::string>{"End of Index Group X1", "End of Index Group X2", "End of Group",
                                               "End of Index Group X2", "End of Group", "End of Report"}));
    EXPECT_EQ(between(texts, "End of Index Group X1", "A3"), (Texts{"End of Index Group X1", "2", "animals listed"}));
}

}  // namespace
