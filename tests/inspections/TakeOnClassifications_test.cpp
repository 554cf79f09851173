// The classification take-on: Add numbering classifications through the
// file's numbering whatever animal they belong to, each with one unscored
// row per trait in code order (none without traits), empty date and name
// taken as they are; a failed commit leaving neither the classification nor
// its rows; scores typed in place as the trait's scores spell them, the edit
// going down the rows on Tab and Enter alike, an unknown score through the
// trait's scores (cancelled: the cell stays); Delete taking one row.
#include <string>

#include "inspections/Vlk07.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Picture.h"
#include "tests/codetables/CodeTableTest.h"
#include "tests/support/OtherHolders.h"

namespace {

using namespace dict;
using classlib::Window;
using Values = std::vector<std::string>;
namespace Key = classlib::Key;

constexpr const char* kTitle = "Take On Classification Results";

class TakeOnClassificationsTest : public codetabletest::CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        for (auto [number, code] : {std::pair{1, "B1"}, {2, "A1"}})
            add(file::ZTC10, {{"C10:ANIMALNUMBER", std::to_string(number)}, {"C10:ANIMALCODE", code}});
    }
    void TearDown() override {
        classlib::unregisterProcedure("TraitsDetail");
        CodeTableTest::TearDown();
    }
    static void traits() {
        for (const char* trait : {"LEG", "BODY", "TAIL", "HEAD"}) {
            add(file::ZTT10, {{"T10:TRAITCODE", trait}, {"T10:DESCRIPTION", std::string("Trait ") + trait}});
            for (const char* score : {"A", "B"})
                add(file::ZTT11, {{"T11:TRAITCODE", trait}, {"T11:SCORECODE", score},
                                  {"T11:DESCRIPTON", std::string(trait) + " " + score}});
        }
    }
    // The score picker: answers `score` (in the ZTT11 buffer), or cancels when it is empty.
    void scorePicker(std::string score) {
        classlib::registerProcedure("TraitsDetail", [score, this] {
            pickedFor.push_back(T10().TRAITCODE.clipped());
            classlib::GlobalRequest() = 0;
            if (score.empty()) {
                classlib::GlobalResponse() = classlib::RequestCancelled;
                return;
            }
            T11().TRAITCODE = T10().TRAITCODE.view();
            T11().SCORECODE = score;
            classlib::GlobalResponse() = classlib::RequestCompleted;
        });
    }
    void addFor(Window& w, int animalRow, const std::string& date, const char* by) {
        host_.pick(w, "?LIST", animalRow);
        host_.type(w, "?LOC:CLASSIFICATIONDATE", date);
        host_.type(w, "?LOC:CLASSIFIEDBY", by);
        host_.press(w, "?ADD");
    }
    Values pickedFor;
};

TEST_F(TakeOnClassificationsTest, AddNumbersClassificationsAndGivesEachTraitAnUnscoredRow) {
    traits();
    Window& w = start(vlk07::TakeOnClassifications, kTitle);
    EXPECT_EQ(shown(w, 0, "?LIST"), (Values{"A1", "B1"}));
    const std::int32_t day = rt::dayNumber(2022, 5, 3);
    addFor(w, 1, rt::format(day, "@d17"), "J Classifier");
    EXPECT_EQ(column(file::ZTC40, "C40:CLASSIFICATIONNUMBER"), Values{"1"});
    EXPECT_EQ(column(file::ZTC40, "C40:ANIMALNUMBER"), Values{"2"});
    EXPECT_EQ(column(file::ZTC40, "C40:CLASSIFICATIONDATE"), Values{std::to_string(day)});
    EXPECT_EQ(column(file::ZTC40, "C40:CLASSIFIEDBY"), Values{"J Classifier"});
    EXPECT_EQ(shown(w, 1, "?LIST:3"), Values{"J Classifier"});
    EXPECT_EQ(shown(w, 0, "?LIST:2"), (Values{"BODY", "HEAD", "LEG", "TAIL"}));
    EXPECT_EQ(shown(w, 1, "?LIST:2"), (Values{"Trait BODY", "Trait HEAD", "Trait LEG", "Trait TAIL"}));
    EXPECT_EQ(column(file::ZTC41, "C41:SCORECODE"), (Values{"", "", "", ""}));

    // The next number is one above the highest, whatever animal; empty fields are taken as they are.
    addFor(w, 2, "", "");
    EXPECT_EQ(column(file::ZTC40, "C40:CLASSIFICATIONNUMBER"), (Values{"1", "2"}));
    EXPECT_EQ(column(file::ZTC40, "C40:ANIMALNUMBER"), (Values{"2", "1"}));
    EXPECT_EQ(column(file::ZTC40, "C40:CLASSIFICATIONDATE"), (Values{std::to_string(day), "0"}));
    EXPECT_EQ(column(file::ZTC41, "C41:CLASSIFICATIONNUMBER"), (Values{"1", "1", "1", "1", "2", "2", "2", "2"}));
    host_.press(w, "?CLOSE");
}

