// The code-table family through the headless host: one table over the
// maintained members drives the same steps (empty list, insert and Esc, the
// entry rule, a duplicate code in another case, Down, delete kind); the
// pickers give the caller's buffer back; the referential rules reach the
// animals; the phases keep their age window.
#include <gtest/gtest.h>

#include "codetables/Vlk02.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
namespace Key = classlib::Key;
using classlib::Window;
using codetabletest::CodeTableTest;

// One row of the table that drives the common test. The title serves both to find the window and
// to name the member when a check fails.
struct Member {
    void (*procedure)();
    const char* title;
    int file;
    const char* code;         // the code field
    // Null for a table that has only a code column; the test then skips the Tab and the
    // description checks.
    const char* description;  // the description field
    const char* typed;        // typed into a new row's code cell
    // Differs from typed where the column has an entry rule: "rd" is stored as "RD", while the
    // qualifier "and" stays as it is.
    const char* stored;       // what the entry rule makes of it
    const char* typedDescription;
    const char* storedDescription;
    bool confirmed;  // the delete asks (FCDELETE, then the platform's question)
    bool headerSort;
    // The test checks only whether this is above 0, that is, whether the window has a tab sheet at
    // all.
    int tabs;
};

// Descriptions are mostly kept as typed; the identification methods are the exception here,
// turning "ear tag left" into "Ear Tag Left".
const Member kMembers[] = {
    {vlk02::Colours, "Animal Colour Files", file::ZTC50, "C50:COLOURCODE", "C50:DESCRIPTION", "rd", "RD",
     "dark red", "dark red", true, true, 0},
    {vlk02::Countries, "Country Files", file::ZTC20, "C20:COUNTRYCODE", "C20:COUNTRYNAME", "za", "ZA",
     "south africa", "south africa", true, false, 2},
    {vlk02::IDMethods, "Methods of Identification", file::ZKS21, "CS21:IDMETHOD", "CS21:DESCRIPTION", "et",
     "ET", "ear tag left", "Ear Tag Left", false, true, 0},
    {vlk02::IndexGroups, "Index Groups", file::ZKS41, "CS41:INDEXGROUP", "CS41:DESCRIPTION", "ig", "IG",
     "group one", "group one", false, false, 2},
    {vlk02::Patterns, "Animal Pattern Files", file::ZTC51, "C51:PATTERNCODE", "C51:DESCRIPTION", "sp", "SP",
     "spotted", "spotted", true, false, 2},
    {vlk02::EyeCodes, "Animal EyeCodes Files", file::ZTE20, "E20:EYECODE", "E20:EYEDESCRIPTION", "pe", "PE",
     "pink eye", "pink eye", true, false, 2},
    {vlk02::VeterinaryClasses, "Veterinary Classes", file::ZTV15, "V15:CLASSCODE", "V15:DESCRIPTION", "ab",
     "AB", "antibiotics", "antibiotics", true, false, 2},
    {vlk02::QueryOperators, "Querry Operators", file::ZTQ03, "Q03:OPERATORSIGN", nullptr, ">=", ">=", nullptr,
     nullptr, false, false, 0},
    {vlk02::QueryQualifiers, "Querry Qualifiers", file::ZTQ04, "Q04:QUERYQUALIFIER", nullptr, "and", "and",
     nullptr, nullptr, false, false, 0},
};

class CodeTableWindowsTest : public CodeTableTest {};

