// The veterinary report through its set-up window: tags made by clicks in
// the tag column, Ctrl and Shift clicks, Space and the lists' popup; a tab's
// Tag All; the treatments of the period (both ends in) whose ailment and
// treatment are blank or tagged, with the animal's total of the rounded
// costs; an animal without such treatments prints nothing; the tags belong
// to the window and start empty.
#include <string>

#include "official/Vlk3b.h"
#include "platform/classlib/WindowEvents.h"
#include "tests/official/OfficialTest.h"

namespace {

namespace Click = classlib::Click;
using officialtest::Lines;

class AnimalVeterinaryTest : public officialtest::OfficialTest {
  protected:
    void SetUp() override {
        OfficialTest::SetUp();
        animal(1, "K1", 1, 1);
        animal(2, "K2", 1, 1);
        animal(3, "K3", 1, 9);  // a historical cow
        animal(4, "K4", 1, 1);
        animal(5, "K5", 1, 1);
        animal(6, "M1", 2, 1);
        animal(7, "M2", 2, 1);
        for (const char* code : {"A1", "A2"})
            add(dict::file::ZTV10,
                {{"V10:AILMENTCODE", code}, {"V10:AILMENTDESCRIPTION", std::string("Ailment ") + code}});
        for (const char* code : {"T1", "T2"})
            add(dict::file::ZTV11, {{"V11:TREATMENTCODE", code},
                                    {"V11:TREATMENTDESCRIPTION", std::string("Treatment ") + code}});
        treatment(1, 1, day(0), "A1", "T1", "1.2345", "10.555", "first");
        treatment(1, 1, day(5), "", "", "1", "5", "both blank");
        treatment(1, 2, day(10), "A2", "", "1", "1", "untagged ailment");
        treatment(1, 2, day(11), "", "", "1", "7", "after the period");
        treatment(2, 1, day(20), "", "", "1", "3", "K2 after the period");
    }
    static std::int32_t day(int offset) {
        return static_cast<std::int32_t>(rt::dayNumber(2024, 3, 1)) + offset;
    }
    static void animal(int number, const char* code, int sex, int status) {
        add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", std::to_string(number)},
                                {"C10:ANIMALCODE", code},
                                {"C10:NAME", std::string("NAME ") + code},
                                {"C10:SEX", std::to_string(sex)},
                                {"C10:BREEDINGSTATUS", std::to_string(status)}});
    }
    static void treatment(int animal, int lactation, std::int32_t date, const char* ailment,
                          const char* treatment, const char* quantity, const char* cost,
                          const char* remarks) {
        add(dict::file::ZTV20, {{"V20:ANIMALNUMBER", std::to_string(animal)},
                                {"V20:LACTATIONNUMBER", std::to_string(lactation)},
                                {"V20:VETERINARYDATE", std::to_string(date)},
                                {"V20:AILMENTCODE", ailment},
                                {"V20:TREATMENTCODE", treatment},
                                {"V20:QTY", quantity},
                                {"V20:COST", cost},
                                {"V20:REMARKS", remarks}});
    }
    classlib::Window& open() { return start(vlk3b::PrnAnimalVeterinary, "Select Animals for Report"); }
    // The codes of a list's rows and their ticks ("1" tagged).
    static Lines codes(classlib::Window& w, const char* list) {
        Lines out;
        for (const classlib::ListRow& row : w.control(list).rows) out.push_back(rt::clip(row.fields.at(2)));
        return out;
    }
    static Lines ticks(classlib::Window& w, const char* list) {
        Lines out;
        for (const classlib::ListRow& row : w.control(list).rows) out.push_back(rt::clip(row.fields.at(1)));
        return out;
    }
    void printPeriod(classlib::Window& w, int from, int to) {
        host_.type(w, "?LOC:FROMDATE", rt::format(day(from), "@d6"));
        host_.type(w, "?LOC:TODATE", rt::format(day(to), "@d6"));
        host_.press(w, "?PRINT");
        for (int i = 0; i < 400 && host_.isOpen("Progress..."); ++i)
            host_.advance(std::chrono::milliseconds(100));
    }
};

