// The certified-in-calf and not-certified-in-calf lists.
#include <algorithm>

#include "herdlists/HerdLists.h"
#include "tests/herdlists/HerdListsTest.h"

namespace {

using classlib::Window;
using herdliststest::Fields;
using herdliststest::Texts;

// Runs the two pregnancy-status reports from their set-up windows and checks which females are
// listed, in what order and with which totals. Each test stores its own animals, with dates
// counted back from 30 June 2024, then hands the window's procedure, title and sort choice to a
// shared helper that prints and waits for the preview. The in-calf test is built around the three
// averages, the open test around the age limit and the sort by calving date.
class CalfStatusListsTest : public herdliststest::HerdListsTest {
  protected:
    static std::string daysAgo(int days) { return std::to_string(day(2024, 6, 30) - days); }
    void run(void (*setUp)(), const char* title, int sortRadio) {
        Window& w = start(setUp, title);
        // Only the not-in-calf window has a minimum age, and it proposes 400 days; the age test
        // below relies on that default.
        if (setUp == vlk3a::PrnNotCicReport) {
            EXPECT_EQ(host_.screen(w, "?LOC:MINIMUMDAYS"), "400");
        }
        // The sort number completes the name of the radio button, so 3 presses ?LOC:WHICHSORT:3.
        host_.press(w, ("?LOC:WHICHSORT:" + std::to_string(sortRadio)).c_str());
        host_.press(w, "?Print");
        waitForReport();
        EXPECT_FALSE(host_.isOpen(title));
    }
    static bool contains(const Texts& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

TEST_F(CalfStatusListsTest, InCalfFemalesWithTheirInseminatorAndTheThreeAverages) {
    // Days open are the expected calving interval less this gestation: 380 - 283 = 97 and 400 -
    // 283 = 117, which average 107.
    add(dict::file::ZTS01, {{"S01:GESTATIONDAYS", "283"}});
    add(dict::file::ZTS20, {{"S20:STAFFCODE", "AI1"}, {"S20:NAME", "Jan"}});
    beast(9, "BULL9", 2, 0, "");
    auto female = [](std::uint32_t number, const char* code, int bred, int icp, int lactation, Fields more = {}) {
        Fields fields = {{"C10:BREEDINGSTATUS", "1"}, {"C10:LASTBREDNUMBER", std::to_string(bred)},
                         {"C10:EXPECTEDICP", std::to_string(icp)}, {"C10:LACTATIONNUMBER", std::to_string(lactation)},
                         {"C10:LASTBREDSIRENUMBER", "9"}};
        fields.insert(fields.end(), more.begin(), more.end());
        beast(number, code, 1, 0, "", fields);
    };
    female(1, "F1", 1, 380, 1, {{"C10:LASTBREDDATE", daysAgo(60)}});
    // Matches F1 by animal number, lactation and service date; the staff code in it leads to the
    // name Jan on her line.
    add(dict::file::ZTA10, {{"A10:ANIMALNUMBER", "1"}, {"A10:LACTNUMBER", "1"},
                            {"A10:INSEMINATIONDATE", daysAgo(60)}, {"A10:INSEMINATORCODE", "AI1"}});
    // Her interval of 0 stays out of the average, while her 2 services count.
    female(2, "F2", 2, 0, 0);
    female(3, "F3", 2, 400, 2);
    // Her interval of 390 equals the average of the others, so listing her would show only in the
    // count, 5 for 4, and in the services, 6 / 4 = 1.5 for 1.7.
    female(4, "F4", 1, 390, 1, {{"C10:FATALMARK", "1"}});
    female(5, "F5", 0, 0, 0, {{"C10:ANIMALCLASS", "101"}});  // the in-calf list has no class test
    run(vlk3a::PrnCicReport, "Set Up Certified-in-Calf Report", 3);
    ASSERT_EQ(previews, std::vector<std::string>{"PrintCicReport"});
    const Texts texts = allTexts();
    EXPECT_TRUE(contains(texts, "Sorted by Animal Code"));
    EXPECT_FALSE(contains(texts, "F4"));
    for (const char* shown : {"F1", "F2", "F3", "F5", "BULL9", "Jan", "60"}) EXPECT_TRUE(contains(texts, shown)) << shown;
    // Services 1, 2, 2 (F5's 0 left out); ICPs 380 and 400; days open of the cows that calved: 97 and 117.
    EXPECT_EQ(between(texts, "End of Report", "none"),
              (Texts{"End of Report", "4", "animals listed", "Ave No. of Breeds to Cic .:", "1.7",
                     "Ave Expected ICP .:", "390", "Average days open .:", "107"}));
}

TEST_F(CalfStatusListsTest, OpenFemalesOlderThanTheMinimumAge) {
    auto female = [](std::uint32_t number, const char* code, Fields more) { beast(number, code, 1, 0, "", more); };
    // Exactly 400 days is not enough: the age must exceed the minimum, so H401 is the youngest
    // that is listed.
    female(1, "H400", {{"C10:DATEOFBIRTH", daysAgo(400)}});
    female(2, "H401", {{"C10:DATEOFBIRTH", daysAgo(401)}});
    female(3, "C1", {{"C10:DATEOFBIRTH", daysAgo(1500)}, {"C10:LACTATIONNUMBER", "1"},
                     {"C10:LASTCALVINGDATE", daysAgo(100)}});
    // Old enough and open, but class 101 keeps her out of this list, unlike the in-calf list.
    female(4, "X101", {{"C10:DATEOFBIRTH", daysAgo(1500)}, {"C10:ANIMALCLASS", "101"}});
    female(5, "BRED", {{"C10:DATEOFBIRTH", daysAgo(1500)}, {"C10:BREEDINGSTATUS", "1"}});
    // Set before the report runs, because the heading is expected in Afrikaans; the window's title
    // stays in English.
    shared::GLO().LANGUAGENO = 2;
    run(vlk3a::PrnNotCicReport, "Set Up Not Certified-in-Calf Report", 1);
    ASSERT_EQ(previews, std::vector<std::string>{"PrintNotCicReport"});
    const Texts texts = allTexts();
    EXPECT_TRUE(contains(texts, "Gesorteer op Laaste kalfdatum"));
    for (const char* absent : {"H400", "X101", "BRED"}) EXPECT_FALSE(contains(texts, absent)) << absent;
    EXPECT_TRUE(contains(texts, "H401"));
    // By last calving date: the heifer (no calving, date 0) first; the cow open for 100 days, never served.
    const Texts cow = between(texts, "C1", "End of Report");
    EXPECT_TRUE(contains(cow, "100"));
    // By animal code C1 would come first, so this order shows that the calving date decides.
    EXPECT_LT(std::find(texts.begin(), texts.end(), "H401"), std::find(texts.begin(), texts.end(), "C1"));
}

}  // namespace