// Each pass needs an empty table at the start and deletes the one record it made, so the
// empty-list checks and the counts of one hold for every member.
TEST_F(CodeTableWindowsTest, EveryMaintainedMemberEditsInPlaceByTheSameRules) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.title);
        Window& w = start(m.procedure, m.title);
        // An empty table: only Insert; Select is hidden outside select mode.
        EXPECT_FALSE(host_.enabled(w, "?Change"));
        EXPECT_FALSE(host_.enabled(w, "?Delete"));
        EXPECT_FALSE(host_.visible(w, "?Select"));
        // find() gives 0 for a control that the window does not have.
        EXPECT_EQ(w.find("?CurrentTab") != 0, m.tabs > 0);
        // Insert and Esc: nothing written, the row gone.
        host_.press(w, "?Insert");
        host_.key(w, Key::Esc);
        EXPECT_TRUE(host_.rows(w, "?Browse:1").empty());
        // A new row: the entry rules of its columns.
        host_.press(w, "?Insert");
        host_.type(w, "?EditInPlace", m.typed);
        if (m.description) {
            host_.key(w, Key::Tab);
            host_.type(w, "?EditInPlace", m.typedDescription);
        }
        host_.key(w, Key::Enter);
        EXPECT_EQ(column(m.file, m.code), std::vector<std::string>{m.stored});
        if (m.description) {
            EXPECT_EQ(column(m.file, m.description), std::vector<std::string>{m.storedDescription});
        }
        EXPECT_TRUE(host_.enabled(w, "?Change"));
        // The same code again in another letter case: refused, the row still in editing.
        host_.press(w, "?Insert");
        // Types the code in the opposite case: "rd" for a stored "RD", "AND" for a stored "and".
        // The sign ">=" has no letters, so it is simply repeated.
        host_.type(w, "?EditInPlace",
                   rt::lower(m.stored) == m.stored ? rt::upper(m.stored) : rt::lower(m.stored));
        // Questions and message boxes are added up, so the refusal counts whichever of the two
        // ways it is raised.
        const std::size_t shownBefore = host_.asked().size() + host.shown().size();
        host_.key(w, Key::Enter);
        EXPECT_GT(host_.asked().size() + host.shown().size(), shownBefore);
        EXPECT_EQ(column(m.file, m.code).size(), 1u);
        // The refused row is still being edited; it has to be dropped before the list can take the
        // delete.
        host_.key(w, Key::Esc);
        // Delete: the confirmed kind asks twice (No to the second keeps it), the immediate kind not at all.
        const std::size_t asked = host.shown().size();
        host_.key(w, Key::CtrlHome);
        if (m.confirmed) {
            // The first delete is answered Yes and then No. Both questions must have been put,
            // hence asked + 2, and the record must survive.
            host.answer("Yes");
            host.answer("No");
            host_.press(w, "?Delete");
            EXPECT_EQ(host.shown().size(), asked + 2);
            EXPECT_FALSE(column(m.file, m.code).empty());
            // These two answers are for the delete after this block, which both kinds share.
            host.answer("Yes");
            host.answer("Yes");
        }
        host_.press(w, "?Delete");
        EXPECT_TRUE(column(m.file, m.code).empty());
        // The immediate kind had no answers queued, and the count of boxes must be what it was
        // before the delete.
        if (!m.confirmed) {
            EXPECT_EQ(host.shown().size(), asked);
        }
        host_.press(w, "?Close");
        // start() sets response only after the procedure has returned, so this value belongs to a
        // window that has ended.
        EXPECT_EQ(response, classlib::RequestCompleted);
    }
}

TEST_F(CodeTableWindowsTest, DownSavesTheRowAndEditsTheNextInTheSameColumn) {
    add(file::ZKS41, {{"CS41:INDEXGROUP", "A1"}, {"CS41:DESCRIPTION", "First"}});
    add(file::ZKS41, {{"CS41:INDEXGROUP", "B2"}, {"CS41:DESCRIPTION", "Second"}});
    Window& w = start(vlk02::IndexGroups, "Index Groups");
    // Opens row 1 in its second column, the description. Down must save "Premier" and open the
    // description of row 2; if it went to the code column instead, "Runner up" would overwrite B2.
    host_.doubleClick(w, "?Browse:1", 1, 2);
    host_.type(w, "?EditInPlace", "Premier");
    host_.key(w, Key::Down);
    host_.type(w, "?EditInPlace", "Runner up");
    host_.key(w, Key::Enter);
    EXPECT_EQ(column(file::ZKS41, "CS41:DESCRIPTION"), (std::vector<std::string>{"Premier", "Runner up"}));
    host_.press(w, "?Close");
}

TEST_F(CodeTableWindowsTest, APickerHandsBackTheRowOrTheCallersBufferByteForByte) {
    add(file::ZTC50, {{"C50:COLOURCODE", "BL"}, {"C50:DESCRIPTION", "Black"}});
    add(file::ZTC50, {{"C50:COLOURCODE", "RD"}, {"C50:DESCRIPTION", "Red"}});
    std::string code, description;
    // ZZ is the code of no stored record, so finding it afterwards can only mean that the caller's
    // buffer was put back.
    auto before = [] {
        C50().COLOURCODE = "ZZ";
        C50().DESCRIPTION = "Caller";
    };
    auto after = [&] {
        code = C50().COLOURCODE.clipped();
        description = C50().DESCRIPTION.clipped();
    };
    Window& w = start(vlk02::Colours, "Animal Colour Files", classlib::SelectRecord, before, after);
    EXPECT_TRUE(host_.visible(w, "?Select"));
    // Moving the highlight first makes the list work with another row, so the check does not rest
    // on an untouched window.
    host_.key(w, Key::Down);
    host_.close(w);
    EXPECT_EQ(response, classlib::RequestCancelled);
    EXPECT_EQ(code, "ZZ");
    EXPECT_EQ(description, "Caller");

    Window& again = start(vlk02::Colours, "Animal Colour Files", classlib::SelectRecord, before, after);
    // In select mode a double click chooses the row and ends the window instead of opening a cell.
    // The buffer then holds the chosen record, no longer ZZ.
    host_.doubleClick(again, "?Browse:1", 2);
    EXPECT_EQ(response, classlib::RequestCompleted);
    EXPECT_EQ(code, "RD");
    EXPECT_EQ(description, "Red");
}

