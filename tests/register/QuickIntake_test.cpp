// Quick intake: values carried to the next animal, the birth group from the
// date of birth, the sire and dam look-ups, the birth booked with the animal
// (and not without it), the dam's lactation brought up to date at close.
#include <gtest/gtest.h>

#include "platform/runtime/Picture.h"
#include "register/Vlk04.h"
#include "shared/Globals.h"
#include "tests/register/AnimalFormTest.h"

namespace {

using namespace dict;
using classlib::Window;
using Values = std::vector<std::string>;

constexpr const char* kTitle = "Quick Take On of Animals";

class QuickIntakeTest : public registertest::AnimalFormTest {
  protected:
    void SetUp() override {
        AnimalFormTest::SetUp();
        add(file::ZTC10, {{"C10:ANIMALNUMBER", "3"},
                          {"C10:ANIMALCODE", "HF3"},
                          {"C10:SEX", "1"},
                          {"C10:ANIMALCLASS", "4"},
                          {"C10:DATEOFBIRTH", "70000"}});
        add(file::ZTC10, {{"C10:ANIMALNUMBER", "4"},
                          {"C10:ANIMALCODE", "DAM4"},
                          {"C10:SEX", "1"},
                          {"C10:ANIMALCLASS", "1"},
                          {"C10:LACTATIONNUMBER", "5"}});
        // DAM1 calved before the births below and once after them.
        add(file::ZTC15, {{"C15:CALVINGNUMBER", "7"},
                          {"C15:ANIMALNUMBER", "1"},
                          {"C15:LACTNUMBER", "1"},
                          {"C15:CALVINGDATE", "75000"}});
        add(file::ZTC15, {{"C15:CALVINGNUMBER", "8"},
                          {"C15:ANIMALNUMBER", "1"},
                          {"C15:LACTNUMBER", "2"},
                          {"C15:CALVINGDATE", "79000"}});
        add(file::ZTC15, {{"C15:CALVINGNUMBER", "9"},
                          {"C15:ANIMALNUMBER", "1"},
                          {"C15:LACTNUMBER", "3"},
                          {"C15:CALVINGDATE", "81000"}});
        add(file::ZTG10,
            {{"G10:GROUPCODE", "G1"}, {"G10:STARTINGDATE", "79500"}, {"G10:ENDINGDATE", "80500"}});
        add(file::ZTG10,
            {{"G10:GROUPCODE", "G2"}, {"G10:STARTINGDATE", "82000"}, {"G10:ENDINGDATE", "83000"}});
    }
    void TearDown() override {
        shared::GLO().LANGUAGENO = 1;
        AnimalFormTest::TearDown();
    }
    // A day number as the date entries take it.
    static std::string date(const char* day) { return rt::format(std::stol(day), "@d17"); }
    Window& open() { return start(vlk04::QuickIntake, kTitle, classlib::InsertRecord); }
    void enter(Window& w, const char* code, const char* birth, const char* calf = nullptr) {
        host_.type(w, "?C10:ANIMALCODE", code);
        host_.type(w, "?C10:DATEOFBIRTH", date(birth));
        if (calf) host_.type(w, "?LOC:CALFNUMBER", calf);
        host_.press(w, "?OK");
    }
    std::string stored(const char* code, const char* label) {
        Values codes = column(file::ZTC10, "C10:ANIMALCODE"), values = column(file::ZTC10, label);
        for (std::size_t i = 0; i < codes.size(); ++i)
            if (codes[i] == code) return values[i];
        return "(none)";
    }
};

TEST_F(QuickIntakeTest, BirthsAreBookedOnTheDamAndHerLactationFollowsAtClose) {
    Window& w = open();
    EXPECT_FALSE(host_.enabled(w, "?LOC:CALFNUMBER"));
    host_.type(w, "?C10:SEX", "2");
    host_.type(w, "?LOC:SIRECODE", "BUL2");
    EXPECT_EQ(host_.screen(w, "?LOC:SIRENAME"), "Bull");
    host_.type(w, "?C10:DAMCODE", "DAM1");
    EXPECT_EQ(host_.screen(w, "?C10:DAMNAME"), "Vlakte Bella");
    EXPECT_TRUE(host_.enabled(w, "?LOC:CALFNUMBER"));
    enter(w, "TR10", "80000", "3");
    EXPECT_EQ(w.title(), std::string(kTitle) + " [ Esc / Cancel when finished ]");

    // The next animal carries the values of the one before.
    EXPECT_EQ(host_.screen(w, "?C10:ANIMALCODE"), "");
    EXPECT_EQ(host_.screen(w, "?C10:SEX"), "2");
    EXPECT_EQ(host_.screen(w, "?LOC:SIRECODE"), "BUL2");
    EXPECT_EQ(host_.screen(w, "?C10:DAMCODE"), "DAM1");
    EXPECT_EQ(host_.screen(w, "?LOC:CALFNUMBER"), "0");
    enter(w, "TR11", "79600", "2");
    host_.press(w, "?Cancel");
    EXPECT_EQ(response, classlib::RequestCancelled);

    EXPECT_EQ(stored("TR10", "C10:GROUPCODE"), "G1");
    EXPECT_EQ(stored("TR10", "C10:ANIMALCODETEXT"), "TR");
    EXPECT_EQ(stored("TR10", "C10:ANIMALCODENUMBER"), "10");
    EXPECT_EQ(stored("TR10", "C10:SIRENUMBER"), "2");
    EXPECT_EQ(stored("TR10", "C10:MATERNALSIRECODE"), "BUL2");  // the dam's sire
    EXPECT_EQ(stored("TR10", "C10:MATERNALDAMCODE"), "GRAN");
    // Numbered by the calving file; periods from the latest calving not after the birth.
    EXPECT_EQ(column(file::ZTC15, "C15:CALVINGNUMBER"), (Values{"7", "8", "9", "10", "11"}));
    EXPECT_EQ(column(file::ZTC15, "C15:LACTNUMBER"), (Values{"1", "2", "3", "3", "2"}));
    EXPECT_EQ(column(file::ZTC15, "C15:INTERCALVINGPERIOD"), (Values{"0", "0", "0", "1000", "600"}));
    EXPECT_EQ(column(file::ZTC15, "C15:SIRENUMBER"), (Values{"0", "0", "0", "2", "2"}));
    EXPECT_EQ(column(file::ZTC15, "C15:BIRTHSTATUS"), (Values{"", "", "", "1", "1"}));
    EXPECT_EQ(column(file::ZTC16, "C16:CALFCODE"), (Values{"TR10", "TR11"}));
    EXPECT_EQ(column(file::ZTC16, "C16:CALVINGNUMBER"), (Values{"10", "11"}));
    // Calf 3 then calf 2: the dam takes 3 and its date.
    EXPECT_EQ(stored("DAM1", "C10:LACTATIONNUMBER"), "3");
    EXPECT_EQ(stored("DAM1", "C10:LASTCALVINGDATE"), "80000");
}

TEST_F(QuickIntakeTest, PeriodsOfFirstCalvesAndOfDamsWithoutCalvings) {
    struct Case {
        const char *dam, *calf, *period;
    } cases[] = {
        {"DAM1", "1", "0"},  // calf 1: no period
        {"DAM4", "2", "0"},  // no recorded calving: none (not the dam's age)
    };
    Window& w = open();
    int n = 20;
    for (const Case& c : cases) {
        host_.type(w, "?C10:DAMCODE", c.dam);
        enter(w, ("TR" + std::to_string(n++)).c_str(), "80000", c.calf);
    }
    host_.press(w, "?Cancel");
    const Values periods = column(file::ZTC15, "C15:INTERCALVINGPERIOD");
    ASSERT_EQ(periods.size(), 5u);
    EXPECT_EQ(periods[3], cases[0].period);
    EXPECT_EQ(periods[4], cases[1].period);
    EXPECT_EQ(stored("DAM4", "C10:LACTATIONNUMBER"), "5");  // already higher: left alone
}

TEST_F(QuickIntakeTest, ARefusedAnimalOrAnUnknownDamBooksNothing) {
    Window& w = open();
    host_.type(w, "?C10:DAMCODE", "DAM1");
    host.answer("OK");  // the duplicate code
    enter(w, "BUL2", "80000", "3");
    EXPECT_EQ(column(file::ZTC15, "C15:CALVINGNUMBER").size(), 3u);
    EXPECT_TRUE(column(file::ZTC16, "C16:CALFCODE").empty());

    // A typed dam code that names no animal: her calf number is refused.
    shared::GLO().LANGUAGENO = 2;
    host_.type(w, "?C10:DAMCODE", "NOBODY");
    EXPECT_TRUE(host_.enabled(w, "?LOC:CALFNUMBER"));  // enabled once a dam was taken
    enter(w, "TR30", "80000", "1");
    EXPECT_EQ(host.shown().back().box.text, "Die Moer MOET eers op rekord geplaas word ...");
    EXPECT_EQ(stored("TR30", "C10:ANIMALCODE"), "(none)");
    EXPECT_EQ(column(file::ZTC15, "C15:CALVINGNUMBER").size(), 3u);
    // Without a calf number the animal goes in alone; the hint is Afrikaans.
    host_.type(w, "?LOC:CALFNUMBER", "0");
    host_.press(w, "?OK");
    EXPECT_EQ(stored("TR30", "C10:ANIMALCODE"), "TR30");
    EXPECT_EQ(w.title(), std::string(kTitle) + " [ Esc / Kanslr wanneer klaar ]");
    host_.press(w, "?Cancel");
    EXPECT_EQ(stored("DAM1", "C10:LACTATIONNUMBER"), "2");
}

TEST_F(QuickIntakeTest, BirthGroupsAndSireLookups) {
    struct Case {
        const char *birth, *typedGroup, *group;
    } cases[] = {
        {"80000", "", "G1"},   {"79500", "", "G1"}, {"80500", "", "G1"}, {"81000", "", ""},  // between groups
        {"79499", "", ""},      // before the first group starts
        {"80000", "G2", "G2"},  // a group typed first is kept
    };
    Window& w = open();
    for (const Case& c : cases) {
        host_.type(w, "?C10:GROUPCODE", c.typedGroup);
        host_.type(w, "?C10:DATEOFBIRTH", date(c.birth));
        EXPECT_EQ(host_.screen(w, "?C10:GROUPCODE"), c.group) << c.birth;
        host_.type(w, "?C10:GROUPCODE", "");
    }
    // A typed code that is no breeding bull opens the sire picker; a cancel clears the sire.
    host_.type(w, "?LOC:SIRECODE", "BUL2");
    host_.type(w, "?LOC:SIRECODE", "DAM1");
    Window& picker = host_.window("Select a Sire");
    host_.press(picker, "?Close");
    EXPECT_EQ(host_.screen(w, "?LOC:SIRECODE"), "");
    EXPECT_EQ(host_.screen(w, "?LOC:SIRENAME"), "");
    enter(w, "TR40", "80000");
    EXPECT_EQ(stored("TR40", "C10:SIRENUMBER"), "0");
    // A heifer is not found by typing her code as dam.
    host_.type(w, "?C10:DAMCODE", "HF3");
    EXPECT_EQ(host_.screen(w, "?C10:DAMNAME"), "");
    host_.press(w, "?Cancel");
}

}  // namespace