TEST_F(AnimalVeterinaryTest, TheTaggedAnimalsTreatmentsOfThePeriodWithTaggedOrBlankCodesAndTheirTotal) {
    classlib::Window& w = open();
    ASSERT_EQ(codes(w, "?Browse:1"), (Lines{"K1", "K2", "K4", "K5"}));  // the active cows
    host_.pick(w, "?Browse:1", 1, 1);                                   // a click in the tag column
    host_.pick(w, "?Browse:1", 2, 2, Click::Ctrl);                      // a Ctrl+click anywhere on the row
    host_.pick(w, "?Browse:2", 1, 2);    // a plain click elsewhere tags nothing
    host_.key(w, classlib::Key::Space);  // Space tags the highlighted ailment
    host_.answerPopup(1);
    host_.rightClick(w, "?Browse:3", 1);  // the popup's Tag
    EXPECT_EQ(ticks(w, "?Browse:1"), (Lines{"1", "1", "0", "0"}));
    EXPECT_EQ(ticks(w, "?Browse:2"), (Lines{"1", "0"}));
    EXPECT_EQ(ticks(w, "?Browse:3"), (Lines{"1", "0"}));
    printPeriod(w, 0, 10);
    ASSERT_EQ(previews, Lines{"PrintAnimalsVeterinary"});
    // K1: the line on the first day (A1, T1 tagged) and the one with both codes blank; A2 is not tagged, day
    // 11 is out.
    EXPECT_EQ(row("first")[1300], "A1");
    EXPECT_EQ(row("first")[2600], "1.235");
    EXPECT_EQ(row("first")[3650], "10.56");
    EXPECT_FALSE(row("both blank").empty());
    EXPECT_TRUE(row("untagged ailment").empty());
    EXPECT_TRUE(row("after the period").empty());
    EXPECT_EQ(row("15.56")[3650], "15.56");
    // K2 has nothing in the period: no line of its own.
    EXPECT_TRUE(row("K2").empty());
    EXPECT_FALSE(linesStarting("End of Report").empty());
    // The window stays open with its tags; a second Print prints the same.
    previews.clear();
    printPeriod(w, 0, 10);
    EXPECT_EQ(previews, Lines{"PrintAnimalsVeterinary"});
    EXPECT_EQ(row("15.56")[3650], "15.56");
    host_.press(w, "?CANCEL");
    // Opened again, nothing is tagged.
    classlib::Window& again = open();
    EXPECT_EQ(ticks(again, "?Browse:1"), (Lines{"0", "0", "0", "0"}));
    host_.press(again, "?CANCEL");
}

TEST_F(AnimalVeterinaryTest, ShiftClicksToggleARunOfRowsAndTagAllTakesTheTabInHand) {
    classlib::Window& w = open();
    host_.pick(w, "?Browse:1", 2, 1);                // K2 tagged
    host_.pick(w, "?Browse:1", 4, 2);                // highlight K5
    host_.pick(w, "?Browse:1", 1, 2, Click::Shift);  // K5 up to K1: each toggled
    EXPECT_EQ(ticks(w, "?Browse:1"), (Lines{"1", "0", "1", "1"}));
    host_.tab(w, "?CurrentTab", 3);  // the active bulls
    ASSERT_EQ(codes(w, "?Browse:1"), (Lines{"M1", "M2"}));
    host_.press(w, "?TagAllAnimals");
    host_.tab(w, "?CurrentTab", 1);
    EXPECT_EQ(ticks(w, "?Browse:1"), (Lines{"0", "0", "0", "0"}));
    host_.tab(w, "?CurrentTab", 2);
    EXPECT_EQ(codes(w, "?Browse:1"), Lines{"K3"});
    host_.press(w, "?CANCEL");
}

}  // namespace