TEST_F(CodeTableWindowsTest, PickerOnlyMembersOfferNoEditingAndFilterTheirRows) {
    add(file::ZKS70,
        {{"CS70:ANIMALCLASS", "1"}, {"CS70:DESCRIPTION", "Breeding cow"}, {"CS70:DISPLAYRECORD", "1"}});
    // DISPLAYRECORD is 0, so class 3 is on file but must not be offered.
    add(file::ZKS70, {{"CS70:ANIMALCLASS", "3"}, {"CS70:DESCRIPTION", "Ox"}, {"CS70:DISPLAYRECORD", "0"}});
    add(file::ZKS70,
        {{"CS70:ANIMALCLASS", "4"}, {"CS70:DESCRIPTION", "Heifer"}, {"CS70:DISPLAYRECORD", "1"}});
    std::uint16_t picked = 0;
    // The caller's buffer starts on class 3, the hidden one, so the picker also has to cope with a
    // current value that is not in its list.
    Window& w = start(
        vlk02::SelectAnimalClass, "Select an Animal Class", classlib::SelectRecord,
        [] { CS70().ANIMALCLASS = 3; }, [&] { picked = CS70().ANIMALCLASS; });
    EXPECT_EQ(shown(w, 0), (std::vector<std::string>{"1", "4"}));
    EXPECT_EQ(w.find("?Insert"), 0);
    // The missing buttons are not enough: the keys for insert and delete must do nothing either.
    // Two rows stay listed and three records stay on file.
    host_.key(w, Key::Insert);
    host_.key(w, Key::Delete);
    EXPECT_EQ(shown(w, 0).size(), 2u);
    EXPECT_EQ(column(file::ZKS70, "CS70:ANIMALCLASS").size(), 3u);
    // Row 2 of the list is class 4, as the hidden class 3 takes no row; counting records instead
    // would give 3.
    host_.doubleClick(w, "?Browse:1", 2);
    EXPECT_EQ(response, classlib::RequestCompleted);
    EXPECT_EQ(picked, 4);

    add(file::ZKS17, {{"CS17:CODE", "P"}, {"CS17:DESCRIPTION", "Polled"}});
    Window& horn = start(vlk02::SelectHornStatus, "Select Horn Status", classlib::SelectRecord);
    EXPECT_EQ(horn.find("?CurrentTab"), 0);
    EXPECT_EQ(horn.property(classlib::Prop::Dialog), "1");  // never a child window of the frame
    host_.press(horn, "?Cancel");
    EXPECT_EQ(response, classlib::RequestCancelled);
}

// Three rules are covered. A changed colour code is carried to its users and a used colour cannot
// be deleted; a deleted country is blanked in the animal; a used index group is refused.
TEST_F(CodeTableWindowsTest, CodeChangesAndDeletesReachTheAnimalsByTheFilesRules) {
    add(file::ZTC50, {{"C50:COLOURCODE", "RD"}, {"C50:DESCRIPTION", "Red"}});
    add(file::ZTC20, {{"C20:COUNTRYCODE", "ZA"}, {"C20:COUNTRYNAME", "South Africa"}});
    add(file::ZKS41, {{"CS41:INDEXGROUP", "A1"}, {"CS41:DESCRIPTION", "Used"}});
    add(file::ZKS41, {{"CS41:INDEXGROUP", "B2"}, {"CS41:DESCRIPTION", "Free"}});
    animal(1, "AB1");
    changeAnimal(1, [](ZTC10Record& c) {
        c.COLOURCODE = "RD";
        c.COUNTRYCODE = "ZA";
        c.INDEXGROUP = "A1";
    });
    // A calf record at a calving holds a colour code as well, so the change must reach two files.
    add(file::ZTC16, {{"C16:CALVINGNUMBER", "1"}, {"C16:CALFCODE", "AB1"}, {"C16:COLOURCODE", "RD"}});

    Window& colours = start(vlk02::Colours, "Animal Colour Files");
    host_.key(colours, Key::CtrlEnter);
    host_.type(colours, "?EditInPlace", "dr");
    host_.key(colours, Key::Enter);
    // The animal is read from disk, so the new code must have been written there and not merely be
    // in a buffer.
    EXPECT_EQ(animalOnDisk(1).COLOURCODE.clipped(), "DR");
    EXPECT_EQ(column(file::ZTC16, "C16:COLOURCODE"), std::vector<std::string>{"DR"});
    host.answer("Yes");
    host.answer("Yes");
    host_.press(colours, "?Delete");  // used: refused
    EXPECT_EQ(column(file::ZTC50, "C50:COLOURCODE"), std::vector<std::string>{"DR"});
    host_.press(colours, "?Close");

    Window& countries = start(vlk02::Countries, "Country Files");
    host.answer("Yes");
    host.answer("Yes");
    host_.press(countries, "?Delete");
    EXPECT_TRUE(column(file::ZTC20, "C20:COUNTRYCODE").empty());
    // Here the delete succeeds although the animal used the country, and the animal is left with
    // an empty code instead of one that no longer exists.
    EXPECT_EQ(animalOnDisk(1).COUNTRYCODE.clipped(), "");
    host_.press(countries, "?Close");

    Window& groups = start(vlk02::IndexGroups, "Index Groups");
    const std::size_t asked = host.shown().size();
    host_.press(groups, "?Delete");  // A1: used, refused without a question first
    EXPECT_EQ(column(file::ZKS41, "CS41:INDEXGROUP").size(), 2u);
    // Exactly one more box than before: the refusal comes straight away, with no question ahead of
    // it.
    EXPECT_EQ(host.shown().size(), asked + 1);  // the refusal only
    host_.pick(groups, "?Browse:1", 2);
    host_.press(groups, "?Delete");  // B2: gone at once
    EXPECT_EQ(column(file::ZKS41, "CS41:INDEXGROUP"), std::vector<std::string>{"A1"});
    host_.press(groups, "?Close");
}

