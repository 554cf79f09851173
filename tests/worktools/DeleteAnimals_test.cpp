// Departures: two cows sold out of one paddock and a non-herd animal listed
// and booked (classes, departure records, the stay closed with both animals
// and their mass); a departed animal is never taken; Close departs nobody;
// a run that fails on one animal departs none and keeps the list; a row
// edited and a row deleted.
#include <gtest/gtest.h>

#include "platform/runtime/Picture.h"
#include "dictionary/AnimalRules.h"
#include "tests/records/RecordsTest.h"
#include "worktools/Vlk06.h"

namespace {

using namespace dict;
using classlib::Window;
using Values = std::vector<std::string>;
using recordstest::Fields;

// Takes animals out of the herd through the departure window and checks what is left in the files.
// Header values are typed first, then each code takes an animal and OK turns it into a row of a
// work list; Finished books the whole list in one transaction, while Close drops it. Booking
// touches the animal, its departure record and its paddock stay together, so the tests look at all
// three, both after success and after a failure.
constexpr std::int32_t kSold = 80000;

// Sets up two cows in paddock P1, a non-herd animal without paddock or mass, and one animal that
// has already left. Each test lists them in its own way.
class DeleteAnimalsTest : public recordstest::RecordsTest {
  protected:
    void SetUp() override {
        RecordsTest::SetUp();
        add(file::ZTL10, {{"L10:LEFTHERDCODE", "SOLD"}, {"L10:LEFTHERDDESCRIPTION", "Sold"},
                          {"L10:OFFICIALCODE", "S1X"}});
        add(file::ZTC30, {{"C30:CLIENTCODE", "BUY"}, {"C30:NAME", "Buyer"}});
        // Three stays surround the departure date of 80000: in at 79900, 79990 and 80005. The
        // middle one is the latest begun by that day and so the one to close; the last begins too
        // late.
        for (std::int32_t in : {kSold - 100, kSold - 10, kSold + 5})
            add(file::ZTP61, {{"P61:PADDOCKCODE", "P1"}, {"P61:DATEIN", std::to_string(in)},
                              {"P61:NUMBEROFANIMALS", "5"}});
        grazer(1, "COW1", 1, "P1", 300);
        grazer(2, "AB 12/7", 1, "P1", 320);
        grazer(3, "ABC", 101, "", 0);
        grazer(4, "GONE", 1, "", 0);
        changeAnimal(4, [](ZTC10Record& c) { c.BREEDINGSTATUS = 9; });
    }
    static void grazer(std::uint32_t number, const char* code, std::uint16_t animalClass, const char* paddock,
                       std::uint16_t mass) {
        animal(number, code, 70000);
        changeAnimal(number, [&](ZTC10Record& c) {
            // The split reads the code, so it runs after animal() has set it; the parts it fills
            // are later compared in the departure records.
            applyCodeSplit(c);
            c.ANIMALCLASS = animalClass;
            c.PADDOCKCODE = paddock;
            c.BREEDINGGROUP = "BG1";
            c.GROUPCODE = "G7";
            c.LASTMASS = mass;
        });
    }
    Window& open() { return start(vlk06::DeleteAnimals, "Delete Animals"); }
    // Typing the code takes the animal, and OK makes the row. The header must be filled before, as
    // the price is worked out when the code is taken.
    void list(Window& w, const char* code) {
        host_.type(w, "?LOC:ANIMALCODE", code);
        host_.press(w, "?OK");
    }
    void header(Window& w) {
        host_.type(w, "?LOC:LEFTHERDCODE", "sold");
        host_.type(w, "?LOC:CLIENTCODE", "buy");
        host_.type(w, "?LOC:DELETEDATE", rt::format(kSold, "@d17"));
        host_.type(w, "?LOC:UNITPRICE", "2");
    }
    // Gives the values field by field and not stay by stay: three counts out, then three masses
    // out, then three dates out, each group in the order of the stays.
    static std::string stays() {
        std::string out;
        for (const std::string& v : column(file::ZTP61, "P61:ANIMALSOUT")) out += v + " ";
        for (const std::string& v : column(file::ZTP61, "P61:MASSOUT")) out += v + " ";
        for (const std::string& v : column(file::ZTP61, "P61:DATEOUT")) out += v + " ";
        return out;
    }
};

TEST_F(DeleteAnimalsTest, ListedAnimalsAreBookedAsDepartedAndTheirPaddockStayClosed) {
    // 99 is a count the test cannot produce, so a later 0 shows that the procedure really returned
    // and left its work list empty.
    std::size_t rowsLeft = 99;
    host_.start([&] {
        vlk06::DeleteAnimals();
        rowsLeft = column(file::ZTW50, "W50:ANIMALNUMBER").size();
    });
    Window& w = host_.window("Delete Animals");
    EXPECT_FALSE(host_.enabled(w, "?Edit"));
    header(w);
    EXPECT_EQ(host_.screen(w, "?LOC:LEFTHERDCODE"), "SOLD");
    // The stored official code is S1X; the window shows its first two characters.
    EXPECT_EQ(host_.screen(w, "?LOC:OFFICIALCODE"), "S1");
    host_.type(w, "?LOC:ANIMALCODE", "cow1");
    EXPECT_EQ(host_.screen(w, "?LOC:ANIMALCODE"), "COW1");
    EXPECT_EQ(host_.screen(w, "?LOC:MASS"), "300");
    EXPECT_EQ(host_.screen(w, "?LOC:GROUPCODE"), "G7");
    // Mass 300 at a unit price of 2 gives 600.00.
    EXPECT_EQ(host_.screen(w, "?LOC:PRICE"), "600.00");
    host_.press(w, "?OK");
    list(w, "AB 12/7");
    host_.type(w, "?LOC:ANIMALCODE", "ABC");  // no mass: the price stays as it was
    host_.type(w, "?LOC:PRICE", "55");
    // Entering the price field again must not work the price out anew and overwrite the typed 55.
    host_.focus(w, "?LOC:PRICE");
    EXPECT_EQ(host_.screen(w, "?LOC:PRICE"), "55");
    host_.press(w, "?OK");
    // The list is in code order; the blank in "AB 12/7" sorts before the C of "ABC".
    EXPECT_EQ(shown(w, 0, "?List"), (Values{"AB 12/7", "ABC", "COW1"}));
    EXPECT_TRUE(host_.enabled(w, "?Edit"));

    host_.press(w, "?Finished");
    EXPECT_FALSE(host_.isOpen("Delete Animals"));
    EXPECT_EQ(rowsLeft, 0u);
    const ZTC10Record cow = animalOnDisk(1);
    // Departure adds 1000 to a herd animal's class, 1 becoming 1001, whereas the non-herd class
    // 101 below stays as it is.
    EXPECT_EQ(cow.ANIMALCLASS, 1001);
    EXPECT_EQ(cow.BREEDINGSTATUS, 9);
    EXPECT_EQ(cow.ANIMALCODE.clipped(), "COW1");
    EXPECT_EQ(cow.PADDOCKCODE.clipped(), "");
    EXPECT_EQ(cow.BREEDINGGROUP.clipped(), "");
    EXPECT_EQ(cow.HISTORYANIMALCODE.clipped(), "");
    EXPECT_EQ(animalOnDisk(3).ANIMALCLASS, 101);
    EXPECT_EQ(column(file::ZTC90, "C90:ANIMALCODE"), (Values{"COW1", "AB 12/7", "ABC"}));
    // The digits of "AB 12/7" join to 127, and "ABC", which has none, gets 1.
    EXPECT_EQ(column(file::ZTC90, "C90:ANIMALCODENUMBER"), (Values{"1", "127", "1"}));
    EXPECT_EQ(column(file::ZTC90, "C90:LEFTHERDDATE"), Values(3, std::to_string(kSold)));
    EXPECT_EQ(column(file::ZTC90, "C90:LEFTHERDCODE"), Values(3, "SOLD"));
    EXPECT_EQ(column(file::ZTC90, "C90:CLIENTCODE"), Values(3, "BUY"));
    // 300 and 320 at 2 each give 600 and 640; the third price is the one typed by hand.
    EXPECT_EQ(column(file::ZTC90, "C90:SOLDPRICE"), (Values{"600", "640", "55"}));
    // The stay begun last on or before the day gets both cows out.
    EXPECT_EQ(stays(), "0 2 0 0 620 0 0 " + std::to_string(kSold) + " 0 ");
}

TEST_F(DeleteAnimalsTest, OnlyALiveAnimalTakenForTheCodeInTheFieldMakesARow) {
    Window& w = open();
    header(w);
    list(w, "GONE");  // left the herd: not taken, the cursor back on the code
    EXPECT_TRUE(host_.rows(w, "?List").empty());
    EXPECT_EQ(w.focus(), w.find("?LOC:ANIMALCODE"));
    // COW1 is taken first and then typed over. If the refused code left her in place, OK would
    // list a cow the user no longer sees in the field.
    host_.type(w, "?LOC:ANIMALCODE", "COW1");
    host_.type(w, "?LOC:ANIMALCODE", "GONE");  // COW1 is no longer the one in the field
    host_.press(w, "?OK");
    EXPECT_TRUE(host_.rows(w, "?List").empty());
    host_.press(w, "?Close");
    EXPECT_EQ(animalOnDisk(1).BREEDINGSTATUS, 0);
}

TEST_F(DeleteAnimalsTest, CloseDepartsNobodyAndAFailedRunDepartsNoneAndKeepsTheList) {
    std::size_t rowsLeft = 99;
    host_.start([&] {
        vlk06::DeleteAnimals();
        rowsLeft = column(file::ZTW50, "W50:ANIMALNUMBER").size();
    });
    Window& w = host_.window("Delete Animals");
    header(w);
    list(w, "COW1");
    list(w, "AB 12/7");
    // A departure record the second cow already has makes its add fail.
    add(file::ZTC90, {{"C90:ANIMALNUMBER", "2"}, {"C90:ANIMALCODE", "AB 12/7"}});
    host_.press(w, "?Finished");
    ASSERT_TRUE(host_.isOpen("Delete Animals"));
    ASSERT_FALSE(texts().empty());
    // rfind with start 0 matches at the beginning alone, so this tests the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(texts().back().rfind("Transaction Error - ", 0), 0u);
    // Nothing of the run may remain, not even for COW1, whose own booking had no obstacle: the one
    // departure record is the planted one, and all nine stay values are zero.
    EXPECT_EQ(animalOnDisk(1).BREEDINGSTATUS, 0);
    EXPECT_EQ(column(file::ZTC90, "C90:ANIMALNUMBER"), (Values{"2"}));
    EXPECT_EQ(stays(), "0 0 0 0 0 0 0 0 0 ");
    // Both rows are still listed, so the user can try again without typing them in anew.
    EXPECT_EQ(shown(w, 0, "?List").size(), 2u);

    host_.press(w, "?Close");
    EXPECT_EQ(rowsLeft, 0u);
    EXPECT_EQ(animalOnDisk(1).BREEDINGSTATUS, 0);
    EXPECT_EQ(animalOnDisk(1).ANIMALCLASS, 1);
}

TEST_F(DeleteAnimalsTest, ARowIsEditedAndDeletedAfterTheQuestion) {
    Window& w = open();
    header(w);
    host_.type(w, "?LOC:REMARKS", "first");
    list(w, "COW1");
    host_.pick(w, "?List", 1);
    host_.press(w, "?Edit");
    // While a row is being edited the window can neither book nor close, so a half-changed row
    // cannot be booked or lost; OK ends the edit and opens both again.
    EXPECT_FALSE(host_.enabled(w, "?Finished"));
    EXPECT_FALSE(host_.enabled(w, "?Close"));
    EXPECT_EQ(host_.screen(w, "?LOC:REMARKS"), "first");
    host_.type(w, "?LOC:REMARKS", "changed");
    host_.press(w, "?OK");
    // One row with the new remark: OK replaced the edited row and did not add a second.
    EXPECT_EQ(shown(w, 4, "?List"), (Values{"changed"}));
    EXPECT_TRUE(host_.enabled(w, "?Finished"));

    host.answer("No");
    host_.press(w, "?Delete");
    EXPECT_EQ(texts().back(), "Delete this record!  Are you sure?");
    EXPECT_EQ(shown(w, 0, "?List").size(), 1u);
    host.answer("Yes");
    host_.press(w, "?Delete");
    EXPECT_TRUE(host_.rows(w, "?List").empty());
    // With the last row gone there is nothing to delete, so the button closes, as Edit does on an
    // empty list.
    EXPECT_FALSE(host_.enabled(w, "?Delete"));
    host_.press(w, "?Close");
}

}  // namespace
