// The breed hub and its four tables, and the herds: the breed file's rules on
// delete and rename, the hub's buttons, band priming in a series, the
// generation matrix kept complete, types and results of the listed breed.
#include <gtest/gtest.h>

#include "lookups/Vlks1.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
namespace Key = classlib::Key;
using classlib::Window;
using codetabletest::CodeTableTest;
using codetabletest::Fields;

// Every test starts with one breed on file, BRA Brahman; a test that needs an empty breed list has
// to empty ZTB10 itself.
class BreedsTest : public CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        add(file::ZTB10, {{"B10:BREEDCODE", "BRA"}, {"B10:BREEDDESCRIPTION", "Brahman"}});
    }
    // Runs a per-breed window with BRA in the ZTB10 buffer.
    Window& startForBrahman(void (*procedure)(), const std::string& title, int request = 0) {
        // The buffer is filled directly, without reading a record. The per-breed windows take both
        // fields from it: the code picks the rows and primes new ones, and the description shows
        // in the titles.
        return start(procedure, title, request, [] {
            B10().BREEDCODE = "BRA";
            B10().BREEDDESCRIPTION = "Brahman";
        });
    }
    // Deleting asks twice, and the answers must be waiting before ?Delete is pressed, so call this
    // first.
    void answerBothDeleteQuestions() {
        host.answer("Yes");
        host.answer("Yes");
    }
};

