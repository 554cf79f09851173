// The mating lists: Read takes each female's services of the period once per
// sire (a second Read skips the pairs already listed), needs both dates,
// Delete asks first; the printed list numbers each sire's females from 1, two
// to a line, each sire's form on a page of its own.
#include <string>

#include "official/Vlk3b.h"
#include "tests/official/OfficialTest.h"

namespace {

using officialtest::Lines;

// Fixture for the mating-list window: herd() stores a small set of animals and services,
// readPeriod() drives the open window's Read, and the tests then check the listed rows or the
// printed pages.
class MatingListsTest : public officialtest::OfficialTest {
  protected:
    // The calf-book number is built from the code, so "F1" gets "CB F1"; the tests find rows by
    // that text.
    static void animal(int number, const char* code, int sex, const char* herd = "H1") {
        add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", std::to_string(number)},
                                {"C10:ANIMALCODE", code},
                                {"C10:SEX", std::to_string(sex)},
                                {"C10:HERDCODE", herd},
                                {"C10:BREEDCODE", "BON"},
                                {"C10:HERDDESIGNATIONMARK", "HM"},
                                {"C10:SEQUENCENUMBER", std::to_string(number)},
                                {"C10:CALFBOOKNUMBER", std::string("CB ") + code}});
    }
    // One date fills both the cycle and the insemination field. Type 1 counts as a service here,
    // type 0 does not.
    static void service(int female, int sire, int date, int type = 1) {
        add(dict::file::ZTA10, {{"A10:ANIMALNUMBER", std::to_string(female)},
                                {"A10:SIRENUMBER", std::to_string(sire)},
                                {"A10:CYCLEDATE", std::to_string(date)},
                                {"A10:INSEMINATIONDATE", std::to_string(date)},
                                {"A10:TYPEOFCYCLE", std::to_string(type)}});
    }
    // For the period 80100 to 80150 this leaves four pairs: S1 with F1, F2 and F4, and S2 with F3.
    void herd() {
        // The printed form joins these address parts as "Farm, Town, 1234".
        add(dict::file::ZTH10, {{"H10:HERDCODE", "H1"},
                                {"H10:BREEDERNAME", "Breeder One"},
                                {"H10:ADD1", "Farm"},
                                {"H10:ADD2", "Town"},
                                {"H10:POSTCODE", "1234"}});
        animal(50, "S1", 2);
        animal(60, "S2", 2);
        animal(1, "F1", 1);
        animal(2, "F2", 1);
        animal(3, "F3", 1);
        animal(4, "F4", 1);
        service(1, 50, 80100);
        service(2, 50, 80110);
        service(3, 60, 80120);
        service(4, 50, 80140);
        service(1, 50, 80130);     // the same sire again: one row
        service(2, 60, 80115, 0);  // not a service
        service(3, 50, 80200);     // after the period
    }
    // The window must already be open, since this only looks it up by title. It is returned so
    // that a test can go on pressing its buttons.
    classlib::Window& readPeriod(std::int32_t from, std::int32_t to) {
        classlib::Window& w = host_.window("Print Mating Lists");
        host_.type(w, "?LOC:FROMDATE", rt::format(from, "@d17"));
        host_.type(w, "?LOC:TODATE", rt::format(to, "@d17"));
        host_.press(w, "?Read");
        return w;
    }
};

TEST_F(MatingListsTest, ReadListsEachSireAndFemaleOnceAndDeleteAsksFirst) {
    herd();
    start(vlk3b::MatingLists, "Print Mating Lists");
    classlib::Window& w = host_.window("Print Mating Lists");
    host_.press(w, "?Read");  // no dates
    EXPECT_EQ(captions(), Lines{"Warning!"});
    EXPECT_FALSE(host_.enabled(w, "?Delete"));
    readPeriod(80100, 80150);
    // Reading the same period again must leave four rows, not eight.
    readPeriod(80100, 80150);
    EXPECT_EQ(shown(w, 0), (Lines{"S1", "S1", "S1", "S2"}));
    EXPECT_EQ(shown(w, 2), (Lines{"F1", "F2", "F4", "F3"}));
    EXPECT_EQ(shown(w, 1), (Lines{"CB S1", "CB S1", "CB S1", "CB S2"}));
    // The reply is set before the press because the question comes up while Delete is handled.
    host.answer("No");
    host_.press(w, "?Delete");
    EXPECT_EQ(shown(w, 2).size(), 4u);
    host.answer("Yes");
    host_.press(w, "?Delete");
    // One Delete takes a single row, here F1's at the top; the other S1 rows stay.
    EXPECT_EQ(shown(w, 2), (Lines{"F2", "F4", "F3"}));
    host_.press(w, "?Close");
    // Three rows were still listed at Close, yet the work file must end up empty.
    EXPECT_EQ(column(dict::file::ZTW50, "W50:ANIMALCODE").size(), 0u);
}

TEST_F(MatingListsTest, EachSiresFormOnItsOwnPageWithItsFemalesNumberedTwoAcross) {
    herd();
    start(vlk3b::MatingLists, "Print Mating Lists");
    classlib::Window& w = readPeriod(80100, 80150);
    host_.press(w, "?Print");
    // Waits at most 400 steps of 100 ms, so a report that never finishes cannot hang the test.
    for (int i = 0; i < 400 && host_.isOpen("Progress..."); ++i) host_.advance(std::chrono::milliseconds(100));
    ASSERT_EQ(previews, Lines{"PrintMatingList"});
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(row("Breeder One")[1850], "Breeder One");
    EXPECT_EQ(row("Farm, Town, 1234")[1850], "Farm, Town, 1234");
    // S1's three females: 1 and 2 side by side, 3 under them; S2's one starts again at 1.
    const auto first = row("CB F1");
    EXPECT_EQ(first.at(0), "1");
    EXPECT_EQ(first.at(3500), "2");
    // The right-hand half starts at 3500 and the calf-book number sits 2450 into a half, so F2's
    // is at 5950.
    EXPECT_EQ(first.at(3500 + 2450), "CB F2");
    EXPECT_EQ(row("CB F4").at(0), "3");
    EXPECT_EQ(row("CB F3").at(0), "1");
    host_.press(w, "?Close");
}

}  // namespace
