// The family tree: fifteen boxes from the animal's own record and those of
// its sire line, "None" where an ancestor is missing, and the photos of a
// box's animal with the caller's animal given back afterwards.
#include <gtest/gtest.h>

#include "platform/classlib/Procedures.h"
#include "records/Vlk05.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
using classlib::Window;
using codetabletest::CodeTableTest;
using Fields = codetabletest::Fields;

// Both tests open the window through tree(), which hands over only an animal number in the ZTC10
// buffer. Once the window has closed, they read after_ to see which animal that buffer holds.
class FamilyTreeTest : public CodeTableTest {
  protected:
    // Runs after the test that registers no procedure too. The photo test's stub captures a local
    // vector by reference, so left registered it would refer to a dead object.
    void TearDown() override {
        classlib::unregisterProcedure("AnimalPhotos");
        CodeTableTest::TearDown();
    }
    // The last callback fills after_ when the window procedure returns, so it is current only
    // after ?OK or ?Cancel. The first callback sets no code, so a code found there shows that the
    // record was read.
    Window& tree(std::uint32_t number) {
        return start(
            vlk05::ViewFamilyTree, "View Family Tree", 0,
            [number] {
                Access::ZTC10().ClearBuffer();
                C10().ANIMALNUMBER = number;
            },
            [this] { after_ = C10().ANIMALCODE.clipped(); });
    }
    std::vector<std::string> boxes(Window& w) {
        std::vector<std::string> out;
        for (int box = 1; box <= 15; ++box) out.push_back(host_.screen(w, "?Naam" + std::to_string(box)));
        return out;
    }
    std::string after_;
};

TEST_F(FamilyTreeTest, BoxesComeFromTheAnimalAndItsSireLineAndMissingOnesSayNone) {
    // Only the sire is linked by number. The dam and the maternal grandparents stand here as code
    // and name, which is enough to fill boxes 3, 6 and 7 without records of their own.
    add(file::ZTC10, {{"C10:ANIMALNUMBER", "1"},
                      {"C10:ANIMALCODE", "TR1"},
                      {"C10:NAME", "Bella"},
                      {"C10:SIRENUMBER", "2"},
                      {"C10:DAMCODE", "DAM1"},
                      {"C10:DAMNAME", "Daisy"},
                      {"C10:MATERNALSIRECODE", "MS1"},
                      {"C10:MATERNALSIRENAME", "Mossie"},
                      {"C10:MATERNALDAMCODE", "MD1"},
                      {"C10:MATERNALDAMNAME", "Madel"}});
    // The prefix is not expected in box 2: 14 characters of code, two spaces and 23 characters of
    // the name make up the 39.
    add(file::ZTC10, {{"C10:ANIMALNUMBER", "2"},
                      {"C10:ANIMALCODE", "SIRE14CHARSXYZ"},
                      {"C10:PREFIX", "Kranskop"},
                      {"C10:NAME", "A very long bull name that goes on and on"},
                      {"C10:SIRENUMBER", "3"},
                      {"C10:DAMCODE", "SD1"},
                      {"C10:DAMNAME", "Siresdam"}});
    add(file::ZTC10, {{"C10:ANIMALNUMBER", "3"}, {"C10:ANIMALCODE", "GS 1"}, {"C10:NAME", "Grandsire"}});
    // The dam is not on file: her boxes 12 to 15 stay empty.
    Window& w = tree(1);
    const std::vector<std::string> shown = boxes(w);
    EXPECT_EQ(shown[0], "TR1   Bella");                              // an empty prefix still gives its space
    EXPECT_EQ(shown[1], "SIRE14CHARSXYZ  A very long bull name t");  // cut at 39
    EXPECT_EQ(shown[2], "DAM1  Daisy");
    EXPECT_EQ(shown[3], "GS 1  Grandsire");
    EXPECT_EQ(shown[4], "SD1  Siresdam");
    EXPECT_EQ(shown[5], "MS1  Mossie");
    EXPECT_EQ(shown[6], "MD1  Madel");
    // Animal 3 names no parents and animal 2 no maternal ones, so the sire's side has nothing for
    // boxes 8 to 11 either.
    for (int box : {8, 9, 10, 11, 12, 13, 14, 15})
        EXPECT_EQ(shown[static_cast<std::size_t>(box - 1)], "None");
    host_.press(w, "?OK");
    EXPECT_EQ(after_, "TR1");

    shared::GLO().LANGUAGENO = 2;
    add(file::ZTC10, {{"C10:ANIMALNUMBER", "4"}, {"C10:ANIMALCODE", "LONE"}});
    Window& alone = tree(4);
    const std::vector<std::string> lone = boxes(alone);
    EXPECT_EQ(lone[0], "LONE");
    // Starts at index 1 because box 1 holds the animal itself.
    for (std::size_t i = 1; i < lone.size(); ++i) EXPECT_EQ(lone[i], "Geen");
    host_.press(alone, "?Cancel");
}

TEST_F(FamilyTreeTest, ABoxOpensThePhotosOfItsAnimalAndGivesTheCallersAnimalBack) {
    add(file::ZTC10, {{"C10:ANIMALNUMBER", "1"},
                      {"C10:ANIMALCODE", "TR1"},
                      {"C10:SIRENUMBER", "2"},
                      {"C10:DAMCODE", "DAM 1"}});
    add(file::ZTC10, {{"C10:ANIMALNUMBER", "2"}, {"C10:ANIMALCODE", "SIRE1"}});
    // The space is part of the code: a search for just "DAM" would miss this animal.
    add(file::ZTC10, {{"C10:ANIMALNUMBER", "5"}, {"C10:ANIMALCODE", "DAM 1"}});
    std::vector<std::string> photos;
    classlib::registerProcedure("AnimalPhotos", [&] {
        photos.push_back(C10().ANIMALCODE.clipped() + "#" + std::to_string(C10().ANIMALNUMBER));
    });
    Window& w = tree(1);
    host_.focus(w, "?Naam2");
    host_.focus(w, "?Naam3");
    host_.focus(w, "?Naam4");  // "None": nothing opens
    // The sire was reached by number and the dam by code, since animal 1 holds no number for her.
    EXPECT_EQ(photos, (std::vector<std::string>{"SIRE1#2", "DAM 1#5"}));
    host_.press(w, "?OK");
    // The photos were opened with other animals in this same buffer, so the caller's record has to
    // be put back.
    EXPECT_EQ(after_, "TR1");
}

}  // namespace
