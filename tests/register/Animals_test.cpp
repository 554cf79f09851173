// The animal list: the twelve orders with their ranges and filters, the head
// counts that follow them, the selections, the class and sex menus, the code
// search, and that nothing is deleted from it.
#include <gtest/gtest.h>

#include "platform/classlib/Procedures.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Picture.h"
#include "register/AnimalList.h"
#include "register/Vlk04.h"
#include "shared/Pickers.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
using classlib::Window;
using codetabletest::CodeTableTest;
using codetabletest::Fields;
using Codes = std::vector<std::string>;

// Birth dates in the test herd are offsets from this day number, and SetUp fixes the clock to it,
// so the ages and the bull calf limit come out the same whenever the tests run.
constexpr long kToday = 80000;

// One row of the test herd. It is filled by position, so the order of the fields matters; the
// defaults describe an animal with status 0, born 1000 days before today, without herd, breed,
// sire, group or name.
struct Animal {
    int number;
    const char* code;
    int sex;
    int cls;
    int status = 0;
    int lactation = 0;
    long born = kToday - 1000;
    const char* herd = "";
    const char* breed = "";
    int sire = 0;
    const char* group = "";
    const char* registration = "";
    const char* bolus = "";
    const char* name = "";
};

// Gives its tests one herd of seven animals, the herd, breed and group codes they refer to, and a
// fixed date. Tests open the list themselves, so they can still change animals or settings first.
class AnimalsTest : public CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        // Shown ages and the split between sires and bull calves depend on today, so the date is
        // fixed before a window is opened.
        rt::fixNow(kToday);
        // The sort setting is shared by the whole program; it is reset here and in TearDown so
        // that a test which turns it on cannot reorder the lists of the next one.
        shared::SORTBYNUMBER() = 0;
        add(file::ZTH10, {{"H10:HERDCODE", "H1"}});
        add(file::ZTH10, {{"H10:HERDCODE", "H2"}});
        add(file::ZTB10, {{"B10:BREEDCODE", "BRA"}});
        add(file::ZTG10, {{"G10:GROUPCODE", "G1"}});
        // The expected lists and counts below are worked out from these rows, so a changed row
        // affects many tests. Animal 1 (TR10) is the sire of 2, 3 and 4, TR6 has departed (status
        // 9) and RC1 is a recipient of class 100. Sex 1 is female and 2 male. Names, codes and
        // numbers deliberately sort differently.
        const Animal herd[] = {
            {1, "TR10", 2, 2, 0, 0, kToday - 2000, "H1", "BRA", 0, "", "REG1", "", "Bull"},
            {2, "TR2", 1, 1, 1, 2, kToday - 1500, "H1", "BRA", 1, "G1", "REG2", "B2", "Cow"},
            {3, "TR3", 1, 4, 0, 0, kToday - 400, "H2", "", 1, "G1", "", "", "Heifer"},
            {4, "TR4", 2, 5, 0, 0, kToday - 100, "H2", "BRA", 1, "G1", "", "", "Calf"},
            {5, "AB1", 1, 1, 0, 1, kToday - 1200, "H1", "", 0, "", "", "", "Open cow"},
            {6, "TR6", 1, 1, 9, 3, kToday - 3000, "H1", "BRA", 0, "", "REG6", "", "Gone"},
            {7, "RC1", 1, 100, 0, 1, kToday - 2000, "", "", 0, "", "REG7", "", "Recipient"},
        };
        for (const Animal& a : herd) {
            // Classes below 100 get their code split after two characters, TR10 into TR and 10,
            // which lets the list sort by number, and a history code. RC1 gets neither, and it is
            // missing from the tabs that use the standard filter. The split assumes a prefix of
            // exactly two characters.
            const bool own = a.cls < 100;
            add(file::ZTC10, {{"C10:ANIMALNUMBER", std::to_string(a.number)},
                              {"C10:ANIMALCODE", a.code},
                              {"C10:ANIMALCODETEXT", own ? std::string(a.code).substr(0, 2) : ""},
                              {"C10:ANIMALCODENUMBER", own ? std::string(a.code).substr(2) : "0"},
                              {"C10:HISTORYANIMALCODE", own ? a.code : ""},
                              {"C10:NAME", a.name},
                              {"C10:SEX", std::to_string(a.sex)},
                              {"C10:ANIMALCLASS", std::to_string(a.cls)},
                              {"C10:BREEDINGSTATUS", std::to_string(a.status)},
                              {"C10:LACTATIONNUMBER", std::to_string(a.lactation)},
                              {"C10:DATEOFBIRTH", std::to_string(a.born)},
                              {"C10:HERDCODE", a.herd},
                              {"C10:BREEDCODE", a.breed},
                              {"C10:SIRENUMBER", std::to_string(a.sire)},
                              {"C10:GROUPCODE", a.group},
                              {"C10:REGISTRATIONNUMBER", a.registration},
                              {"C10:BOLUSNUMBER", a.bolus}});
        }
    }
    // The sort setting and the fixed date outlive the fixture, so both are put back before the
    // base class clears up.
    void TearDown() override {
        shared::SORTBYNUMBER() = 0;
        rt::fixNow(std::nullopt);
        CodeTableTest::TearDown();
    }
    Window& open() { return start(vlk04::Animals, "Animals Main File"); }
    Codes codes(Window& w) { return shown(w, 0); }
    // The head counts, once the count that follows a shown page has run.
    std::vector<std::string> counts(Window& w) {
        // The counting runs a moment after the page is shown. Without moving the clock on, the
        // four fields would still hold the numbers of the previous tab.
        host_.advance(std::chrono::milliseconds(20));
        return {host_.screen(w, "?LOC:Cows"), host_.screen(w, "?LOC:Heifers"), host_.screen(w, "?LOC:Sires"),
                host_.screen(w, "?LOC:BullCalves")};
    }
};