// Each round puts BRA in one other file and tries to delete the breed. Only its own bands and
// results may go with it; a record in one of the other files listed makes the delete fail.
TEST_F(BreedsTest, ABreedGoesWithItsBandsAndResultsButNotWhileAnotherFileUsesIt) {
    struct Case {
        const char* what;
        int file;
        Fields record;
        // Whether the breed, and its inspection result with it, is gone after the delete.
        bool deleted;
    } cases[] = {
        {"bands and results only", file::ZTB12, {{"B12:BREEDCODE", "BRA"}, {"B12:SEX", "1"}}, true},
        {"a breed type", file::ZTB15, {{"B15:BREEDCODE", "BRA"}, {"B15:BREEDTYPE", "A"}}, false},
        {"a generation", file::ZTB16, {{"B16:BREEDCODE", "BRA"}, {"B16:GENERATION", "F1"}}, false},
        {"a sire", file::ZTS10, {{"S10:SIRENUMBER", "1"}, {"S10:BREEDCODE", "BRA"}}, false},
        {"an animal",
         file::ZTC10,
         {{"C10:ANIMALNUMBER", "1"}, {"C10:ANIMALCODE", "A1"}, {"C10:BREEDCODE", "BRA"}},
         false},
        {"a calving", file::ZTC15, {{"C15:CALVINGNUMBER", "1"}, {"C15:BREEDCODE", "BRA"}}, false},
        {"a linear trait", file::ZTB11, {{"B11:BREEDCODE", "BRA"}, {"B11:TRAITNUMBER", "1"}}, false},
        {"a stock-register class",
         file::ZTR10,
         {{"R10:REGISTERNUMBER", "1"}, {"R10:DESCRIPTION", "Cows"}, {"R10:ANIMALTYPE", "1"}, {"R10:BREEDCODE", "BRA"}},
         false},
        {"an inspected animal",
         file::ZTB22,
         {{"B22:INSPECTIONNUMBER", "1"}, {"B22:ANIMALCODE", "A1"}, {"B22:BREEDCODE", "BRA"}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A result is on file in every round, so a refused delete is also seen to leave the
        // breed's results in place: it takes everything or nothing.
        add(file::ZTB17, {{"B17:BREEDCODE", "BRA"}, {"B17:REJECTIONCODE", "X"}});
        add(c.file, c.record);
        Window& w = start(vlks1::Breeds, "Breed Files");
        answerBothDeleteQuestions();
        host_.press(w, "?Delete");
        host_.press(w, "?Close");
        EXPECT_EQ(column(file::ZTB10, "B10:BREEDCODE").empty(), c.deleted);
        EXPECT_EQ(column(file::ZTB17, "B17:BREEDCODE").empty(), c.deleted);
        // The next round must find only its own record using BRA, so both files are emptied
        // whatever the outcome.
        emptyFile(access(c.file));
        emptyFile(access(file::ZTB17));
        // A refused delete left the breed on file; adding it then would be a second BRA.
        if (c.deleted) add(file::ZTB10, {{"B10:BREEDCODE", "BRA"}, {"B10:BREEDDESCRIPTION", "Brahman"}});
    }
}

// Types and animals block a delete of their breed, but a rename goes through and changes the code
// in them, as it does in the bands.
TEST_F(BreedsTest, ARenamedBreedIsCarriedIntoItsTablesAndAnimals) {
    add(file::ZTB15, {{"B15:BREEDCODE", "BRA"}, {"B15:BREEDTYPE", "A"}});
    add(file::ZTB12, {{"B12:BREEDCODE", "BRA"}, {"B12:SEX", "1"}});
    animal(1, "A1");
    changeAnimal(1, [](ZTC10Record& c) { c.BREEDCODE = "BRA"; });
    Window& w = start(vlks1::Breeds, "Breed Files");
    host_.press(w, "?Change");
    Window& form = host_.window("Edit Breeds");
    host_.type(form, "?B10:BREEDCODE", "BRH");
    host_.press(form, "?OK");
    host_.press(w, "?Close");
    EXPECT_EQ(column(file::ZTB10, "B10:BREEDCODE"), std::vector<std::string>{"BRH"});
    EXPECT_EQ(column(file::ZTB15, "B15:BREEDCODE"), std::vector<std::string>{"BRH"});
    EXPECT_EQ(column(file::ZTB12, "B12:BREEDCODE"), std::vector<std::string>{"BRH"});
    // Read back from the file, as no window here shows the animal; clipped, because the field may
    // be padded with blanks.
    EXPECT_EQ(animalOnDisk(1).BREEDCODE.clipped(), "BRH");
}

// Three buttons need a listed breed and are disabled without one. Inspections stays open in both
// cases: with an empty list its title simply ends without a breed name.
TEST_F(BreedsTest, TheHubButtonsFollowTheListAndThePickerHidesThree) {
    emptyFile(access(file::ZTB10));
    Window& empty = start(vlks1::Breeds, "Breed Files");
    EXPECT_FALSE(host_.enabled(empty, "?CorrectionFactors"));
    EXPECT_FALSE(host_.enabled(empty, "?BreedTypes"));
    EXPECT_FALSE(host_.enabled(empty, "?Generations"));
    EXPECT_TRUE(host_.enabled(empty, "?Inspections"));
    host_.press(empty, "?Inspections");
    host_.press(host_.window("Inspection Results for "), "?Close");
    host_.press(empty, "?Close");

    add(file::ZTB10, {{"B10:BREEDCODE", "BRA"}, {"B10:BREEDDESCRIPTION", "Brahman"}});
    // SelectRecord makes the hub a picker, which hides the three buttons instead of disabling
    // them, even though a breed is listed.
    Window& picker = start(vlks1::Breeds, "Breed Files", classlib::SelectRecord);
    EXPECT_FALSE(host_.visible(picker, "?CorrectionFactors"));
    EXPECT_FALSE(host_.visible(picker, "?BreedTypes"));
    EXPECT_FALSE(host_.visible(picker, "?Generations"));
    EXPECT_TRUE(host_.visible(picker, "?Inspections"));
    host_.press(picker, "?Inspections");
    Window& results = host_.window("Inspection Results for Brahman");
    // The request to select belongs to the hub alone and is not handed on to the window it opens.
    EXPECT_FALSE(host_.visible(results, "?Select"));  // maintenance
    host_.press(results, "?Close");
    host_.press(picker, "?Close");
    // Closing the picker without choosing a breed counts as a cancel for its caller.
    EXPECT_EQ(response, classlib::RequestCancelled);
}

TEST_F(BreedsTest, BandsAreEnteredInASeriesEachPrimedFromTheOneBefore) {
    // The only sex on file, so the 7 typed below is unknown and the picker's first row is 2.
    add(file::ZKS03, {{"CS03:SEX", "2"}, {"CS03:DESCRIPTION", "Male"}});
    Window& w =
        startForBrahman(vlks1::BreedCorrectionFactors, "Breed Correction Factors for (BRA) - Brahman");
    host_.press(w, "?Insert");
    Window& form = host_.window("Edit Breed Correction Factors");
    EXPECT_EQ(host_.screen(form, "?B12:BREEDCODE"), "BRA");
    host_.type(form, "?B12:DESCRIPTION", "Young dams");
    host_.type(form, "?B12:SEX", "7");  // not a sex: the picker opens
    Window& sexes = host_.window("Select a Sex");
    host_.doubleClick(sexes, "?Browse:1", 1);
    EXPECT_EQ(host_.screen(form, "?B12:SEX"), "2");
    host_.type(form, "?B12:MINIMUMCALVINGAGE", "0");
    host_.type(form, "?B12:MAXIMUMCALVINGAGE", "11");
    host_.type(form, "?B12:CORRECTIONFACTOR", "12.5");
    host_.press(form, "?OK");
    // The next band: same sex and description, minimum 12; a maximum below it is raised.
    EXPECT_EQ(host_.screen(form, "?B12:SEX"), "2");
    EXPECT_EQ(host_.screen(form, "?B12:DESCRIPTION"), "Young dams");
    // The minimum follows the maximum just saved: 11 + 1 = 12, which leaves no gap or overlap
    // between bands.
    EXPECT_EQ(host_.screen(form, "?B12:MINIMUMCALVINGAGE"), "12");
    host_.type(form, "?B12:MAXIMUMCALVINGAGE", "5");
    host_.press(form, "?OK");
    // After each OK the form stays open for another band, so a series ends with Cancel; the third
    // band, never confirmed, is not saved.
    host_.press(form, "?Cancel");
    host_.press(w, "?Close");
    EXPECT_EQ(column(file::ZTB12, "B12:MINIMUMCALVINGAGE"), (std::vector<std::string>{"0", "12"}));
    // The 5 typed for the second band lies below its minimum of 12 and is saved as 12.
    EXPECT_EQ(column(file::ZTB12, "B12:MAXIMUMCALVINGAGE"), (std::vector<std::string>{"11", "12"}));
    // Nothing was typed here: the bands are numbered in the order they were entered.
    EXPECT_EQ(column(file::ZTB12, "B12:MONTHAGE"), (std::vector<std::string>{"1", "2"}));
}

TEST_F(BreedsTest, TheGenerationMatrixIsCompletedCleanedAndRenamed) {
    // Gives each matrix row as bull x cow = calf, an empty calf leaving nothing after the sign.
    // The three columns are read separately and joined by position, and sorting makes the expected
    // lists independent of the file's order.
    auto matrix = [this] {
        std::vector<std::string> rows;
        const auto bulls = column(file::ZTB16A, "B16A:BULLGENERATION");
        const auto cows = column(file::ZTB16A, "B16A:COWGENERATION");
        const auto calves = column(file::ZTB16A, "B16A:CALFGENERATION");
        for (std::size_t i = 0; i < bulls.size(); ++i)
            rows.push_back(bulls[i] + "x" + cows[i] + "=" + calves[i]);
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    Window& w = startForBrahman(vlks1::BreedGenerations, "F Generations for Brahman");
    // Codes typed in lower case are stored in capitals. Each new generation is paired with every
    // one there, itself included, as bull and as cow: two generations make 2 x 2 = 4 rows.
    for (const char* code : {"f1", "f2"}) {
        host_.press(w, "?Insert");
        host_.type(w, "?EditInPlace", code);
        host_.key(w, Key::Enter);
    }
    EXPECT_EQ(matrix(), (std::vector<std::string>{"F1xF1=", "F1xF2=", "F2xF1=", "F2xF2="}));
    // The calf cell of F1 x F2: a generation the breed has.
    host_.pick(w, "?Browse:1", 1);
    // Row 2 of the matrix list is F1 x F2, and column 3 its calf.
    host_.doubleClick(w, "?Browse:2", 2, 3);
    host_.type(w, "?EditInPlace", "f2");
    host_.key(w, Key::Enter);
    host_.press(w, "?Insert");
    host_.type(w, "?EditInPlace", "F3");
    host_.key(w, Key::Enter);
    EXPECT_EQ(matrix().size(), 9u);
    // Completing the matrix for F3 adds five rows to the four and keeps the calf already entered.
    EXPECT_EQ(matrix()[1], "F1xF2=F2");
    // Renaming F2 reaches it as bull, cow and calf generation.
    host_.pick(w, "?Browse:1", 2);
    // Ctrl+Enter opens the picked row, F2, for editing in place.
    host_.key(w, Key::CtrlEnter);
    host_.type(w, "?EditInPlace", "F4");
    host_.key(w, Key::Enter);
    const auto renamed = matrix();
    EXPECT_EQ(std::count_if(renamed.begin(), renamed.end(),
                            [](const std::string& r) { return r.find("F2") != std::string::npos; }),
              0);
    // This row held F2 both as cow and as calf, so both must have changed.
    EXPECT_NE(std::find(renamed.begin(), renamed.end(), "F1xF4=F4"), renamed.end());
    // Deleting F4 takes its rows as bull and cow and blanks it as calf.
    host_.pick(w, "?Browse:1", 3);  // F1, F3, F4
    host_.press(w, "?Delete");
    // F4 was bull in three of the nine rows and cow in three, one of them shared: 9 - 5 = 4 rows
    // remain.
    EXPECT_EQ(matrix(), (std::vector<std::string>{"F1xF1=", "F1xF3=", "F3xF1=", "F3xF3="}));
    // The matrix list's Insert and Delete change nothing.
    host_.press(w, "?Insert:2");
    host_.press(w, "?Delete:2");
    EXPECT_EQ(matrix().size(), 4u);
    host_.press(w, "?Close");
}

TEST_F(BreedsTest, TypesAndResultsBelongToTheListedBreed) {
    // Another breed's type with the same letter: it must not show in BRA's list, nor stop BRA from
    // having an "a" of its own.
    add(file::ZTB15, {{"B15:BREEDCODE", "SIM"}, {"B15:BREEDTYPE", "A"}});
    Window& types = startForBrahman(vlks1::BreedTypes, "Breed Types for BRA Brahman");
    EXPECT_TRUE(host_.rows(types, "?Browse:1").empty());
    host_.press(types, "?Insert");
    host_.type(types, "?EditInPlace", "a");
    host_.key(types, Key::Tab);
    host_.type(types, "?EditInPlace", "first type");
    host_.key(types, Key::Enter);
    host_.press(types, "?Insert");
    host_.type(types, "?EditInPlace", "a");  // again under BRA: refused
    host_.key(types, Key::Enter);
    // The refused row is still being edited; Esc drops it so that the window can close.
    host_.key(types, Key::Esc);
    host_.press(types, "?Close");
    EXPECT_EQ(column(file::ZTB15, "B15:BREEDCODE"), (std::vector<std::string>{"SIM", "BRA"}));
    // The description typed as "first type" is stored with capitals; the SIM row was added without
    // one.
    EXPECT_EQ(column(file::ZTB15, "B15:DESCRIPTION"), (std::vector<std::string>{"", "First Type"}));

    add(file::ZTB17, {{"B17:BREEDCODE", "BRA"}, {"B17:REJECTIONCODE", "P0"}, {"B17:THISPASSED", "1"}});
    Window& results = startForBrahman(vlks1::BreedRejections, "Inspection Results for Brahman");
    host_.press(results, "?Insert");
    Window& form = host_.window("Edit Inspection Remarks");
    // Unlike a breed type, a result code may repeat within a breed: P1 is saved twice and makes
    // three rows with P0. The form comes back after each OK with the breed filled in and the pass
    // mark blank.
    for (const char* code : {"P1", "P1"}) {
        EXPECT_EQ(host_.screen(form, "?B17:BREEDCODE"), "BRA");
        EXPECT_EQ(host_.screen(form, "?B17:THISPASSED"), "");
        host_.type(form, "?B17:REJECTIONCODE", code);
        host_.press(form, "?OK");
    }
    host_.press(form, "?Cancel");
    EXPECT_EQ(host_.rows(results, "?Browse:1").size(), 3u);
    // "P" shows the tick only where the result passes.
    const int list = results.find("?Browse:1");
    EXPECT_EQ(results.cellIcon(list, 1, 2), 1);  // P0, added passed
    EXPECT_EQ(results.cellIcon(list, 2, 2), 0);  // P1
    host_.press(results, "?Close");
}

TEST_F(BreedsTest, HerdsListInCodeOrderOnBothTabsAndKeepAHerdInUse) {
    // The descriptions run against the codes, so a tab sorted by description would show ZZ first.
    add(file::ZTH10, {{"H10:HERDCODE", "ZZ"}, {"H10:DESCRIPTION", "Alpha"}});
    add(file::ZTH10, {{"H10:HERDCODE", "AA"}, {"H10:DESCRIPTION", "Omega"}});
    animal(1, "A1");
    changeAnimal(1, [](ZTC10Record& c) { c.HERDCODE = "AA"; });
    Window& w = start(vlks1::Herds, "Herd Files");
    EXPECT_EQ(shown(w, 0), (std::vector<std::string>{"AA", "ZZ"}));
    host_.tab(w, "?CurrentTab", 2);
    EXPECT_EQ(shown(w, 0), (std::vector<std::string>{"AA", "ZZ"}));
    // Moves to the first row, AA, the herd the animal is in; the delete is then refused although
    // both questions are answered with Yes.
    host_.key(w, Key::CtrlHome);
    answerBothDeleteQuestions();
    host_.press(w, "?Delete");
    EXPECT_EQ(column(file::ZTH10, "H10:HERDCODE").size(), 2u);
    host_.press(w, "?Insert");
    Window& form = host_.window("Edit Herd Files");
    EXPECT_EQ(host_.screen(form, "?H10:INTERGISBUNDLENR"), "0");
    host_.type(form, "?H10:HERDCODE", "KR");
    host_.press(form, "?OK");
    host_.pick(w, "?Browse:1", 1);
    host_.key(w, Key::CtrlHome);
    // KR was added last but takes its place by code.
    EXPECT_EQ(shown(w, 0), (std::vector<std::string>{"AA", "KR", "ZZ"}));
    host_.press(w, "?Close");
    EXPECT_EQ(column(file::ZTH10, "H10:HERDCODE").size(), 3u);
}

}  // namespace
