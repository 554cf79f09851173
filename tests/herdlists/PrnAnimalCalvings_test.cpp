// PrnAnimalCalvings and PrintAnimalCalvings: the cows of a range with their calves.
#include "herdlists/HerdLists.h"
#include "platform/runtime/Picture.h"
#include "tests/herdlists/HerdListsTest.h"

namespace {

using classlib::Window;
using herdliststest::Fields;
using herdliststest::Texts;

// Enters a range of cows in the report's window, prints, and checks the listed cows, their calves
// and the closing count. The tests store animals, calvings and calves first, then go through
// print(), which types both ends of the range and waits for the report. They pin down who is left
// out, how the range is compared when sorting by number, and what an unknown breed code does in
// the window.
constexpr const char* kTitle = "Print Cow Calvings Report";

class PrnAnimalCalvingsTest : public herdliststest::HerdListsTest {
  protected:
    // The fixed 9 and D0 come back in the heading of C1 as the sire BULLA - Stud Alpha and the dam
    // D0, so animal 9 must be on file where that text is expected.
    static void cow(std::uint32_t number, const char* code, int lactations, Fields more = {}) {
        Fields fields = {{"C10:LACTATIONNUMBER", std::to_string(lactations)}};
        fields.insert(fields.end(), more.begin(), more.end());
        beast(number, code, 1, 9, "D0", fields);
    }
    void print(const char* from, const char* to) {
        Window& w = start(vlk3a::PrnAnimalCalvings, kTitle);
        host_.type(w, "?LOC:FROMCOW", from);
        host_.type(w, "?LOC:TOCOW", to);
        host_.press(w, "?PRINT");
        waitForReport();
        EXPECT_FALSE(host_.isOpen(kTitle));
    }
};

TEST_F(PrnAnimalCalvingsTest, EachCowWithHerCalvesHerAverageAndTheCowsCounted) {
    beast(9, "BULLA", 2, 0, "", {{"C10:PREFIX", "Stud"}, {"C10:NAME", "Alpha"}});
    cow(1, "C1", 2, {{"C10:AVEICP", "380"}, {"C10:DATEOFBIRTH", std::to_string(day(2018, 1, 10))}});
    calving(100, 1, 1, day(2020, 4, 15), 9, 0, 400);
    calf(100, "K1", 2, 30);
    // Sire 99 makes the lines of K2A and K2B show a dash where K3, whose calving names animal 9,
    // shows BULLA - Stud Alpha.
    calving(101, 1, 2, day(2021, 4, 30), 99, 380, 0);  // a sire not on file
    calf(101, "K2A", 1, 28);
    calf(101, "K2B", 2, 31);
    // K2A is also stored as an animal with a ZTC90 record, which is where the SOLD on its line
    // comes from. K2B has no such records and its line goes without.
    beast(21, "K2A", 1, 9, "C1", {{"C10:BREEDINGSTATUS", "9"}});
    add(dict::file::ZTC90, {{"C90:ANIMALNUMBER", "21"}, {"C90:LEFTHERDCODE", "SOLD"}});
    cow(2, "C2", 1);
    calving(102, 2, 1, day(2022, 5, 1), 9, 0, 0);
    calf(102, "K3", 1, 33);
    // Never listed: a bull, a cow of another class and a heifer, each with a calving record.
    beast(3, "B1", 2, 0, "", {{"C10:LACTATIONNUMBER", "1"}});
    cow(4, "A1", 1, {{"C10:ANIMALCLASS", "101"}});
    cow(5, "C15", 0);
    for (std::uint32_t animal : {3u, 4u, 5u}) {
        calving(200 + animal, animal, 1, day(2022, 1, 1), 9, 0, 0);
        calf(200 + animal, std::to_string(animal).insert(0, 1, 'X'), 1, 30);
    }
    // A blank first cow sets no lower limit, and C2 itself is still taken. As text, B1, A1 and C15
    // all sort before C2, so it is their sex, class and lactation number 0 that keep them out, not
    // the range.
    print("", "C2");
    ASSERT_EQ(previews, std::vector<std::string>{"PrintAnimalCalvings"});
    const Texts texts = allTexts();
    for (const char* absent : {"B1", "A1", "C15", "X3", "X4", "X5"}) EXPECT_FALSE(has(texts, absent)) << absent;
    // between() gives the texts from the first argument up to, but not including, the second.
    EXPECT_EQ(between(texts, "C1", "K1"),
              (Texts{"C1", rt::format(day(2018, 1, 10), "@d17"), "D0", "BULLA - Stud Alpha",
                     rt::format(day(2020, 4, 15), "@d17")}));
    EXPECT_EQ(between(texts, "K2A", "K2B"),
              (Texts{"K2A", "1", "28", "2", "380", "-", "SOLD", rt::format(day(2021, 4, 30), "@d17")}));
    EXPECT_EQ(between(texts, "K2B", "C2"), (Texts{"K2B", "2", "31", "2", "380", "-", "380"}));  // her footer
    EXPECT_EQ(between(texts, "K3", "End of Report"), (Texts{"K3", "1", "33", "1", "BULLA - Stud Alpha", "0"}));
    EXPECT_EQ(between(texts, "End of Report", "none"), (Texts{"End of Report", "2", "animals listed"}));
}

TEST_F(PrnAnimalCalvingsTest, ByNumberTheRangeIsStillTestedOnTheCodeText) {
    // The order is by number, yet the limits 10 and 11 are compared as text: "100" falls between
    // them and is listed, while "9" and "12" sort after "11" and are not. Compared as numbers, 100
    // would drop out.
    shared::SORTBYNUMBER() = 1;
    for (const auto& [number, code] : std::vector<std::pair<std::uint32_t, const char*>>{
             {1, "9"}, {2, "10"}, {3, "100"}, {4, "12"}}) {
        cow(number, code, 1);
        calving(100 + number, number, 1, day(2022, 1, 1), 0, 0, 0);
        calf(100 + number, std::string(code).insert(0, 1, 'K'), 1, 30);
    }
    beast(5, "11", 2, 0, "");  // the last code of the range: a bull, typed and found
    print("10", "11");
    const Texts texts = allTexts();
    EXPECT_TRUE(has(texts, "K10"));
    EXPECT_TRUE(has(texts, "K100"));
    EXPECT_FALSE(has(texts, "K9"));
    EXPECT_FALSE(has(texts, "K12"));

    previews.clear();
    // The two ends differ: a blank first cow leaves the range open, a blank last cow closes it
    // completely.
    print("10", "");  // a blank last cow takes none
    EXPECT_TRUE(previews.empty());
}

TEST_F(PrnAnimalCalvingsTest, ABreedNotOnFileOpensTheBreedPicker) {
    add(dict::file::ZTB10, {{"B10:BREEDCODE", "SM"}, {"B10:BREEDDESCRIPTION", "Simmentaler"}});
    Window& w = start(vlk3a::PrnAnimalCalvings, kTitle);
    host_.type(w, "?LOC:BREEDCODE", "xx");
    Window& picker = host_.window("Select a Breed");
    // SM is the only breed on file, so Select takes it without a row being picked first; it then
    // replaces the typed code and brings its description along.
    host_.press(picker, "?Select");
    EXPECT_EQ(host_.screen(w, "?LOC:BREEDCODE"), "SM");
    EXPECT_EQ(host_.screen(w, "?B10:BREEDDESCRIPTION"), "Simmentaler");
    host_.press(w, "?CANCEL");
}

}  // namespace