// Each animal is given as status, sex, lactation number and date of birth, and the result as cows,
// heifers, sires and bull calves. With today as 1000, a male born on day 635 is 365 days old and
// counts as a sire; born on day 636 he is 364 days old and still a bull calf.
TEST(AnimalListTest, HeadCountsByStatusSexLactationAndAge) {
    struct Case {
        vlk04::HeadCountAnimal animal;
        vlk04::HeadCounts counted;
    } cases[] = {
        {{0, 1, 2, 0}, {1, 0, 0, 0}},           // a cow
        {{1, 1, 0, 0}, {0, 1, 0, 0}},           // a heifer in calf
        {{0, 2, 0, 1000 - 365}, {0, 0, 1, 0}},  // a bull 365 days old
        {{0, 2, 0, 1000 - 364}, {0, 0, 0, 1}},  // a bull calf 364 days old
        {{9, 1, 3, 0}, {0, 0, 0, 0}},           // departed
        {{10, 2, 0, 0}, {0, 0, 0, 0}},          // status above 9
        {{0, 3, 0, 0}, {0, 0, 0, 0}},           // neither sex
    };
    // The empty last argument makes the result the count of this one animal, so at most one of the
    // four numbers is 1.
    for (const Case& c : cases) EXPECT_EQ(vlk04::countHeads(c.animal, 1000, {}), c.counted);
}

