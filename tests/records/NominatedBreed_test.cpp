// Nominated breeding: rows primed from the row before, the cell checks and
// the inbreeding warnings, and "&Finished" writing only complete rows of
// live cows in one transaction.
#include <gtest/gtest.h>

#include "platform/runtime/Picture.h"
#include "records/Vlk05.h"
#include "tests/records/RecordsTest.h"

namespace {

using namespace dict;
namespace Key = classlib::Key;
using classlib::Window;
using recordstest::RecordsTest;

class NominatedBreedTest : public RecordsTest {
  protected:
    void SetUp() override {
        RecordsTest::SetUp();
        seedCodes();
    }
    Window& startWindow() { return start(vlk05::NominatedBreed, "Nominated Animal Breeding"); }
    // Types the cells of the row being edited, one after another.
    void cells(Window& w, std::initializer_list<const char*> values) {
        for (const char* value : values) {
            host_.type(w, "?EditInPlace", value);
            host_.key(w, Key::Tab);
        }
    }
};

TEST_F(NominatedBreedTest, RowsFollowOneAnotherAndFinishedWritesTheCompleteOnes) {
    bull(10, "GRANDSIRE");
    bull(9, "SIRE", 10);
    bull(8, "OTHER");
    cow(1, "K1", 9, "GRANDSIRE");
    changeAnimal(1, [](ZTC10Record& c) {
        c.LASTCALVINGDATE = 80000;
        c.LACTATIONNUMBER = 1;
        c.LASTBREDNUMBER = 2;
        c.LASTBREDDATE = 80050;
        c.LASTMASS = 470;
    });
    cow(2, "K2");
    changeAnimal(2, [](ZTC10Record& c) { c.LASTCALVINGDATE = 80000; });
    cow(3, "K3");
    changeAnimal(3, [](ZTC10Record& c) { c.BREEDINGSTATUS = 9; });

    Window& w = startWindow();
    EXPECT_TRUE(host_.rows(w, "?LIST").empty());
    host_.press(w, "?INSERT");
    host.clear();
    const std::string in = rt::format(80100, "@d17"), early = rt::format(80090, "@d17");
    cells(w, {"k1", "3", in.c_str(), early.c_str()});  // out before in: set to the date in
    EXPECT_EQ(host_.row(w, "?LIST", 1)[3], rt::format(80100, "@d17"));
    host_.key(w, Key::Tab);
    host_.type(w, "?EditInPlace", "SIRE");
    host_.key(w, Key::Enter);
    // The sire is also her paternal line's and the maternal grandsire is the grandsire.
    EXPECT_EQ(texts(), (std::vector<std::string>{"That Bull is this animals SIRE"}));
    EXPECT_EQ(w.title(), "ESC to end");

    // The next row comes primed with the row before; a date before the calving becomes today.
    host.clear();
    cells(w, {"K2"});
    EXPECT_EQ(host_.row(w, "?LIST", 2)[4], "SIRE");
    host_.key(w, Key::Tab);
    host_.type(w, "?EditInPlace", rt::format(70000, "@d17"));
    host_.key(w, Key::Tab);
    EXPECT_EQ(host_.row(w, "?LIST", 2)[2], rt::format(rt::today(), "@d17"));
    host_.key(w, Key::Esc);

    // A departed cow is refused in its cell.
    host_.press(w, "?INSERT");
    cells(w, {"K3"});
    EXPECT_EQ(texts().back(), "That is an Historical Animal");
    host_.key(w, Key::Esc);

    host_.press(w, "?FININSHED");
    EXPECT_FALSE(host_.isOpen("Nominated Animal Breeding"));
    ASSERT_EQ(column(file::ZTA10, "A10:ANIMALNUMBER"), std::vector<std::string>{"1"});
    EXPECT_EQ(column(file::ZTA10, "A10:CYCLEDAYS"), std::vector<std::string>{"50"});
    EXPECT_EQ(column(file::ZTA10, "A10:BREEDINGNUMBER"), std::vector<std::string>{"3"});
    EXPECT_EQ(column(file::ZTA10, "A10:SIRENUMBER"), std::vector<std::string>{"9"});
    EXPECT_EQ(column(file::ZTA10, "A10:COWMASS"), std::vector<std::string>{"470"});
    const ZTC10Record k1 = animalOnDisk(1);
    EXPECT_EQ(k1.LASTBREDDATE, 80100);
    EXPECT_EQ(k1.LASTBREDOUTDATE, 80100);
    EXPECT_EQ(k1.LASTBREDNUMBER, 3);
    EXPECT_EQ(k1.LASTBREDSIRENUMBER, 9u);
}

TEST_F(NominatedBreedTest, RowsWithoutADateOrABullAndMalesAreNotWritten) {
    bull(9, "SIRE");
    cow(1, "K1");
    bull(3, "MALE");
    Window& w = startWindow();
    host_.press(w, "?INSERT");
    cells(w, {"K1", "3", "", "", "SIRE"});  // no date in
    host_.key(w, Key::Esc);
    host_.press(w, "?INSERT");
    const std::string date = rt::format(80000, "@d17");
    cells(w, {"K1", "3", date.c_str(), date.c_str(), ""});  // no bull: the cell keeps the editor
    EXPECT_TRUE(w.title() == "ESC to end");
    host_.key(w, Key::Esc);
    host_.press(w, "?INSERT");
    host.clear();
    cells(w, {"MALE"});

    EXPECT_EQ(texts(), std::vector<std::string>{"He probably will not stand still!"});
    host_.key(w, Key::Esc);
    EXPECT_EQ(host_.rows(w, "?LIST").size(), 1u);
    host_.press(w, "?FININSHED");
    EXPECT_FALSE(host_.isOpen("Nominated Animal Breeding"));
    EXPECT_TRUE(column(file::ZTA10, "A10:ANIMALNUMBER").empty());
    EXPECT_EQ(animalOnDisk(1).LASTBREDDATE, 0);
}

}  // namespace