TEST_F(TakeOnClassificationsTest, WithoutTraitsAClassificationHasNoRows) {
    Window& w = start(vlk07::TakeOnClassifications, kTitle);
    addFor(w, 1, "", "X");
    EXPECT_EQ(column(file::ZTC40, "C40:CLASSIFICATIONNUMBER"), Values{"1"});
    EXPECT_TRUE(column(file::ZTC41, "C41:TRAITCODE").empty());
    host_.press(w, "?CLOSE");
}

TEST_F(TakeOnClassificationsTest, AFailedCommitLeavesNeitherTheClassificationNorItsRows) {
    traits();
    Window& w = start(vlk07::TakeOnClassifications, kTitle);
    {
        testsupport::OtherReader reading(folder_ / "ZTC41.tps");
        addFor(w, 1, "", "X");
    }
    ASSERT_FALSE(host.shown().empty());
    EXPECT_EQ(host.shown().back().box.text.rfind("Transaction Error - ", 0), 0u) << host.shown().back().box.text;
    EXPECT_TRUE(column(file::ZTC40, "C40:CLASSIFICATIONNUMBER").empty());
    EXPECT_TRUE(column(file::ZTC41, "C41:TRAITCODE").empty());
    host_.press(w, "?CLOSE");
}

TEST_F(TakeOnClassificationsTest, ScoresGoInAsTheTraitSpellsThemAndTheEditRunsDownTheRows) {
    traits();
    scorePicker("");
    Window& w = start(vlk07::TakeOnClassifications, kTitle);
    addFor(w, 1, "", "X");
    host_.press(w, "?CHANGE:2");  // BODY
    host_.type(w, "?EditInPlace", "a");
    host_.key(w, Key::Tab);  // HEAD
    host_.type(w, "?EditInPlace", "b");
    host_.key(w, Key::Enter);  // LEG
    EXPECT_EQ(column(file::ZTC41, "C41:SCORECODE"), (Values{"A", "B", "", ""}));
    // Not a score of the trait: its scores to choose from; cancelled, the cell keeps the text.
    host_.type(w, "?EditInPlace", "z");
    host_.key(w, Key::Enter);
    EXPECT_EQ(pickedFor, Values{"LEG"});
    EXPECT_EQ(rt::clip(host_.screen(w, "?EditInPlace")), "z");
    scorePicker("B");
    host_.key(w, Key::Down);  // TAIL
    EXPECT_EQ(column(file::ZTC41, "C41:SCORECODE"), (Values{"A", "B", "B", ""}));
    EXPECT_EQ(shown(w, 2, "?LIST:2"), (Values{"A", "B", "B", ""}));
    EXPECT_EQ(shown(w, 3, "?LIST:2"), (Values{"BODY A", "HEAD B", "LEG B", ""}));
    host_.key(w, Key::Esc);

    // Delete asks FCDELETE and the relation manager, and takes the highlighted row only.
    host_.pick(w, "?LIST:2", 2);
    host.answer("Yes");
    host.answer("Yes");
    host_.press(w, "?DELETE:2");
    EXPECT_EQ(shown(w, 0, "?LIST:2"), (Values{"BODY", "LEG", "TAIL"}));
    EXPECT_EQ(column(file::ZTC40, "C40:CLASSIFICATIONNUMBER"), Values{"1"});
    // Insert adds nothing.
    host_.press(w, "?INSERT:2");
    EXPECT_EQ(column(file::ZTC41, "C41:TRAITCODE").size(), 3u);
    host_.press(w, "?CLOSE");
}

}  // namespace