// All cases start from age 205 in a window from 180 to 250. A From or To that crosses the age is
// set back to it, so From 210 becomes 205. A changed age wins and takes the crossed limit along:
// 260 raises To to 260, and 170 lowers From to 170.
TEST_F(CodeTableWindowsTest, PhaseCellsKeepTheAgeWindowAroundTheMeasureAge) {
    struct Case {
        const char* what;
        int cell;  // 3 Age, 4 From, 5 To
        const char* typed;
        // All three ages are listed for each case, so a change that wrongly moves the other limit
        // is caught too.
        std::vector<std::string> ages;  // Age, From, To after leaving the cell
    } cases[] = {
        {"From above Age", 4, "210", {"205", "205", "250"}},
        {"To below Age", 5, "200", {"205", "180", "205"}},
        {"From within", 4, "190", {"205", "190", "250"}},
        {"Age raised past To", 3, "260", {"260", "180", "260"}},
        {"Age lowered below From", 3, "170", {"170", "170", "250"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case puts back the same phase 1, so the ages changed by the case before cannot
        // carry over.
        emptyFile(access(file::ZKS40));
        add(file::ZKS40, {{"CS40:PHASENUMBER", "1"},
                          {"CS40:PHASECODE", "WEA"},
                          {"CS40:DESCRIPTION", "Weaning"},
                          {"CS40:MEASUREDAYS", "205"},
                          {"CS40:YOUNGESTDAYSAGE", "180"},
                          {"CS40:OLDESTDAYSAGE", "250"}});
        Window& w = start(vlk02::PhaseClasses, "Performance Testing Phases");
        host_.doubleClick(w, "?Browse:1", 1, c.cell);
        host_.type(w, "?EditInPlace", c.typed);
        host_.key(w, Key::Enter);
        EXPECT_EQ(column(file::ZKS40, "CS40:MEASUREDAYS"), std::vector<std::string>{c.ages[0]});
        EXPECT_EQ(column(file::ZKS40, "CS40:YOUNGESTDAYSAGE"), std::vector<std::string>{c.ages[1]});
        EXPECT_EQ(column(file::ZKS40, "CS40:OLDESTDAYSAGE"), std::vector<std::string>{c.ages[2]});
        host_.press(w, "?Close");
    }
    // A new phase takes the next number; deleting asks nothing.
    Window& w = start(vlk02::PhaseClasses, "Performance Testing Phases");
    host_.press(w, "?Insert");
    // Typing starts in the code cell, since the number is not entered by hand: phase 1 is left
    // from the last case, so the new one gets 2.
    host_.type(w, "?EditInPlace", "YRL");
    host_.key(w, Key::Enter);
    EXPECT_EQ(column(file::ZKS40, "CS40:PHASENUMBER"), (std::vector<std::string>{"1", "2"}));
    const std::size_t asked = host.shown().size();
    // Goes back to the top row, phase 1, so the delete removes WEA and the new YRL is the one that
    // remains.
    host_.key(w, Key::CtrlHome);
    host_.press(w, "?Delete");
    EXPECT_EQ(host.shown().size(), asked);
    EXPECT_EQ(column(file::ZKS40, "CS40:PHASECODE"), std::vector<std::string>{"YRL"});
    host_.press(w, "?Close");
}

}  // namespace
