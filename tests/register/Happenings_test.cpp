// Herd happenings: the list's type column, compulsory tick and type-dependent
// days, its type tab; the form's layout by type (other types' fields cleared,
// groups enabled and disabled, the sex fixed for calving and breeding and
// free again for birth) and the month of a type-4 happening kept in 1 to 12;
// a typed type or ailment not on file opens its picker, whose choice is taken
// and whose cancel keeps the typed value with no description beside it.
#include <gtest/gtest.h>

#include "register/Vlk04.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
using classlib::Window;
using codetabletest::CodeTableTest;
using Values = std::vector<std::string>;

// Drives the happenings list, its edit form and the type and ailment pickers over three stored
// happenings: BRD of type 3, DIP of type 4 and NEW with no type. The type is what the tests turn
// on: it decides which days the list shows, which form fields are enabled or cleared, and which
// rows the type tab keeps. Most checks read the screen, and the saved columns are read once the
// windows are closed, to show what reached the file.
class HappeningsTest : public CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        dict::GLO::CS06 = (folder_ / "ZkS06").string();
        const char* types[] = {"After birth", "After calving", "After breeding", "Month"};
        // Types count from 1 and the array from 0, so type 4 takes types[3], "Month".
        for (int type = 1; type <= 4; ++type)
            add(file::ZKS06, {{"CS06:HAPPENINGSTYPE", std::to_string(type)}, {"CS06:DESCRIPTION", types[type - 1]}});
        add(file::ZTV10, {{"V10:AILMENTCODE", "RED"}, {"V10:AILMENTDESCRIPTION", "Redwater"}});
        // BRD fills every field that a later change of type has to clear: days 40, maximum 60, the
        // compulsory mark and the sex.
        add(file::ZTV13, {{"V13:HAPPENINGSCODE", "BRD"},
                          {"V13:HAPPENINGSTYPE", "3"},
                          {"V13:DAYSAFTERBREEDING", "40"},
                          {"V13:MAXIMUMDAYSBREEDING", "60"},
                          {"V13:ISCOMPULSORY", "1"},
                          {"V13:COMPULSORYSEX", "1"}});
        add(file::ZTV13, {{"V13:HAPPENINGSCODE", "DIP"}, {"V13:HAPPENINGSTYPE", "4"}, {"V13:MONTHOFYEAR", "10"}});
        add(file::ZTV13, {{"V13:HAPPENINGSCODE", "NEW"}});
    }
};

TEST_F(HappeningsTest, TheListShowsEachTypesDaysAndItsTypeTab) {
    Window& w = start(vlk04::Happenings, "Herd Happenings Files");
    EXPECT_EQ(shown(w, 0), (Values{"BRD", "DIP", "NEW"}));
    EXPECT_EQ(shown(w, 2), (Values{"After breeding", "Month", ""}));
    // One column serves all types: BRD shows its days after breeding, 40, DIP its month, 10, and
    // NEW, without a type, nothing.
    EXPECT_EQ(shown(w, 4), (Values{"40", "10", ""}));
    EXPECT_EQ(shown(w, 5), (Values{"60", "", ""}));  // a month has no maximum
    EXPECT_EQ(w.cellIcon(w.find("?Browse:1"), 1, 4), 1);
    host_.tab(w, "?CurrentTab", 2);
    EXPECT_EQ(shown(w, 0), Values{"NEW"});  // no type chosen yet: type 0
    host_.press(w, "?SelectType");
    Window& types = host_.window("Select a Happenings Type");
    // Row 4 of the picker is type 4, which leaves only DIP on the tab.
    host_.pick(types, "?Browse:1", 4);
    host_.press(types, "?Select");
    EXPECT_EQ(shown(w, 0), Values{"DIP"});
    host_.press(w, "?Close");
}

