// The attention list: its rules over one animal, the rebuild, the refusal
// while another window holds the list, and the printed list.
#include "herdlists/AttentionRules.h"
#include "herdlists/HerdLists.h"
#include "platform/runtime/Picture.h"
#include "tests/herdlists/HerdListsTest.h"

namespace {

using classlib::Window;
using herdliststest::Fields;
using herdliststest::Texts;

// Checks the attention list at two levels. The first two tests call the rule functions directly on
// records built in memory, passing this constant as the current day, so no data set is needed. The
// others use the fixture, which stores animals and happenings dated back from 30 June 2024 and
// drives the window: ticked boxes and Update rebuild the ZTA30 rows, the list shows them, and
// Print reads them. Because the rows persist between those steps, Update has to come before Print,
// and a refused Update must leave them as they were.
constexpr std::int32_t kToday = 80000;

// A negative number of days stands for no event and stores date 0; female(16, 300) stores 79984
// and 79700. The lactation defaults to 1, so the calving date belongs to an animal that has
// calved.
dict::ZTC10Record female(std::int32_t bredDaysAgo, std::int32_t calvedDaysAgo, std::uint16_t lactation = 1) {
    dict::ZTC10Record animal{};
    animal.SEX = 1;
    animal.LASTBREDDATE = bredDaysAgo < 0 ? 0 : kToday - bredDaysAgo;
    animal.LASTCALVINGDATE = calvedDaysAgo < 0 ? 0 : kToday - calvedDaysAgo;
    animal.LACTATIONNUMBER = lactation;
    animal.TYPEOFCYCLE = bredDaysAgo < 0 ? 0 : 1;  // a service recorded
    return animal;
}

TEST(AttentionRules, TheReasonsAtTheEdgesOfTheirWindows) {
    const vlk3a::AttentionSettings settings{60, 80, 100, 35};
    // The flags follow the order of the reason numbers: the first one governs reason 1, the 21-day
    // heat, as the last expectation of this test shows.
    const vlk3a::AttentionChoice all{true, true, true, true, true, true};
    struct Case {
        int bred, calved;  // days ago, -1 none
        std::vector<int> reasons;
    } cases[] = {
        {15, 300, {}},  {16, 300, {1}}, {24, 300, {1}}, {25, 300, {}},  // 21-day heat
        {35, 300, {}},  {36, 300, {2, 6}}, {44, 300, {2, 6}}, {45, 300, {6}},  // 42-day heat; a check due after 35
        {-1, 55, {}},  {-1, 56, {3}},                                  // not cycling from 60 - 5 days
        {-1, 76, {3, 4}}, {-1, 96, {3, 4, 5}},                         // not bred, not in calf
        {10, 20, {}},                                                  // bred since calving, too early for all
    };
    // The vectors are compared in order, so the reasons must come out ascending. Each window is
    // tried on its first and last day and on the day outside: 16 to 24 days after a service give
    // reason 1, 36 to 44 give reason 2.
    for (const Case& c : cases)
        EXPECT_EQ(vlk3a::attentionReasons(female(c.bred, c.calved), settings, all, kToday), c.reasons)
            << "bred " << c.bred << " calved " << c.calved;

    // The same dates gave reasons 2 and 6 in the table, so the empty answer here comes from the
    // breeding status alone.
    dict::ZTC10Record inCalf = female(36, 300);
    inCalf.BREEDINGSTATUS = 1;
    EXPECT_TRUE(vlk3a::attentionReasons(inCalf, settings, all, kToday).empty());
    // Again a row of the table, which gave reason 1 for a female; only the sex differs.
    dict::ZTC10Record bull = female(16, 300);
    bull.SEX = 2;
    EXPECT_TRUE(vlk3a::attentionReasons(bull, settings, all, kToday).empty());
    EXPECT_EQ(vlk3a::attentionReasons(female(16, 300), settings, {false, true, true, true, true, true}, kToday),
              std::vector<int>{});  // the 21-day box not ticked
}

TEST(AttentionRules, AHappeningsWindowSexAndTreatment) {
    dict::ZTV13Record happening{};
    happening.HAPPENINGSTYPE = 1;
    happening.DAYSAFTERBIRTH = 30;
    happening.MAXIMUMDAYSBIRTH = 40;
    dict::ZTC10Record calf{};
    calf.SEX = 2;
    struct Case {
        int age;
        bool listed;
    } windowCases[] = {{25, false}, {26, true}, {39, true}, {40, false}};
    // With 30 days after birth and a maximum of 40, the calf is listed from day 26, four days
    // ahead, up to day 39; the maximum itself is already outside.
    for (const Case& c : windowCases) {
        calf.DATEOFBIRTH = kToday - c.age;
        EXPECT_EQ(vlk3a::happeningApplies(happening, calf, kToday, false), c.listed) << c.age;
    }
    // An age of 30 days lies inside the window, so the answers below depend only on the compulsory
    // flag, the sex, the treatment and the type.
    calf.DATEOFBIRTH = kToday - 30;
    happening.ISCOMPULSORY = 1;
    happening.COMPULSORYSEX = 1;
    EXPECT_FALSE(vlk3a::happeningApplies(happening, calf, kToday, false));  // for females only
    // Sex 3 admits the male calf that sex 1 refused.
    happening.COMPULSORYSEX = 3;
    EXPECT_TRUE(vlk3a::happeningApplies(happening, calf, kToday, false));
    EXPECT_FALSE(vlk3a::happeningApplies(happening, calf, kToday, true));  // treated for its ailment
    // The treated argument counts only for a compulsory happening: once the flag is off, the same
    // treated calf is listed again.
    happening.ISCOMPULSORY = 0;
    EXPECT_TRUE(vlk3a::happeningApplies(happening, calf, kToday, true));
    happening.HAPPENINGSTYPE = 4;
    EXPECT_FALSE(vlk3a::happeningApplies(happening, calf, kToday, false));  // month rows are the list's own
}

class AttentionListTest : public herdliststest::HerdListsTest {
  protected:
    void SetUp() override {
        HerdListsTest::SetUp();
        const std::int32_t today = day(2024, 6, 30);
        add(dict::file::ZTS01, {{"S01:WARNNOTCYCLING", "60"}, {"S01:DAYSTOFIRSTCIC", "35"}});
        // Bred 16 days ago, the first day of the 21-day window. Her sire, number 9, is the BULL
        // stored below, whose code ends her printed line.
        beast(1, "COW1", 1, 9, "", {{"C10:LASTBREDDATE", std::to_string(today - 16)},
                                    {"C10:LASTCALVINGDATE", std::to_string(today - 200)},
                                    {"C10:LACTATIONNUMBER", "1"}, {"C10:LASTBREDNUMBER", "1"},
                                    {"C10:DATEOFBIRTH", std::to_string(day(2020, 1, 1))}});
        // Calved 70 days ago with no service since, which is past 60 - 5 days, so she is the Not
        // Cycling row.
        beast(2, "COW2", 1, 0, "", {{"C10:LASTCALVINGDATE", std::to_string(today - 70)}, {"C10:LACTATIONNUMBER", "2"}});
        // Shares COW1's service date, but with breeding status 9 must not appear in the list.
        beast(3, "GONE", 1, 0, "", {{"C10:LASTBREDDATE", std::to_string(today - 16)}, {"C10:BREEDINGSTATUS", "9"}});
        beast(4, "CALF", 2, 0, "", {{"C10:DATEOFBIRTH", std::to_string(today - 30)}});
        // At 3000 days he is far beyond the vaccination's maximum of 40, so only CALF gets a VAC
        // row.
        beast(9, "BULL", 2, 0, "", {{"C10:DATEOFBIRTH", std::to_string(today - 3000)}});
        add(dict::file::ZTV13, {{"V13:HAPPENINGSCODE", "VAC"}, {"V13:HAPPENINGSDESCRIPTION", "Vaccinate calves"},
                                {"V13:HAPPENINGSTYPE", "1"}, {"V13:DAYSAFTERBIRTH", "30"},
                                {"V13:MAXIMUMDAYSBIRTH", "40"}});
        // Month 6 matches the June date used here. The row belongs to no animal, so the list shows
        // Month action in place of a code.
        add(dict::file::ZTV13, {{"V13:HAPPENINGSCODE", "DIP"}, {"V13:HAPPENINGSDESCRIPTION", "Dip the herd"},
                                {"V13:HAPPENINGSTYPE", "4"}, {"V13:MONTHOFYEAR", "6"}});
    }
    Window& open() { return start(vlk3a::PrnAttentionList, "Attention List"); }
    // A press toggles a box, so this expects a window whose three boxes are still unticked; a
    // second call on the same window would clear them.
    void tickAndUpdate(Window& w) {
        for (const char* box : {"?LOC:CYCLE21", "?LOC:NOTCYCLING", "?LOC:PRINTHAPPENINGS"}) host_.press(w, box);
        host_.press(w, "?Update");
    }
};

TEST_F(AttentionListTest, TheRebuildListsReasonsHappeningsAndTheMonthAndThePrintGroupsThem) {
    Window& w = open();
    EXPECT_FALSE(host_.enabled(w, "?Print"));  // nothing listed yet
    tickAndUpdate(w);
    // The two columns are read row by row together: the first reason belongs to COW1, the second
    // to COW2, and so on. Happenings follow the reasons and show their code here, while the
    // printed list heads them with their description.
    EXPECT_EQ(shown(w, 0, "?LIST"),
              (std::vector<std::string>{"21 Days Cycling", "Not Cycling", "DIP", "VAC"}));
    EXPECT_EQ(shown(w, 1, "?LIST"), (std::vector<std::string>{"COW1", "COW2", "Month action", "CALF"}));
    EXPECT_TRUE(host_.enabled(w, "?Print"));
    host_.press(w, "?Print");
    waitForReport();
    ASSERT_EQ(previews, std::vector<std::string>{"PrintAttentionList"});
    const std::vector<std::string> texts = allTexts();
    EXPECT_EQ(between(texts, "21 Days Cycling", "Not Cycling"),
              (Texts{"21 Days Cycling", "COW1", rt::format(day(2020, 1, 1), "@d17"),
                     rt::format(day(2024, 6, 30) - 200, "@d17"), "1", rt::format(day(2024, 6, 30) - 16, "@d17"), "1",
                     "BULL"}));
    EXPECT_EQ(between(texts, "Dip the herd", "Vaccinate calves"), (Texts{"Dip the herd", "Month action"}));
    host_.press(w, "?Close");
}

TEST_F(AttentionListTest, WhileAnotherWindowHoldsTheListItIsNotRebuilt) {
    // The window gives a held file one second, not ten, to come free: the refusal is the same.
    Window& w = start(vlk3a::PrnAttentionList, "Attention List", 0,
                      [] { dict::Access::ZTA30().lockRecoverSeconds = 1; });
    tickAndUpdate(w);
    // Four rows at this point: COW1, COW2, the month action and CALF.
    const auto before = column(dict::file::ZTA30, "A30:ANIMALCODE");
    dict::Relate::ZTA30().Open();  // another window of this data set
    host_.press(w, "?LOC:CYCLE21");  // untick: a rebuild would drop COW1
    host_.press(w, "?Update");
    EXPECT_EQ(captions().back(), "Warning! Cannot update");
    EXPECT_EQ(column(dict::file::ZTA30, "A30:ANIMALCODE"), before);
    // Must come before the second Update, which would otherwise be refused again. The box stayed
    // unticked through the refusal, so this time COW1 goes and four rows become three.
    dict::Relate::ZTA30().Close();
    EXPECT_TRUE(host_.isOpen("Attention List"));
    host_.press(w, "?Update");
    EXPECT_EQ(column(dict::file::ZTA30, "A30:ANIMALCODE").size(), before.size() - 1);
    host_.press(w, "?Close");
}

TEST_F(AttentionListTest, AnEmptyListPrintsDataShortage) {
    // Started without the window, whose Print button is disabled while nothing is listed. The
    // fixture's animals are on file but no rebuild has run, so the report finds no rows and gives
    // a message instead of a preview.
    host_.start([] { vlk3a::PrintAttentionList(); });
    waitForReport();
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(captions().back(), "Data shortage");
}

}  // namespace