// Both languages must keep their items in the same order, because the choice is read from the
// item's position and not from its text.
TEST(AnimalListTest, MenusInBothLanguagesAndWhatTheirItemsChoose) {
    EXPECT_EQ(
        vlk04::femalesMenu(1),
        "&Breeding cows|-|&Heifers|-|&Historical heifers|-|Hi&storical cows|-|A&ll Females|-|&Recipient "
        "Animals|-|&Non herd animals");
    EXPECT_EQ(
        vlk04::femalesMenu(2),
        "&Koeie|-|&Verse|-|&Histories verse|-|Hi&storiese koeie|-|&Alle Vroulik|-|&Ontvanger diere|-|&Nie "
        "kudde diere");
    EXPECT_EQ(vlk04::malesMenu(1),
              "&Breeding bulls|-|Bull &calves|-|&Oxen|-|&Historical bull calves|-|Hi&storical Breeding "
              "bulls|-|A&ll "
              "bulls");
    EXPECT_EQ(
        vlk04::malesMenu(2),
        "&Teelbulle|-|&Bulkalwers|-|&Osse|-|&Histories bulkalwers|-|Hi&storiese teelbulle|-|A&lle bulle");
    // Class numbers by item position, separators not counted: the third item of the females menu
    // gives 1000 although two separators stand before it. The negative values stand for a whole
    // sex, -1 for females and -2 for males, instead of one class.
    const int females[] = {1, 4, 1000, 1001, -1, 100, 101};
    const int males[] = {2, 5, 3, 1010, 1011, -2};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(vlk04::popupChoice("Females", i + 1), females[i]);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(vlk04::popupChoice("Males", i + 1), males[i]);
    // Position 0 means the menu was closed without a choice; it gives 0, which no item uses.
    EXPECT_EQ(vlk04::popupChoice("Females", 0), 0);
}

// The flag of the other menu chooses between the six items of a cow and the three of a bull. The
// same window therefore has different positions: general is item 6 in the long menu and item 3 in
// the short one.
TEST(AnimalListTest, PerformanceAndOtherMenusWithTheirMissingItemsGreyed) {
    EXPECT_EQ(
        vlk04::performanceMenu(1),
        "&Performance|Inter&gis Breedvalues|&BreedPlan Group Breedvalues|Bree&dPlan Interim Breedvalues");
    EXPECT_EQ(vlk04::performanceMenu(2),
              "Prestas&ie|Inter&gis Teelwaardes|&BreedPlan Groep Teelwaardes|Bree&dPlan Interim Teelwaardes");
    EXPECT_EQ(vlk04::otherMenu(1, true), "&Calvings|C&ycles|-|&Veterinary|-|&Progeny|-|&Photos|-|Ge&neral");
    EXPECT_EQ(vlk04::otherMenu(2, true),
              "Kal&wings|Sikl&usse|-|&Veeartseny|-|&Nageslag|-|&Fotos|-|Al&gemeen");
    EXPECT_EQ(vlk04::otherMenu(1, false), "&Veterinary|-|&Photos|-|Ge&neral");
    EXPECT_EQ(vlk04::otherMenu(2, false), "&Veeartseny|-|&Fotos|-|Al&gemeen");
    // The flags are matched to the items in order and a tilde in front greys an item. In the
    // second case the flags false, true, false belong to A, B and C, since the two separators use
    // up no flag.
    struct Case {
        const char* menu;
        std::vector<bool> enabled;
        const char* shown;
    } cases[] = {
        {"&A|&B", {true, true}, "&A|&B"},
        {"&A|-|&B|-|&C", {false, true, false}, "~&A|-|&B|-|~&C"},  // separators not counted
        {"&A|&B", {true}, "&A|&B"},                                // unlisted items stay
        {"~&A|&B", {false, false}, "~&A|~&B"},                     // never twice
    };
    for (const Case& c : cases) EXPECT_EQ(vlk04::disableItems(c.menu, c.enabled), c.shown) << c.menu;
}