TEST_F(HappeningsTest, TheFormKeepsOnlyTheFieldsOfItsType) {
    Window& w = start(vlk04::Happenings, "Herd Happenings Files");
    host_.press(w, "?Change");  // BRD, type 3
    Window& form = host_.window("Edit Herd Happenings Files");
    EXPECT_FALSE(host_.enabled(form, "?V13:DAYSAFTERCALVING"));
    EXPECT_FALSE(host_.enabled(form, "?V13:COMPULSORYSEX:2"));
    // Going from type 3 to 2 blanks the 40 days typed for breeding and swaps the enabled group
    // from breeding to calving.
    host_.type(form, "?V13:HAPPENINGSTYPE", "2");
    EXPECT_EQ(host_.screen(form, "?V13:DAYSAFTERBREEDING"), "");
    EXPECT_TRUE(host_.enabled(form, "?V13:DAYSAFTERCALVING"));
    EXPECT_FALSE(host_.enabled(form, "?V13:DAYSAFTERBREEDING"));
    EXPECT_EQ(host_.screen(form, "?CS06:DESCRIPTION"), "After calving");
    host_.type(form, "?V13:HAPPENINGSTYPE", "1");  // the sex is free again
    EXPECT_TRUE(host_.enabled(form, "?V13:COMPULSORYSEX:2"));
    // The look-up ignores case: "red" finds the ailment stored as RED. It also fills the ailment
    // code, so that the change to type 4 below has something to clear.
    host_.type(form, "?V13:AILMENTCODE", "red");
    EXPECT_EQ(host_.screen(form, "?V10:AILMENTDESCRIPTION"), "Redwater");
    host_.type(form, "?V13:HAPPENINGSTYPE", "4");
    for (const char* field : {"?V13:DAYSAFTERBIRTH", "?V13:AILMENTCODE"})
        EXPECT_EQ(host_.screen(form, field), "") << field;
    EXPECT_FALSE(host_.enabled(form, "?V13:ISCOMPULSORY"));
    EXPECT_FALSE(host_.enabled(form, "?V13:AILMENTCODE"));
    EXPECT_TRUE(host_.enabled(form, "?V13:MONTHOFYEAR"));
    // 13 is outside 1 to 12 and is blanked at once, which leaves month 0 for the save that
    // follows.
    host_.type(form, "?V13:MONTHOFYEAR", "13");
    EXPECT_EQ(host_.screen(form, "?V13:MONTHOFYEAR"), "");
    host_.press(form, "?OK");  // month 0: not saved, the form stays
    EXPECT_TRUE(host_.isOpen("Edit Herd Happenings Files"));
    host_.type(form, "?V13:MONTHOFYEAR", "6");
    host_.press(form, "?OK");
    host_.press(w, "?Close");
    // Row 0 is BRD, the first one added. Its compulsory mark and sex were both 1, so the zeros
    // show that the clearing was saved and not just displayed.
    EXPECT_EQ(column(file::ZTV13, "V13:HAPPENINGSTYPE").at(0), "4");
    EXPECT_EQ(column(file::ZTV13, "V13:MONTHOFYEAR").at(0), "6");
    EXPECT_EQ(column(file::ZTV13, "V13:ISCOMPULSORY").at(0), "0");
    EXPECT_EQ(column(file::ZTV13, "V13:COMPULSORYSEX").at(0), "0");
}

TEST_F(HappeningsTest, ANewHappeningHasEveryGroupOpenUntilItsTypeIsChosen) {
    Window& w = start(vlk04::Happenings, "Herd Happenings Files");
    host_.press(w, "?Insert");
    Window& form = host_.window("Edit Herd Happenings Files");
    for (const char* field : {"?V13:DAYSAFTERBIRTH", "?V13:DAYSAFTERCALVING", "?V13:DAYSAFTERBREEDING",
                              "?V13:MONTHOFYEAR"})
        EXPECT_TRUE(host_.enabled(form, field)) << field;
    host_.type(form, "?V13:HAPPENINGSCODE", "VAC");
    host_.type(form, "?V13:HAPPENINGSTYPE", "3");
    // Nobody typed the sex: choosing type 3 sets it to 1.
    EXPECT_EQ(host_.screen(form, "?V13:COMPULSORYSEX"), "1");
    host_.press(form, "?OK");
    host_.press(w, "?Close");
    EXPECT_EQ(column(file::ZTV13, "V13:HAPPENINGSCODE").back(), "VAC");
}

TEST_F(HappeningsTest, ATypedCodeNotOnFileOpensItsPicker) {
    Window& w = start(vlk04::Happenings, "Herd Happenings Files");
    host_.press(w, "?Change");  // BRD, type 3, compulsory
    Window& form = host_.window("Edit Herd Happenings Files");
    struct Case {
        const char *field, *typed, *picker, *description;
        int chosen;  // the picker's row chosen, 0: cancelled
        const char *kept, *shown, *focus;
    } cases[] = {
        {"?V13:HAPPENINGSTYPE", "7", "Select a Happenings Type", "?CS06:DESCRIPTION", 0, "7", "", nullptr},
        {"?V13:HAPPENINGSTYPE", "9", "Select a Happenings Type", "?CS06:DESCRIPTION", 1, "1", "After birth",
         "?V13:DAYSAFTERBIRTH"},
        {"?V13:AILMENTCODE", "XX", "Ailments File", "?V10:AILMENTDESCRIPTION", 0, "XX", "", nullptr},
        {"?V13:AILMENTCODE", "YY", "Ailments File", "?V10:AILMENTDESCRIPTION", 1, "RED", "Redwater",
         "?V13:COMPULSORYSEX"},
    };
    // The cases share one form and their order matters. The second leaves the happening at type 1,
    // where the ailment code can be typed; type 4 would have disabled that field.
    for (const Case& c : cases) {
        host_.type(form, c.field, c.typed);
        Window& picker = host_.top();
        // Stops the test when no picker opened, since the presses below would otherwise go to the
        // form itself.
        ASSERT_EQ(picker.title(), c.picker) << c.typed;
        if (c.chosen) {
            host_.pick(picker, "?Browse:1", c.chosen);
            host_.press(picker, "?Select");
        } else {
            host_.press(picker, "?Close");
        }
        EXPECT_EQ(&host_.top(), &form) << c.typed;
        EXPECT_EQ(host_.screen(form, c.field), c.kept) << c.typed;
        EXPECT_EQ(host_.screen(form, c.description), c.shown) << c.typed;
        // After a choice the cursor moves on to the next field to fill, such as the days after
        // birth for type 1. Cancelled cases carry nullptr and leave the focus unchecked.
        if (c.focus) {
            EXPECT_EQ(form.focus(), form.find(c.focus)) << c.typed;
        }
    }
    host_.press(form, "?Cancel");
    host_.press(w, "?Close");
    // The form held type 1 by now, but Cancel drops it and the file keeps BRD's type 3.
    EXPECT_EQ(column(file::ZTV13, "V13:HAPPENINGSTYPE").at(0), "3");
}

}  // namespace
