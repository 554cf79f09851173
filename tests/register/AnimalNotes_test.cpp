// The notes of one animal: a blank date becomes today, two notes on one date
// both kept, and the notes flag brought up to date at every closing, view
// included, without writing anything else of the animal.
#include <gtest/gtest.h>

#include "platform/runtime/Date.h"
#include "platform/runtime/Picture.h"
#include "register/Vlk04.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
namespace Key = classlib::Key;
using classlib::Window;
using codetabletest::CodeTableTest;
using Values = std::vector<std::string>;

class AnimalNotesTest : public CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        rt::fixNow(80000);
        add(file::ZTC10, {{"C10:ANIMALNUMBER", "1"}, {"C10:ANIMALCODE", "TR1"}, {"C10:NAME", "Bella"}});
        add(file::ZTC10, {{"C10:ANIMALNUMBER", "2"}, {"C10:ANIMALCODE", "TR2"}});
        add(file::ZTC13, {{"C13:ANIMALNUMBER", "2"}, {"C13:NOTEDATE", "70000"}, {"C13:REMARKS", "other"}});
    }
    void TearDown() override {
        rt::fixNow(std::nullopt);
        CodeTableTest::TearDown();
    }
    Window& notes(std::uint32_t number, int request = 0) {
        return start(vlk04::AnimalNotes, "Notes for", request, [number] {
            Access::ZTC10().ClearBuffer();
            C10().ANIMALNUMBER = number;
            ASSERT_EQ(Access::ZTC10().Fetch(0), 0);
        });
    }
    std::string storedFlag(std::uint32_t number) { return animalOnDisk(number).ISNOTES.clipped(); }
};

TEST_F(AnimalNotesTest, NotesOfTheAnimalAndItsFlagAtEveryClosing) {
    Window& w = notes(1);
    EXPECT_EQ(w.title(), "Notes for TR1           ");
    EXPECT_TRUE(host_.rows(w, "?Browse:1").empty());
    host_.press(w, "?Insert");
    host_.key(w, Key::Tab);  // the date left blank
    host_.type(w, "?EditInPlace", "first");
    host_.key(w, Key::Enter);
    host_.press(w, "?Insert");
    host_.type(w, "?EditInPlace", rt::format(80000, "@d17"));
    host_.key(w, Key::Tab);
    host_.type(w, "?EditInPlace", "second");
    host_.key(w, Key::Enter);
    EXPECT_EQ(shown(w, 1), (Values{"first", "second"}));
    // Meanwhile another window renames the animal: closing must not undo that.
    changeAnimal(1, [](ZTC10Record& c) { c.NAME = "Renamed"; });
    host_.press(w, "?Close");
    EXPECT_EQ(column(file::ZTC13, "C13:NOTEDATE"), (Values{"70000", "80000", "80000"}));
    EXPECT_EQ(storedFlag(1), "1");
    EXPECT_EQ(animalOnDisk(1).NAME.clipped(), "Renamed");

    // Opened for viewing: nothing changes, but a wrong flag is repaired.
    changeAnimal(2, [](ZTC10Record& c) { c.ISNOTES = ""; });
    Window& view = notes(2, classlib::ViewRecord);
    host_.press(view, "?Close");
    EXPECT_EQ(storedFlag(2), "1");

    Window& again = notes(1);
    host_.press(again, "?Delete");
    host_.press(again, "?Delete");
    host_.press(again, "?Close");
    EXPECT_EQ(storedFlag(1), "");
}

}  // namespace
