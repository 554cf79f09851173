// The pedigree list: the fifteen lines of a full and of an empty pedigree to
// the character, a dam not on file, a departed animal, an animal highlighted
// again, and the work file emptied when the window closes.
#include <gtest/gtest.h>

#include "dictionary/AnimalRules.h"
#include "tests/records/RecordsTest.h"
#include "shared/Pickers.h"
#include "worktools/Vlk06.h"

namespace {

using namespace dict;
using classlib::Window;
using Values = std::vector<std::string>;
using recordstest::Fields;

// Blanks up to but not including a 1-based column, so the text appended next starts in that
// column: col(20) is 19 blanks. It also chains: col(40) + "|" + col(20) is 39 + 1 + 19 = 59
// characters, so what follows starts at column 60, just as after col(60). The column must be at
// least 1, as 0 would turn into a huge unsigned length.
std::string col(int column) {
    return std::string(static_cast<std::size_t>(column - 1), ' ');
}
// Nine characters, so after col(60) the bracketed code starts at column 69.
const std::string dash = "|--------";

class GenerationsTest : public recordstest::RecordsTest {
  protected:
    // Stores an animal and then changes it in two passes: the name, sire and history code through
    // changeAnimal, and the fields of `more` by label. The dam's side is given as texts on the
    // animal itself, while the sire is given as a number that leads to another record.
    static void named(std::uint32_t number, const char* code, const char* name, std::uint32_t sire,
                      const Fields& more = {}) {
        animal(number, code);
        changeAnimal(number, [&](ZTC10Record& c) {
            c.NAME = name;
            c.SIRENUMBER = sire;
            c.HISTORYANIMALCODE = code;
        });
        if (more.empty()) return;
        // The record is fetched first, so that the labelled values go into this animal's buffer
        // and a single Update stores them together. A failed ASSERT here ends only this helper,
        // not the test that called it.
        fetchAnimal(number);
        for (const auto& [label, text] : more) set(Access::ZTC10(), label, text);
        ASSERT_EQ(Access::ZTC10().Update(), 0);
    }
    Window& open() { return start(vlk06::Generations, "View Animal Generations"); }
    // Finds the row by its code because the list's order is not the order of adding; picks count
    // from 1, hence the + 1. A code that is not listed picks nothing, and the lines of the animal
    // highlighted before would stay.
    void highlight(Window& w, const char* code) {
        const Values codes = shown(w, 0, "?List");
        for (std::size_t i = 0; i < codes.size(); ++i)
            if (codes[i] == code) host_.pick(w, "?List", static_cast<int>(i) + 1);
    }
    Values lines(Window& w) { return shown(w, 0, "?List:2"); }
};

// The sire's side follows SIRENUMBER from 1 to 2, 3 and 4. The dam's side starts with the texts on
// CALF and goes on through the record whose code is D, then by its sire numbers to 6 and 7.
TEST_F(GenerationsTest, AFullPedigreeIsLaidOutLineByLine) {
    named(1, "CALF", "Calf", 2,
          {{"C10:DAMCODE", "D"}, {"C10:DAMNAME", "Dam"}, {"C10:MATERNALSIRECODE", "DS"},
           {"C10:MATERNALSIRENAME", "DSName"}, {"C10:MATERNALDAMCODE", "DD"}, {"C10:MATERNALDAMNAME", "DDName"}});
    named(2, "S", "Sire", 3,
          {{"C10:DAMCODE", "SD"}, {"C10:DAMNAME", "SDName"}, {"C10:MATERNALSIRECODE", "SDS"},
           {"C10:MATERNALSIRENAME", "SDSName"}, {"C10:MATERNALDAMCODE", "SDD"}, {"C10:MATERNALDAMNAME", "SDDName"}});
    named(3, "SS", "SireSire", 4, {{"C10:DAMCODE", "SSD"}, {"C10:DAMNAME", "SSDName"}});
    // The line has 59 characters before the dash, 9 for the dash and 10 for "(SSSLONG) ", which
    // leaves 22 of the 100 for the name: A to V of the 25 letters.
    named(4, "SSSLONG", "ABCDEFGHIJKLMNOPQRSTUVWXY", 0);  // cut at column 100
    // The names differ on purpose from those on CALF: the lines must read "(D) Dam" and "(DS)
    // DSName" from the calf's record, not "DamOwn" or "DS2" from the animals found.
    named(5, "D", "DamOwn", 6,
          {{"C10:MATERNALSIRECODE", "DDS"}, {"C10:MATERNALSIRENAME", "DDSName"}, {"C10:MATERNALDAMCODE", "DDD"},
           {"C10:MATERNALDAMNAME", "DDDName"}});
    named(6, "DS2", "DamSire", 7, {{"C10:DAMCODE", "DSD"}, {"C10:DAMNAME", "DSDName"}});
    named(7, "DSS", "DSSName", 0);

    Window& w = open();
    highlight(w, "CALF");
    // The sire's half stands above the animal and the dam's half below it, so the animal itself is
    // the eighth line, index 7.
    const Values expected = {
        col(60) + dash + "(SSSLONG) ABCDEFGHIJKLMNOPQRSTUV",
        col(40) + dash + "(SS) SireSire",
        col(40) + "|" + col(20) + dash + "(SSD) SSDName",
        col(20) + dash + "(S) Sire",
        col(20) + "|" + col(20) + "|" + col(20) + dash + "(SDS) SDSName",
        col(20) + "|" + col(20) + dash + "(SD) SDName",
        col(20) + "|" + col(40) + dash + "(SDD) SDDName",
        "(CALF) Calf",
        col(20) + "|" + col(40) + dash + "(DSS) DSSName",
        col(20) + "|" + col(20) + dash + "(DS) DSName",
        col(20) + "|" + col(20) + "|" + col(20) + dash + "(DSD) DSDName",
        col(20) + dash + "(D) Dam",
        col(40) + "|" + col(20) + dash + "(DDS) DDSName",
        col(40) + dash + "(DD) DDName",
        col(60) + dash + "(DDD) DDDName",
    };
    EXPECT_EQ(lines(w), expected);
}

TEST_F(GenerationsTest, MissingAncestorsShowEmptyBracketsAndADepartedAnimalNoLines) {
    named(1, "ALONE", "Alone", 0);
    named(2, "NODAM", "No Dam", 0,
          {{"C10:DAMCODE", "GONE"}, {"C10:DAMNAME", "Gone Dam"}, {"C10:MATERNALSIRECODE", "MS"},
           {"C10:MATERNALSIRENAME", "Her Sire"}});
    named(3, "SOLD", "Sold", 0);
    changeAnimal(3, [](ZTC10Record& c) { c.BREEDINGSTATUS = 9; });

    Window& w = open();
    highlight(w, "ALONE");
    const Values empty = {
        col(60) + dash + "()", col(40) + dash + "()", col(40) + "|" + col(20) + dash + "()",
        col(20) + dash + "()", col(20) + "|" + col(20) + "|" + col(20) + dash + "()",
        col(20) + "|" + col(20) + dash + "()", col(20) + "|" + col(40) + dash + "()", "(ALONE) Alone",
        col(20) + "|" + col(40) + dash + "()", col(20) + "|" + col(20) + dash + "()",
        col(20) + "|" + col(20) + "|" + col(20) + dash + "()", col(20) + dash + "()",
        col(40) + "|" + col(20) + dash + "()", col(40) + dash + "()", col(60) + dash + "()",
    };
    EXPECT_EQ(lines(w), empty);

    // The dam's own lines come from the animal; her ancestors are not found.
    highlight(w, "NODAM");
    const Values noDam = lines(w);
    ASSERT_EQ(noDam.size(), 15u);
    EXPECT_EQ(noDam[9], col(20) + "|" + col(20) + dash + "(MS) Her Sire");
    EXPECT_EQ(noDam[11], col(20) + dash + "(GONE) Gone Dam");
    EXPECT_EQ(noDam[13], col(40) + dash + "()");
    // These four lines need the record of the dam or of her sire: index 8 and 10 are the parents
    // of her sire, 12 and 14 those of her own dam. Only the end of each line is compared, since
    // the layout is checked above.
    for (std::size_t line : {8u, 10u, 12u, 14u}) EXPECT_EQ(noDam[line].substr(noDam[line].size() - 2), "()");

    // SOLD must be in the list for this to hold: were it not, nothing would be picked and NODAM's
    // fifteen lines would still be shown.
    highlight(w, "SOLD");
    EXPECT_TRUE(lines(w).empty());
}

TEST_F(GenerationsTest, AnAnimalHighlightedAgainKeepsItsFifteenLinesAndClosingEmptiesTheWorkFile) {
    named(1, "A", "First", 0);
    named(2, "B", "Second", 0);
    // A start value that no reading gives here, so the 0 at the end can only come from the count
    // taken after Generations has returned.
    std::size_t rowsLeft = 99;
    host_.start([&] {
        vlk06::Generations();
        rowsLeft = column(file::ZTW50, "W50:ANIMALNUMBER").size();
    });
    Window& w = host_.window("View Animal Generations");
    highlight(w, "A");
    highlight(w, "B");
    // The second visit to A must not add its lines again, which would show thirty instead of
    // fifteen.
    highlight(w, "A");
    EXPECT_EQ(lines(w).size(), 15u);
    EXPECT_EQ(lines(w)[7], "(A) First");
    host_.press(w, "?Close");
    EXPECT_EQ(rowsLeft, 0u);
}

TEST_F(GenerationsTest, WithSortingByNumberTheAnimalsRunByLettersThenNumber) {
    named(1, "AB10", "", 0);
    named(2, "AB9", "", 0);
    named(3, "AA20", "", 0);
    // The split parts of the code are filled for each animal before the list is sorted by them.
    for (std::uint32_t n : {1u, 2u, 3u}) changeAnimal(n, [](ZTC10Record& c) { applyCodeSplit(c); });
    Window& byCode = open();
    // As plain text AB10 comes before AB9, because "1" sorts before "9".
    EXPECT_EQ(shown(byCode, 0, "?List"), (Values{"AA20", "AB10", "AB9"}));
    host_.press(byCode, "?Close");
    // Set between two openings, so that the new window starts with it. By number 9 comes before
    // 10, yet AA20 stays first because the letters are compared before the number.
    shared::SORTBYNUMBER() = true;
    Window& byNumber = open();
    EXPECT_EQ(shown(byNumber, 0, "?List"), (Values{"AA20", "AB9", "AB10"}));
    host_.press(byNumber, "?Close");
    // Put back because the switch is shared and would otherwise change the order in later tests.
    shared::SORTBYNUMBER() = false;
}

}  // namespace
