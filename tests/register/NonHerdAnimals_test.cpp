// Non-herd animals: the list of class 101 with its notes tick and sire code,
// Recall by sex, and the form storing a non-herd animal with its checks of
// code, sire and dam and its notes flag.
#include <gtest/gtest.h>

#include "platform/runtime/Date.h"
#include "register/Vlk04.h"
#include "tests/register/RegisterListTest.h"

namespace {

using namespace dict;
using classlib::Window;
using registertest::RegisterListTest;
using Values = std::vector<std::string>;

// Three non-herd animals, one for each sex value 1, 2 and 0, beside a cow of class 1 and a sire
// without a class. The tests work on these through the list and its form, then read the stored
// animal and note records to see what was kept.
class NonHerdAnimalsTest : public RegisterListTest {
  protected:
    void SetUp() override {
        RegisterListTest::SetUp();
        animal(1, "NC1", "101", "1");
        animal(2, "NB2", "101", "2");
        animal(3, "NX3", "101", "0");
        animal(4, "COW4", "1", "1");
        add(file::ZTC10, {{"C10:ANIMALNUMBER", "9"},
                          {"C10:ANIMALCODE", "SIRE9"},
                          {"C10:PREFIX", "Big"},
                          {"C10:NAME", "Boy"},
                          {"C10:SEX", "2"}});
        add(file::ZTC13, {{"C13:ANIMALNUMBER", "1"}, {"C13:NOTEDATE", "80000"}, {"C13:REMARKS", "lame"}});
        for (const char* sex : {"1", "2"}) add(file::ZKS03, {{"CS03:SEX", sex}});
    }
    // The notes flag is a stored field, so it is set here for animal 1 to agree with the one note
    // added above.
    static void animal(int number, const char* code, const char* cls, const char* sex) {
        add(file::ZTC10, {{"C10:ANIMALNUMBER", std::to_string(number)},
                          {"C10:ANIMALCODE", code},
                          {"C10:ANIMALCLASS", cls},
                          {"C10:SEX", sex},
                          {"C10:BREEDINGSTATUS", "9"},
                          {"C10:SIRENUMBER", "9"},
                          {"C10:ISNOTES", number == 1 ? "1" : ""}});
    }
};

TEST_F(NonHerdAnimalsTest, ListsClass101AndRecallsBySex) {
    Window& w = start(vlk04::NonHerdAnimals, "Non Herd Animals");
    // COW4 is class 1 and SIRE9 has no class, so neither is listed.
    EXPECT_EQ(shown(w, 0), (Values{"NB2", "NC1", "NX3"}));
    EXPECT_EQ(shown(w, 6), (Values{"SIRE9", "SIRE9", "SIRE9"}));
    const int list = w.find("?Browse:1");
    // Icon rows count from 1 in code order, which makes NC1 row 2; the tick shares column 6 with
    // the sire code.
    EXPECT_EQ(w.cellIcon(list, 2, 6), 1);  // NC1 has a note
    EXPECT_EQ(w.cellIcon(list, 1, 6), 0);
    struct Case {
        const char *code, *cls, *status;
    } recalls[] = {
        {"NC1", "1", "0"},    // a female becomes a cow
        {"NB2", "2", "0"},    // a male a bull
        {"NX3", "101", "9"},  // neither keeps class and status
    };
    for (const Case& c : recalls) {
        act(w, c.code, "?Recall");
        EXPECT_EQ(animalField(c.code, "C10:ANIMALCLASS"), c.cls) << c.code;
        EXPECT_EQ(animalField(c.code, "C10:BREEDINGSTATUS"), c.status) << c.code;
        // Index 2 is the digit of a two-letter, one-digit code: NC1 gives 1. A longer code in the
        // table would break this check.
        EXPECT_EQ(animalField(c.code, "C10:ANIMALCODENUMBER"), std::string(1, c.code[2])) << c.code;
        EXPECT_EQ(animalField(c.code, "C10:HISTORYANIMALCODE"), c.code) << c.code;
    }
    // NC1 and NB2 left the list with class 101; NX3 kept the class and so its row.
    EXPECT_EQ(shown(w, 0), (Values{"NX3"}));
    host_.press(w, "?Close");
}

TEST_F(NonHerdAnimalsTest, DeleteRemovesTheAnimalWithItsNotes) {
    Window& w = start(vlk04::NonHerdAnimals, "Non Herd Animals");
    host.answer("No");
    act(w, "NC1", "?Delete");
    EXPECT_EQ(shown(w, 0).size(), 3u);
    // Two answers are queued for this one Delete, where the refusal above took a single No.
    host.answer("Yes");
    host.answer("Yes");
    act(w, "NC1", "?Delete");
    EXPECT_EQ(shown(w, 0), (Values{"NB2", "NX3"}));
    host_.press(w, "?Close");
    // The only note on file was NC1's, so an empty file shows that it went with its animal.
    EXPECT_TRUE(column(file::ZTC13, "C13:REMARKS").empty());
}

TEST_F(NonHerdAnimalsTest, TheFormChecksCodesAndStoresANonHerdAnimal) {
    Window& w = start(vlk04::NonHerdAnimals, "Non Herd Animals");
    host_.press(w, "?Insert");
    Window& form = host_.window("Edt Non Herd Animals");
    struct Case {
        const char *field, *typed, *message;
    } refusals[] = {
        {"?C10:ANIMALCODE", "COW4", "That Code has already been used ..."},
        {"?LOC:SIRECODE", "NOBODY", "That Sire MUST be placed on record first ..."},
        {"?C10:DAMCODE", "NOBODY", "That Dam MUST be placed on record first ..."},
    };
    for (const Case& c : refusals) {
        // Earlier messages are cleared so that the count of one covers this entry alone.
        host.clear();
        host_.type(form, c.field, c.typed);
        ASSERT_EQ(host.shown().size(), 1u) << c.field;
        EXPECT_EQ(host.shown().front().box.text, c.message);
        EXPECT_EQ(host.shown().front().box.caption, "Warning!");
        // A refused code is also wiped from its field, so the valid entries below start from
        // blanks.
        EXPECT_EQ(host_.screen(form, c.field), "") << c.field;
    }
    host_.type(form, "?C10:ANIMALCODE", "NEW7");
    host_.type(form, "?LOC:SIRECODE", "SIRE9");
    // The name is joined from the animal's prefix and name, Big and Boy.
    EXPECT_EQ(host_.screen(form, "?LOC:SIRENAME"), "Big Boy");
    host_.type(form, "?C10:DAMCODE", "SIRE9");
    EXPECT_EQ(host_.screen(form, "?C10:DAMNAME"), "Big Boy");
    host_.press(form, "?OK");
    EXPECT_EQ(shown(w, 0), (Values{"NB2", "NC1", "NEW7", "NX3"}));
    host_.press(w, "?Close");
    // Class 101 and status 9 were never typed: the form supplies them for a new animal. The sire
    // is typed as a code but stored as its number, 9.
    EXPECT_EQ(animalField("NEW7", "C10:ANIMALCLASS"), "101");
    EXPECT_EQ(animalField("NEW7", "C10:BREEDINGSTATUS"), "9");
    EXPECT_EQ(animalField("NEW7", "C10:SIRENUMBER"), "9");
}

TEST_F(NonHerdAnimalsTest, TheNotesFlagFollowsTheNotesAndABlankSireGoes) {
    Window& w = start(vlk04::NonHerdAnimals, "Non Herd Animals");
    act(w, "NC1", "?Change");
    Window& form = host_.window("Edt Non Herd Animals");
    EXPECT_EQ(host_.screen(form, "?LOC:SIRECODE"), "SIRE9");
    // The duplicate check must not count the animal being edited, or saving an unchanged code
    // would be refused.
    host_.type(form, "?C10:ANIMALCODE", "NC1");  // its own code: no message
    EXPECT_TRUE(host.shown().empty());
    host_.type(form, "?LOC:SIRECODE", "");
    host_.tab(form, "?CurrentTab", 3);
    EXPECT_EQ(shown(form, 1, "?Browse:3"), (Values{"lame"}));
    host_.press(form, "?Delete:3");
    EXPECT_TRUE(shown(form, 1, "?Browse:3").empty());
    host_.press(form, "?OK");
    // Read while the list is still open: the tick must go as soon as the form is stored, without
    // reopening the window.
    EXPECT_EQ(w.cellIcon(w.find("?Browse:1"), 2, 6), 0);
    host_.press(w, "?Close");
    // Without notes the flag is blank, not 0, the same value the fixture gives animals that have
    // none.
    EXPECT_EQ(animalField("NC1", "C10:ISNOTES"), "");
    // Blanking the sire code stores number 0 in place of 9.
    EXPECT_EQ(animalField("NC1", "C10:SIRENUMBER"), "0");
    EXPECT_EQ(animalField("NC1", "C10:ANIMALCLASS"), "101");
}

TEST_F(NonHerdAnimalsTest, ANewNoteWithoutADateGetsToday) {
    Window& w = start(vlk04::NonHerdAnimals, "Non Herd Animals");
    act(w, "NB2", "?Change");
    Window& form = host_.window("Edt Non Herd Animals");
    EXPECT_FALSE(host_.enabled(form, "?Insert:2"));  // no performance form registered
    host_.tab(form, "?CurrentTab", 3);
    host_.press(form, "?Insert:3");
    // Tab moves past the date cell and leaves it blank, which is the case under test.
    host_.key(form, classlib::Key::Tab);
    host_.type(form, "?EditInPlace", "weaned");
    host_.key(form, classlib::Key::Enter);
    host_.press(form, "?OK");
    host_.press(w, "?Close");
    // The new note comes after NC1's, so it is the last record.
    EXPECT_EQ(column(file::ZTC13, "C13:REMARKS").back(), "weaned");
    EXPECT_EQ(column(file::ZTC13, "C13:NOTEDATE").back(), std::to_string(rt::today()));
    // NB2 started with a blank flag; its first note turns it to 1.
    EXPECT_EQ(animalField("NB2", "C10:ISNOTES"), "1");
}

}  // namespace