// Tab 1 sorts codes as text, so TR10 comes before TR2, while tab 12 sorts their numbers. TR6 is
// listed but never counted because its status is 9. On tab 8 the recipient is listed as well, and
// with a lactation number of 1 it counts as the second cow beside TR2.
TEST_F(AnimalsTest, EachTabListsItsAnimalsInItsOrderAndCountsThem) {
    Window& w = open();
    struct Case {
        int tab;
        Codes listed;
        std::vector<std::string> counted;  // cows, heifers, sires, bull calves
    } cases[] = {
        {1, {"AB1", "TR10", "TR2", "TR3", "TR4", "TR6"}, {"2", "1", "1", "1"}},
        {2, {"TR10", "TR4", "TR2", "TR6", "TR3", "AB1"}, {"2", "1", "1", "1"}},  // by name
        {8, {"TR10", "TR2", "TR6", "RC1"}, {"2", "0", "1", "0"}},  // registration numbers, no filter
        {9, {"TR2"}, {"1", "0", "0", "0"}},
        {12, {"AB1", "TR2", "TR3", "TR4", "TR6", "TR10"}, {"2", "1", "1", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        host_.tab(w, "?CurrentTab", c.tab);
        EXPECT_EQ(codes(w), c.listed);
        EXPECT_EQ(counts(w), c.counted);
    }
    // The page is shown before the animals are counted.
    host_.tab(w, "?CurrentTab", 4);
    // No herd has been chosen yet, so the herd tab is empty. The cows field still shows the 2 of
    // tab 12 until counts() moves the clock on; calling counts() first would hide this order.
    EXPECT_TRUE(codes(w).empty());
    EXPECT_EQ(host_.screen(w, "?LOC:Cows"), "2");
    EXPECT_EQ(counts(w), (std::vector<std::string>{"0", "0", "0", "0"}));
    host_.press(w, "?Close");
}

// Departed animals have no history code: in the orders that hold them they
// lie between the listed animals (by name) or before them (after a range's
// value), and every tab leaves them out without changing its order.
TEST_F(AnimalsTest, DepartedAnimalsAmongTheListedOnesAreLeftOut) {
    // The names are chosen to fall at awkward places in the name order: A before the first animal,
    // Bull B between Bull and Calf, and Cow A between Cow and Gone. They share the sire, birth
    // group and herds of listed animals, so they fall inside those ranges too.
    const struct {
        int number;
        const char* code;
        const char* name;
        const char* herd;
    } departed[] = {{8, "OLD8", "A", "H1"}, {9, "OLD9", "Bull B", "H1"}, {10, "OLD10", "Cow A", "H2"}};
    for (const auto& d : departed)
        add(file::ZTC10, {{"C10:ANIMALNUMBER", std::to_string(d.number)},
                          {"C10:ANIMALCODE", d.code},
                          {"C10:NAME", d.name},
                          {"C10:SEX", "1"},
                          {"C10:ANIMALCLASS", "1001"},
                          {"C10:BREEDINGSTATUS", "9"},
                          {"C10:HERDCODE", d.herd},
                          {"C10:BREEDCODE", "BRA"},
                          {"C10:SIRENUMBER", "1"},
                          {"C10:GROUPCODE", "G1"}});
    Window& w = open();
    // Must come before the change of tab, since the sire and birth group tabs take their range
    // from the highlighted animal.
    host_.pick(w, "?Browse:1", 4);  // TR3: sire 1, birth group G1
    const struct Case {
        int tab;
        Codes listed;
    } cases[] = {
        {3, {"TR2", "TR3", "TR4"}},                        // sire 1
        {6, {"TR2", "TR3", "TR4"}},                        // birth group G1
        {2, {"TR10", "TR4", "TR2", "TR6", "TR3", "AB1"}},  // by name
        {7, {"AB1", "TR10", "TR2", "TR3", "TR4", "TR6"}},  // no breeding group
        {1, {"AB1", "TR10", "TR2", "TR3", "TR4", "TR6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        host_.tab(w, "?CurrentTab", c.tab);
        EXPECT_EQ(codes(w), c.listed);
    }
    host_.tab(w, "?CurrentTab", 4);
    // The herd tab has no range until one is picked. H1 also holds OLD8 and OLD9, which must not
    // appear among its four listed animals.
    host_.press(w, "?SelectHerd");
    Window& herds = host_.window("Herd Files");
    host_.pick(herds, "?Browse:1", 1);  // H1
    host_.press(herds, "?Select");
    EXPECT_EQ(codes(w), (Codes{"AB1", "TR10", "TR2", "TR6"}));
    host_.press(w, "?Close");
}

// With the setting on, the first tab compares the numeric part of the code, so TR2 comes before
// TR10; with it off the same tab lists TR10 first.
TEST_F(AnimalsTest, SortByNumberPutsTwoBeforeTen) {
    shared::SORTBYNUMBER() = 1;
    Window& w = open();
    EXPECT_EQ(codes(w), (Codes{"AB1", "TR2", "TR3", "TR4", "TR6", "TR10"}));
    host_.press(w, "?Close");
}

TEST_F(AnimalsTest, TheSireTabOpensOnTheHighlightedAnimalsSire) {
    Window& w = open();
    // Row 4 of the first tab is TR3, whose sire is animal 1. The sire tab then lists the offspring
    // of that sire and not TR3 alone.
    host_.pick(w, "?Browse:1", 4);  // TR3, by sire 1
    host_.tab(w, "?CurrentTab", 3);
    EXPECT_EQ(codes(w), (Codes{"TR2", "TR3", "TR4"}));
    EXPECT_EQ(shown(w, 2), (Codes{"TR10", "TR10", "TR10"}));  // the sire's code, joined
    host_.tab(w, "?CurrentTab", 6);                           // birth group of the highlighted animal
    EXPECT_EQ(codes(w), (Codes{"TR2", "TR3", "TR4"}));
    host_.press(w, "?Close");
}

TEST_F(AnimalsTest, SelectionsReplaceTheFilterOfTheirOrderOnly) {
    Window& w = open();
    host_.tab(w, "?CurrentTab", 2);
    // This selection takes the place of the standard filter instead of narrowing it, which is why
    // RC1 appears. The rows follow the name order: Heifer, Open cow, Recipient.
    host_.press(w, "?Open");
    EXPECT_EQ(codes(w), (Codes{"TR3", "AB1", "RC1"}));  // the name key lists the recipient too
    EXPECT_EQ(counts(w), (std::vector<std::string>{"2", "1", "0", "0"}));
    // Leaving the tab and coming back shows that the selection is kept with its own order and is
    // not lost on a change of tab.
    host_.tab(w, "?CurrentTab", 3);  // the sire tab keeps the standard filter
    host_.tab(w, "?CurrentTab", 2);
    EXPECT_EQ(codes(w), (Codes{"TR3", "AB1", "RC1"}));
    host_.press(w, "?Cic");
    EXPECT_EQ(codes(w), (Codes{"TR2"}));
    // Clear on the registration tab gives it the standard filter: the recipient goes.
    host_.tab(w, "?CurrentTab", 8);
    // Clearing also moves the list to the first tab, so the registration tab has to be chosen
    // again to see its new filter. The selection on the name tab is untouched and still lists TR2
    // alone.
    host_.press(w, "?Clear");
    EXPECT_EQ(w[w.find("?CurrentTab")].selection, 1);
    host_.tab(w, "?CurrentTab", 8);
    EXPECT_EQ(codes(w), (Codes{"TR10", "TR2", "TR6"}));
    host_.tab(w, "?CurrentTab", 2);
    EXPECT_EQ(codes(w), (Codes{"TR2"}));
    host_.press(w, "?Close");
}

TEST_F(AnimalsTest, TheClassAndSexMenusChooseTheClassAndSexTabs) {
    for (int language : {1, 2}) {
        SCOPED_TRACE(language);
        // Set before the window opens; the same item positions are then used for both languages.
        shared::GLO().LANGUAGENO = language;
        Window& w = open();
        // The answer has to be waiting before the button is pressed, because the menu asks for it
        // during the press. Item 6 gives class 100 here, which only RC1 has; in the males menu
        // item 6 gives -2 and lists both the bull and the calf.
        host_.answerPopup(6);  // recipient animals
        host_.press(w, "?Females");
        EXPECT_EQ(codes(w), Codes{"RC1"});
        EXPECT_EQ(host_.asked().back(), "popup: " + vlk04::femalesMenu(language));
        host_.answerPopup(6);  // all bulls
        host_.press(w, "?Males");
        EXPECT_EQ(codes(w), (Codes{"TR10", "TR4"}));
        host_.answerPopup(0);  // nothing chosen: the list stays
        host_.press(w, "?Males");
        EXPECT_EQ(codes(w), (Codes{"TR10", "TR4"}));
        host_.press(w, "?Close");
    }
}

TEST_F(AnimalsTest, CodeSearchFindsTheAnimalOrGoesToTheStart) {
    Window& w = open();
    host_.type(w, "?LOC:AnimalCode", "TR4");
    EXPECT_EQ(host_.row(w, "?Browse:1", host_.selection(w, "?Browse:1")).at(0), "TR4");
    // The first search has moved the highlight to TR4, so finding it on row 1 afterwards proves
    // that an unknown code goes to the start and does not leave the highlight where it was.
    host_.type(w, "?LOC:AnimalCode", "ZZ9");
    EXPECT_EQ(host_.selection(w, "?Browse:1"), 1);
    EXPECT_EQ(host_.row(w, "?Browse:1", 1).at(0), "AB1");
    host_.press(w, "?Close");
}

TEST_F(AnimalsTest, NotesOpenOnTheHighlightedAnimalAndTheListFollows) {
    Window& w = open();
    EXPECT_FALSE(host_.enabled(w, "?HerdGraph"));  // its window is not registered
    host_.pick(w, "?Browse:1", 2);                 // TR10
    host_.press(w, "?Notes");
    Window& notes = host_.window("Notes for");
    EXPECT_EQ(rt::clip(notes.title()), "Notes for TR10");
    host_.press(notes, "?Insert");
    // The date is typed in the first cell, Tab goes on to the text and Enter completes the row.
    // Closing the notes must bring the list back to TR10 with its notes flag already set.
    host_.type(notes, "?EditInPlace", rt::format(80000, "@d17"));
    host_.key(notes, classlib::Key::Tab);
    host_.type(notes, "?EditInPlace", "weaned");
    host_.key(notes, classlib::Key::Enter);
    host_.press(notes, "?Close");
    EXPECT_EQ(host_.row(w, "?Browse:1", 2).at(0), "TR10");
    EXPECT_EQ(rt::clip(host_.row(w, "?Browse:1", 2).at(4)), "1");  // the notes flag
    host_.press(w, "?Close");
}

// Ages are shown as years and months: TR10 was born 2000 days ago, which is 05:05, and TR4 100
// days ago, which is 00:03. The status icon is 3 for a female with status 0, 1 for one in calf, 2
// for a departed animal and 0 for the males.
TEST_F(AnimalsTest, RowsShowTheAgeAndTheIconsOfNotesFatalMarkAndStatus) {
    changeAnimal(2, [](ZTC10Record& c) {
        c.ISNOTES = "1";
        c.FATALMARK = 1;
    });
    Window& w = open();
    const int list = w.find("?Browse:1");
    // AB1 open cow, TR10 bull, TR2 in calf with notes and a fatal mark, TR3
    // open heifer, TR4 bull calf, TR6 departed.
    struct Case {
        const char* code;
        int notes, fatal, status;
        const char* age;
    } cases[] = {
        {"AB1", 0, 0, 3, "03:03"}, {"TR10", 0, 0, 0, "05:05"}, {"TR2", 4, 4, 1, "04:01"},
        {"TR3", 0, 0, 3, "01:01"}, {"TR4", 0, 0, 0, "00:03"},  {"TR6", 0, 0, 2, "08:02"},
    };
    int row = 0;
    for (const Case& c : cases) {
        ++row;
        SCOPED_TRACE(c.code);
        EXPECT_EQ(host_.row(w, "?Browse:1", row).at(0), c.code);
        // Icon columns are counted from 1 but the texts of a row from 0, so the notes are column 5
        // here and at(4) in a row's texts.
        EXPECT_EQ(w.cellIcon(list, row, 5), c.notes);
        EXPECT_EQ(w.cellIcon(list, row, 10), c.fatal);
        EXPECT_EQ(w.cellIcon(list, row, 11), c.status);
        EXPECT_EQ(host_.row(w, "?Browse:1", row).at(16), c.age);
    }
    host_.press(w, "?Close");
}

TEST_F(AnimalsTest, PerformanceAndOtherMenusOpenWhatIsRegisteredOnTheHighlightedAnimal) {
    std::vector<std::string> called;
    classlib::registerProcedure("ViewOneGeneral",
                                [&] { called.push_back("general " + C10().ANIMALCODE.clipped()); });
    classlib::registerProcedure<void(std::uint8_t)>("EditBlup", [&](std::uint8_t byte) {
        called.push_back("blup " + std::to_string(byte) + " " + C10().ANIMALCODE.clipped());
    });
    Window& w = open();
    host_.pick(w, "?Browse:1", 3);  // TR2, a cow
    // General is item 6 for the cow TR2 but item 3 for the bull TR10, and both answers must open
    // the same window.
    host_.answerPopup(6);
    host_.press(w, "?Other");
    EXPECT_EQ(host_.asked().back(),
              "popup: ~&Calvings|C&ycles|-|~&Veterinary|-|~&Progeny|-|~&Photos|-|Ge&neral");
    host_.pick(w, "?Browse:1", 2);  // TR10, a bull
    host_.answerPopup(3);
    host_.press(w, "?Other");
    EXPECT_EQ(host_.asked().back(), "popup: ~&Veterinary|-|~&Photos|-|Ge&neral");
    // The second item opens the breed values window, which receives 2 as its argument.
    host_.answerPopup(2);
    host_.press(w, "?Performance");
    EXPECT_EQ(host_.asked().back(),
              "popup: ~&Performance|Inter&gis Breedvalues|~&BreedPlan Group Breedvalues|~Bree&dPlan Interim "
              "Breedvalues");
    host_.answerPopup(1);  // greyed: nothing opens
    host_.press(w, "?Performance");
    EXPECT_EQ(called, (std::vector<std::string>{"general TR2", "general TR10", "blup 2 TR10"}));
    host_.press(w, "?Close");
    // The registered functions refer to a local variable of this test, so they must be removed
    // before it returns.
    classlib::unregisterProcedure("ViewOneGeneral");
    classlib::unregisterProcedure("EditBlup");
}

TEST_F(AnimalsTest, RangePickersSetTheirTabsRangeAndACancelKeepsIt) {
    // TR3 is made the one member of a breeding group, so tab 7 can later be told apart from its
    // range without a group.
    changeAnimal(3, [](ZTC10Record& c) { c.BREEDINGGROUP = "BG1"; });
    Window& w = open();
    host_.tab(w, "?CurrentTab", 4);
    host_.press(w, "?SelectHerd");
    Window& herds = host_.window("Herd Files");
    host_.pick(herds, "?Browse:1", 2);  // H2
    host_.press(herds, "?Select");
    EXPECT_EQ(codes(w), (Codes{"TR3", "TR4"}));
    EXPECT_EQ(counts(w), (std::vector<std::string>{"0", "1", "0", "1"}));
    host_.press(w, "?SelectHerd");
    // Closing the picker without selecting leaves the range at H2, so TR3 and TR4 stay listed.
    host_.press(host_.window("Herd Files"), "?Close");
    EXPECT_EQ(codes(w), (Codes{"TR3", "TR4"}));

    // Tab 7 follows the breeding-group buffer as its picker leaves it, answered or not.
    host_.tab(w, "?CurrentTab", 7);
    EXPECT_FALSE(host_.enabled(w, "?SelectBreedingGroup"));  // no picker registered
    // Fills the group buffer and then answers as cancelled. The tab must still list TR3, because
    // it follows the buffer and not the answer, unlike the herd tab above.
    classlib::registerProcedure("BreedingGroups", [] {
        G11().BREEDINGGROUP = "BG1";
        classlib::GlobalResponse() = classlib::RequestCancelled;
    });
    host_.pick(w, "?Browse:1", 1);  // any event re-reads what is registered
    host_.press(w, "?SelectBreedingGroup");
    EXPECT_EQ(codes(w), Codes{"TR3"});
    host_.press(w, "?Close");
    // Left registered, it would enable the button that this test expects to find disabled at its
    // start.
    classlib::unregisterProcedure("BreedingGroups");
}

TEST_F(AnimalsTest, PrintHandsTheHighlightedAnimalToTheCardInItsWorkFile) {
    changeAnimal(1, [](ZTC10Record& c) { c.PREFIX = "Vlakte"; });
    // The work file is placed in the test's own folder before the list is opened, so that printing
    // writes there.
    dict::names::W50 = (folder_ / "ZtW50").string();
    Window& w = open();
    EXPECT_FALSE(host_.enabled(w, "?Print"));  // nothing prints cards yet
    host_.press(w, "?Close");

    std::vector<std::vector<std::string>> cards;  // per print: one line per work-file row
    // Takes the place of the card printing and copies the rows of the work file at the moment of
    // the call. One row per print shows that the row of the previous print has been removed.
    classlib::registerProcedure("PrintAnimalCards", [&] {
        std::vector<std::string> rows;
        Access::ZTW50().ClearBuffer();
        Access::ZTW50().SetOrder(-1);
        while (Access::ZTW50().TryNext() == 0) {
            const ZTW50Record& r = W50();
            rows.push_back(r.ANIMALCODE.clipped() + "|" + std::to_string(r.ANIMALNUMBER) + "|" +
                           std::to_string(r.SIRENUMBER) + "|" + r.SIRECODE.clipped() + "|" +
                           r.DESCRIPTION.clipped() + "|" + r.SORTFIELD.clipped() + "|" +
                           std::to_string(r.BREEDINGDATE) + "|" + std::to_string(r.LACTATIONNUMBER));
        }
        cards.push_back(rows);
    });
    shared::SORTBYNUMBER() = 1;  // AB1, TR2, TR3, TR4, TR6, TR10
    Window& again = open();
    // In number order these rows are TR2, AB1 and TR6. AB1 comes straight after an animal with a
    // sire, so sire fields left over from TR2 would show up in its row.
    for (int row : {2, 1, 5}) {
        host_.pick(again, "?Browse:1", row);
        host_.press(again, "?Print");
    }
    host_.press(again, "?Close");
    classlib::unregisterProcedure("PrintAnimalCards");
    // The fields are code, number, sire number, sire code, sire's prefix and name, sort field,
    // breeding date and lactation number. The sort field is the number of the code padded to ten
    // digits, 0000000002 for TR2, and the breeding date field holds 1 for the departed animal and
    // 0 for the other two.
    const std::vector<std::vector<std::string>> expected = {
        {"TR2|2|1|TR10|Vlakte Bull|0000000002|0|2"},
        {"AB1|5|0|||0000000001|0|1"},  // no sire: blank sire fields
        {"TR6|6|0|||0000000006|1|3"},  // departed
    };
    EXPECT_EQ(cards, expected);
}

TEST_F(AnimalsTest, NothingIsDeletedFromTheList) {
    Window& w = open();
    EXPECT_FALSE(host_.enabled(w, "?Delete"));
    // The disabled button is not the only way to delete: the Delete key on the focused list is
    // tried too, and the seven animals must still be in the file.
    host_.focus(w, "?Browse:1");
    host_.key(w, classlib::Key::Delete);
    host_.press(w, "?Close");
    EXPECT_EQ(column(file::ZTC10, "C10:ANIMALCODE").size(), 7u);
}

}  // namespace
