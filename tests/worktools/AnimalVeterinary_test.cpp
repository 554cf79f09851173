// Veterinary treatments: the hub's animal tabs, its filters and cost total,
// the form's pre-fill, calving number and cost, Cancel leaving nothing; the
// group treatment for each choice of animals, with animals born on the date
// and departed ones left out, the tags cleared, and a failed run undone.
#include <gtest/gtest.h>

#include "platform/runtime/Picture.h"
#include "shared/Globals.h"
#include "tests/worktools/WorkToolsTest.h"
#include "worktools/Vlk06.h"

namespace {

using namespace dict;
using classlib::Window;

// Fixture with the codes the treatments refer to: two treatments, one ailment and one class. Its
// helpers write rows straight to the files, so a cost set here is stored as given and not worked
// out by the form.
class VeterinaryTest : public worktoolstest::WorkToolsTest {
  protected:
    void SetUp() override {
        WorkToolsTest::SetUp();
        add(file::ZTV11, {{"V11:TREATMENTCODE", "PEN"}, {"V11:TREATMENTDESCRIPTION", "Penicillin"},
                          {"V11:UNITCOST", "2.5"}});
        // FRE carries no unit cost, unlike PEN at 2.5, so the tests can tell a calculated cost
        // from a typed one.
        add(file::ZTV11, {{"V11:TREATMENTCODE", "FRE"}, {"V11:TREATMENTDESCRIPTION", "Free"}});
        add(file::ZTV10, {{"V10:AILMENTCODE", "RED"}, {"V10:AILMENTDESCRIPTION", "Redwater"}});
        add(file::ZTV15, {{"V15:CLASSCODE", "A"}, {"V15:DESCRIPTION", "Class A"}});
    }
    // The remark is built from the date, so a test can tell which row a form copied: the row of
    // 80010 reads "on 80010".
    static void treatment(std::uint32_t animal, std::uint16_t lactation, std::int32_t date, const char* code,
                          const char* cost, const char* classCode = "") {
        add(file::ZTV20, {{"V20:ANIMALNUMBER", std::to_string(animal)},
                          {"V20:LACTATIONNUMBER", std::to_string(lactation)},
                          {"V20:VETERINARYDATE", std::to_string(date)},
                          {"V20:TREATMENTCODE", code},
                          {"V20:AILMENTCODE", "RED"},
                          {"V20:COST", cost},
                          {"V20:CLASSCODE", classCode},
                          {"V20:REMARKS", std::string("on ") + std::to_string(date)}});
    }
    // Turns day numbers into text through the picture the tests also use when typing dates, so no
    // formatted date has to be spelled out.
    static std::vector<std::string> dates(std::initializer_list<std::int32_t> days) {
        std::vector<std::string> out;
        for (std::int32_t day : days) out.push_back(rt::format(day, "@d17"));
        return out;
    }
    static void coded(std::uint32_t number, const char* code, std::int32_t born = 0) {
        animal(number, code, born);
        changeAnimal(number, [](ZTC10Record& c) {
            c.HISTORYANIMALCODE = c.ANIMALCODE;
            c.NAME = c.ANIMALCODE.clipped() + " name";
        });
    }
};

TEST_F(VeterinaryTest, TheHubFiltersTotalsAndKeepsDepartedAnimalsOffTheNameTab) {
    coded(1, "A1");
    coded(2, "B2");
    // Status 9 is what makes B2 departed: it still shows on the first animal tab but drops off the
    // name tab further down.
    changeAnimal(2, [](ZTC10Record& c) { c.BREEDINGSTATUS = 9; });
    changeAnimal(1, [](ZTC10Record& c) { c.LACTATIONNUMBER = 2; });
    // The costs are picked so that each filter gives its own total: all three make 15.75, class A
    // makes 10 + 1.5 = 11.50, class A in lactation 2 makes 1.50, and lactation 1 alone makes
    // 10.00.
    treatment(1, 1, 80000, "PEN", "10", "A");
    treatment(1, 2, 80400, "FRE", "4.25");
    treatment(1, 2, 80500, "PEN", "1.5", "A");
    // Takes the place of the class list. A choice is handed over by leaving the chosen row in the
    // V15 buffer, and the result is true when the fetch returns 0.
    registerPicker("VeterinaryClasses", [] {
        Access::ZTV15().ClearBuffer();
        V15().CLASSCODE = "A";
        return Access::ZTV15().TryFetch(0) == 0;
    });
    Window& w = start(vlk06::AnimalVeterinary, "Animal Veterinary");
    EXPECT_EQ(shown(w, 0, "?LIST"), (std::vector<std::string>{"A1", "B2"}));
    EXPECT_EQ(shown(w, 1, "?LIST:2"), dates({80000, 80400, 80500}));
    EXPECT_EQ(host_.screen(w, "?LOC:COSTS"), "15.75");
    EXPECT_EQ(host_.screen(w, "?LOC:LACTATIONNUMBER"), "2");

    struct Case {
        const char* pressed;
        std::vector<std::string> dates;
        const char* costs;
    } onLifetime[] = {
        {"?SELECTCLASS", dates({80000, 80500}), "11.50"},  // the picker's choice applies over the lifetime
        {"?CLASSLACTATION", dates({80500}), "1.50"},
        {"?CLEARFILTERS", dates({80000, 80400, 80500}), "15.75"},
    };
    // The buttons are pressed on one window in this order, so a case starts from the filter the
    // case before it left. CLEARFILTERS comes last to show the full list and total coming back.
    for (const Case& c : onLifetime) {
        SCOPED_TRACE(c.pressed);
        host_.press(w, c.pressed);
        EXPECT_EQ(shown(w, 1, "?LIST:2"), c.dates);
        EXPECT_EQ(host_.screen(w, "?LOC:COSTS"), c.costs);
    }
    // One calving: the spin box re-filters list and total at once.
    host_.tab(w, "?CURRENTTAB", 2);
    // The class filter was cleared above, so both lactation 2 rows show here, the one without a
    // class included.
    EXPECT_EQ(shown(w, 1, "?LIST:2"), dates({80400, 80500}));
    host_.type(w, "?LOC:LACTATIONNUMBER", "1");
    EXPECT_EQ(shown(w, 1, "?LIST:2"), dates({80000}));
    EXPECT_EQ(host_.screen(w, "?LOC:COSTS"), "10.00");

    host_.tab(w, "?SHEET1", 2);  // by name: the departed animal left out
    EXPECT_EQ(shown(w, 0, "?LIST"), std::vector<std::string>{"A1"});
    host_.pick(w, "?LIST", 1);
    // Back to the lifetime tab, where the first row is the treatment of 80000, the one the delete
    // below must remove.
    host_.tab(w, "?CURRENTTAB", 1);
    host_.pick(w, "?LIST:2", 1);
    // Both answers are queued before the press, because the delete asks its two questions while
    // the press is still running.
    host.answer("Yes");
    host.answer("Yes");
    host_.press(w, "?DELETE");
    EXPECT_EQ(column(file::ZTV20, "V20:VETERINARYDATE"), (std::vector<std::string>{"80400", "80500"}));
    host_.press(w, "?CLOSE");
}

TEST_F(VeterinaryTest, TheFormCopiesTheHighlightedTreatmentAndCancelLeavesNothing) {
    coded(1, "A1");
    changeAnimal(1, [](ZTC10Record& c) { c.LACTATIONNUMBER = 2; });
    calving(5, 1, 1, 80000);
    calving(6, 1, 2, 80400);
    treatment(1, 1, 80010, "PEN", "10", "A");
    // Today is fixed after the second calving (80400), so the new form must show lactation 2 and
    // day 81000, while the treatment it copies has lactation 1 and day 80010.
    rt::fixNow(81000);
    Window& w = start(vlk06::AnimalVeterinary, "Animal Veterinary");
    host_.press(w, "?INSERT");
    Window& form = host_.window("Edit Animal Veterinary for");
    EXPECT_EQ(form.title(), "Edit Animal Veterinary for (A1)");
    EXPECT_EQ(host_.screen(form, "?V20:TREATMENTCODE"), "PEN");
    EXPECT_EQ(host_.screen(form, "?V11:TREATMENTDESCRIPTION"), "Penicillin");
    EXPECT_EQ(host_.screen(form, "?V20:REMARKS"), "on 80010");
    EXPECT_EQ(host_.screen(form, "?V20:LACTATIONNUMBER"), "2");
    EXPECT_EQ(host_.screen(form, "?V20:VETERINARYDATE"), rt::format(81000, "@d17"));
    host_.press(form, "?CANCEL");
    EXPECT_EQ(column(file::ZTV20, "V20:VETERINARYDATE"), std::vector<std::string>{"80010"});

    // The calving a date falls in; the cost from the unit cost, or as typed.
    struct Case {
        // The dates sit on the edges of the calvings at 80000 and 80400: the day before the first
        // gives 0, and a calving day itself already counts to the new lactation.
        std::int32_t date;
        const char* treatment;
        const char* quantity;
        const char* typedCost;
        const char* lactation;
        // PEN costs quantity x 2.5, so 4 gives 10 and 2 gives 5 whatever was typed; FRE has no
        // unit cost and keeps the typed 7.5.
        const char* cost;
    } cases[] = {
        {79999, "PEN", "4", "1", "0", "10"},
        {80000, "FRE", "4", "7.5", "1", "7.5"},
        {80400, "PEN", "2", "0", "2", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        host_.press(w, "?INSERT");
        Window& f = host_.window("Edit Animal Veterinary for");
        host_.type(f, "?V20:VETERINARYDATE", rt::format(c.date, "@d17"));
        // Read before anything else is typed, so the lactation must follow from the date alone.
        EXPECT_EQ(host_.screen(f, "?V20:LACTATIONNUMBER"), c.lactation);
        host_.type(f, "?V20:TREATMENTCODE", c.treatment);
        // Typed ahead of the quantity, so in the first case there is a 1 for the calculated 10 to
        // replace.
        host_.type(f, "?V20:COST", c.typedCost);
        host_.type(f, "?V20:QTY", c.quantity);
        host_.press(f, "?OK");
    }
    // The first value belongs to the row written before the form was opened; the three cases
    // follow in the order they were saved, not by date.
    EXPECT_EQ(column(file::ZTV20, "V20:LACTATIONNUMBER"), (std::vector<std::string>{"1", "0", "1", "2"}));
    EXPECT_EQ(column(file::ZTV20, "V20:COST"), (std::vector<std::string>{"10", "10", "7.5", "5"}));
    host_.press(w, "?CLOSE");
}

// Five animals around a treatment on day 80000. A1, D4 and E5 are eligible, B2 is too young and C3
// has departed; D4 has both a group and a paddock, E5 the paddock alone, which separates those two
// choices.
class GroupTreatmentTest : public VeterinaryTest {
  protected:
    void SetUp() override {
        VeterinaryTest::SetUp();
        coded(1, "A1", 70000);
        coded(2, "B2", 80000);  // born on the treatment date
        coded(3, "C3", 70000);
        changeAnimal(3, [](ZTC10Record& c) { c.BREEDINGSTATUS = 9; });
        coded(4, "D4", 70000);
        changeAnimal(4, [](ZTC10Record& c) {
            c.GROUPCODE = "G1";
            c.PADDOCKCODE = "P1";
        });
        coded(5, "E5", 70000);
        changeAnimal(5, [](ZTC10Record& c) { c.PADDOCKCODE = "P1"; });
        calving(7, 1, 1, 75000);
        // Calved on the treatment day itself, so A1 is expected in lactation 2, not 1 or 3.
        calving(8, 1, 2, 80000);
        calving(9, 1, 3, 80001);  // the day after the treatments: not theirs
        add(file::ZTG10, {{"G10:GROUPCODE", "G1"}});
        add(file::ZTP60, {{"P60:PADDOCKCODE", "P1"}});
    }
    // The group form with the treatment typed and `choose` picking the animals.
    Window& form() {
        // The window comes back still open, with no choice of animals made: the caller presses a
        // radio button and then OK or Cancel.
        Window& w = start(vlk06::EditGroupVeterinary, "Edit Animal Veterinary for a Group", 0,
                          [] { fetchAnimal(1); });
        host_.type(w, "?LOC:DATE", rt::format(80000, "@d17"));
        host_.type(w, "?LOC:TREATMENTCODE", "PEN");
        host_.type(w, "?LOC:QTY", "2");
        return w;
    }
    // Gives one entry per treatment row, so an animal treated twice would appear twice.
    static std::vector<std::string> treated() { return column(file::ZTV20, "V20:ANIMALNUMBER"); }
};

TEST_F(GroupTreatmentTest, EachChoiceTreatsItsEligibleAnimals) {
    struct Case {
        const char* name;
        const char* radio;
        std::vector<std::pair<const char*, const char*>> typed;
        // The expected animals in the order their rows are written. The range B2 to D4 also spans
        // C3, yet leaves just 4, since B2 was born on the day and C3 has departed.
        std::vector<std::string> animals;
    } cases[] = {
        {"whole herd", "?LOC:WHICHTYPE:1", {}, {"1", "4", "5"}},
        {"range", "?LOC:WHICHTYPE:2", {{"?LOC:STARTANIMAL", "B2"}, {"?LOC:ENDINGANIMAL", "D4"}}, {"4"}},
        {"range with no end", "?LOC:WHICHTYPE:2", {{"?LOC:STARTANIMAL", "A1"}}, {}},
        {"group wins over paddock", "?LOC:WHICHTYPE:3", {{"?LOC:GROUPCODE", "G1"}, {"?LOC:PADDOCK", "P1"}}, {"4"}},
        {"paddock", "?LOC:WHICHTYPE:3", {{"?LOC:PADDOCK", "P1"}}, {"5", "4"}},  // in birth-group order
        {"nothing chosen", nullptr, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share one database, so the treatments of the case before are removed first;
        // otherwise they would be counted again.
        Access::ZTV20().Open();
        emptyFile(Access::ZTV20());
        Access::ZTV20().Close();
        Window& w = form();
        if (c.radio) host_.press(w, c.radio);
        for (const auto& [equate, text] : c.typed) host_.type(w, equate, text);
        host_.press(w, "?OK");
        // The window closes on OK even when the choice yields no animals.
        EXPECT_FALSE(host_.isOpen("Edit Animal Veterinary for a Group"));
        EXPECT_EQ(treated(), c.animals);
    }
    // A cow gets the calving she was in on the day; the cost is quantity x unit cost.
    Access::ZTV20().Open();
    emptyFile(Access::ZTV20());
    Access::ZTV20().Close();
    Window& w = form();
    host_.press(w, "?LOC:WHICHTYPE:1");
    host_.press(w, "?OK");
    // In the order 1, 4, 5: D4 and E5 have no calvings and get 0. The cost below is 2 x 2.5 = 5
    // for all three.
    EXPECT_EQ(column(file::ZTV20, "V20:LACTATIONNUMBER"), (std::vector<std::string>{"2", "0", "0"}));
    EXPECT_EQ(column(file::ZTV20, "V20:COST"), (std::vector<std::string>{"5", "5", "5"}));
    EXPECT_EQ(column(file::ZTV20, "V20:TREATMENTCODE"), (std::vector<std::string>{"PEN", "PEN", "PEN"}));

    Window& cancelled = form();
    host_.press(cancelled, "?LOC:WHICHTYPE:1");
    host_.press(cancelled, "?CANCEL");
    // The file was not emptied after the last run, so its three rows must still be there and the
    // cancelled form must add none.
    EXPECT_EQ(treated().size(), 3u);
}

TEST_F(GroupTreatmentTest, AFailedRunWritesNothingAndTheWindowStaysOpen) {
    Window& w = form();
    host_.press(w, "?LOC:WHICHTYPE:1");
    // Taken after the form is filled in and before OK, so it is the run itself that meets the held
    // file.
    holdInTransaction(Access::ZTV20());
    host_.press(w, "?OK");
    // An assertion that stops the test, because the next line reads the first message and there
    // must be one.
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_TRUE(texts()[0].starts_with("Transaction Error - ")) << texts()[0];
    EXPECT_TRUE(host_.isOpen("Edit Animal Veterinary for a Group"));
    EXPECT_TRUE(treated().empty());
    releaseHold();
    host_.press(w, "?CANCEL");
    // Checked again once the hold is gone, so that closing the window does not write the failed
    // run after all.
    EXPECT_TRUE(treated().empty());
}

}  // namespace

namespace {

// The tagged animals chosen in the tag list: the eligible ones treated, and
// every tag read cleared, in the one transaction the tag list left free.
TEST_F(GroupTreatmentTest, TheAnimalsTaggedInTheListAreTreatedAndTheirTagsCleared) {
    // The tag is set directly because the list does not offer C3; it shows that a tag is cleared
    // even when its animal is not treated.
    changeAnimal(3, [](ZTC10Record& c) { c.MARKRECORD = "1"; });  // departed: not listed, not treated
    Window& w = form();
    host_.press(w, "?LOC:WHICHTYPE:2");
    host_.press(w, "?SELECTANIMALSBUTTON");
    Window& tags = host_.window("Mark Animals");
    host_.press(tags, "?SelectAll");  // A1, B2 (born on the date), D4, E5
    // E5 is row 4, not 5, because C3 is missing from the list.
    host_.pick(tags, "?Browse:1", 4);
    host_.press(tags, "?ToggleOne");  // E5 off again
    host_.press(tags, "?OK");
    host_.press(w, "?OK");
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(texts().empty()) << texts().front();
    EXPECT_FALSE(host_.isOpen("Edit Animal Veterinary for a Group"));
    // B2 was tagged too but is left out for its birth date; its tag must still be gone below,
    // where all five animals read blank.
    EXPECT_EQ(treated(), (std::vector<std::string>{"1", "4"}));
    EXPECT_EQ(column(file::ZTC10, "C10:MARKRECORD"), (std::vector<std::string>{"", "", "", "", ""}));
}

}  // namespace
