// PrnWeighForms and the weighing forms: the animals of a birth group in boxes.
#include "herdlists/HerdLists.h"
#include "platform/runtime/Picture.h"
#include "tests/herdlists/HerdListsTest.h"

namespace {

using classlib::Window;
using herdliststest::Fields;
using herdliststest::Texts;

// Prints the weighing form of a birth group and checks its boxes line by line. One stored group
// serves both tests, and the boxes ticked in the window decide which form comes out: the plain
// one, three boxes across, or with dams the one two across that adds a row for each dam.
// boxLines() rebuilds the lines from the height of each text on the first page.
constexpr const char* kTitle = "Set Up Weighing Forms";

class WeighFormsTest : public herdliststest::HerdListsTest {
  protected:
    void SetUp() override {
        HerdListsTest::SetUp();
        group("G1", "Spring");
        // The dates of birth count from the same day that print() types as the weigh date, so the
        // ages do not depend on today: A1 is 100 days old, and A3 would be -5.
        const std::int32_t weighDay = day(2024, 5, 1);
        calf(1, "A1", {{"C10:DATEOFBIRTH", std::to_string(weighDay - 100)}, {"C10:DAMCODE", "D1"}});
        calf(2, "A2", {{"C10:DAMCODE", "D1"}});  // no date of birth
        calf(3, "A3", {{"C10:DATEOFBIRTH", std::to_string(weighDay + 5)}});  // born after the weigh date, no dam
        calf(4, "A4", {{"C10:ANIMALCLASS", "99"}, {"C10:SEX", "2"}});
        // One above the class 99 of A4, which is still listed; together they mark the upper limit
        // for the forms.
        calf(5, "OUT", {{"C10:ANIMALCLASS", "100"}});
        calf(6, "FATAL", {{"C10:FATALMARK", "1"}});
    }
    // The code is stored a second time as the history code, and the fields given by the caller
    // follow the common ones.
    static void calf(std::uint32_t number, const char* code, Fields more) {
        Fields fields = {{"C10:GROUPCODE", "G1"}, {"C10:HISTORYANIMALCODE", code}};
        fields.insert(fields.end(), more.begin(), more.end());
        beast(number, code, 1, 0, "", fields);
    }
    void print(std::initializer_list<const char*> ticks) {
        Window& w = start(vlk3a::PrnWeighForms, kTitle);
        host_.type(w, "?LOC:GROUPCODE", "g1");
        host_.type(w, "?LOC:WEIGHDATE", rt::format(day(2024, 5, 1), "@d17"));
        // Each press ticks one box, and an empty list leaves them as the window opens, which gives
        // the plain form.
        for (const char* box : ticks) host_.press(w, box);
        host_.press(w, "?PRINT");
        waitForReport();
        EXPECT_FALSE(host_.isOpen(kTitle));
    }
    // The boxes' texts line by line.
    std::vector<Texts> boxLines() const {
        std::vector<Texts> lines;
        std::int32_t y = -1;
        for (const report::PageItem& item : pageItems.at(0)) {
            if (item.kind != report::ItemKind::Text || item.band != report::BandRole::Other) continue;
            if (item.rect.y != y) lines.emplace_back();
            y = item.rect.y;
            // Blank texts are dropped only after the line has been opened, so a box without an age
            // simply has fewer entries: A2 shows "A2", "1", "D1", with nothing between the sex and
            // the dam.
            if (!rt::trim(item.text).empty()) lines.back().push_back(rt::trim(item.text));
        }
        return lines;
    }
};

TEST_F(WeighFormsTest, ThePlainFormThreeBoxesAcross) {
    print({});
    ASSERT_EQ(previews, std::vector<std::string>{"PrintGroupWeighForm"});
    EXPECT_EQ(boxLines(), (std::vector<Texts>{{"A1", "1", "0", "A2", "1", "0", "A3", "1", "0"},
                                              {"A4", "2", "0"},
                                              {"End of Group", "4", "animals listed"}}));
    const Texts texts = allTexts();
    EXPECT_TRUE(has(texts, rt::format(day(2024, 5, 1), "@d17")));  // the weigh date, not today
    EXPECT_EQ(between(texts, "End of Group", "none"), (Texts{"End of Group", "4", "animals listed"}));
}

TEST_F(WeighFormsTest, WithDamsAndAgesTheDamFormTwoAcrossWithOneRowPerDam) {
    print({"?LOC:WITHDAM", "?LOC:WITHAGE"});
    ASSERT_EQ(previews, std::vector<std::string>{"PrintDamGroupWeighForm"});
    // Ages: 100 days; none without a date of birth or when born after the weigh date.
    EXPECT_EQ(boxLines(), (std::vector<Texts>{{"A1", "1", "100", "D1", "A2", "1", "D1"},
                                              {"A3", "1", "A4", "2"},
                                              {"D1", "1"},
                                              {"End of Group", "5", "animals listed"}}));
    EXPECT_EQ(between(allTexts(), "End of Group", "none"), (Texts{"End of Group", "5", "animals listed"}));
}

}  // namespace
