// Find and replace, key building and the export of a table's browse window.
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "dictionary/Records.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/runtime/ListSeparator.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/CFILTERLIST.h"
#include "tablebrowser/classes/FindReplace.h"
#include "tablebrowser/tool/RegisterDictionary.h"
#include "tablebrowser/tool/TableBrowserLinks.h"
#include "tests/tablebrowser/TableBrowserFixture.h"

namespace tablebrowser {
namespace {

// Runs a table of searches through MatchFindValue. A fresh ColumnSettings is filled for every row,
// so no search inherits a type or case flag from the one before it.
TEST(MatchFindValue, EachFindTypeWithAndWithoutCase) {
    struct Case {
        std::uint8_t type;
        bool sensitive;
        const char* find;
        const char* value;
        bool matches;
    };
    // Trailing blanks do not count in a whole match, so "bull" finds "BULL  ", but "bul" does not
    // find "bull". In "b?l*" the ? takes the u of "Bull calf" and the * takes "l calf"; with case
    // on it fails at the capital B. Type 0 matches nothing, not even equal text.
    const Case cases[] = {
        {FindWhole, false, "bull", "BULL  ", true},       {FindWhole, true, "bull", "BULL", false},
        {FindWhole, false, "bul", "bull", false},         {FindAnywhere, false, "UL", "bull", true},
        {FindAnywhere, true, "UL", "bull", false},        {FindWildcard, false, "b?l*", "Bull calf", true},
        {FindWildcard, true, "b?l*", "Bull calf", false}, {FindWildcard, false, "*calf", "bull", false},
        {FindWhole, false, "54425", "54425", true},       {0, false, "x", "x", false},
    };
    for (const Case& c : cases) {
        ColumnSettings settings;
        settings.colfindtype = c.type;
        settings.colfindcase = c.sensitive;
        settings.colfindstring = c.find;
        // The search and the value go into the failure message because the rows share this one
        // line, which alone would not tell which row failed.
        EXPECT_EQ(c.matches, MatchFindValue(c.value, settings)) << c.find << " in " << c.value;
    }
}

// Fixture with four animals in the table and a browse object per dictionary file. Tests start a
// browse on a thread of `windows`, queue answers on `host` before the press that needs them, then
// compare the boxes shown and the records stored. The helpers drive the find window and read the
// table back.
class BrowseToolsTest : public TableBrowserTest {
  protected:
    void SetUp() override {
        TableBrowserTest::SetUp();
        // ADDFILE refuses a dictionary that has no file list (the Afrikaans test at the end shows
        // its message), so the queue is attached before the tables are registered.
        dictionary.SETFILEDEFQ(files);
        RegisterDictionary(dictionary);
        // The browse objects are built from the dictionary, so this has to follow the
        // registration.
        browsers = prepareBrowseObjects(dictionary, list, nullptr);
        // The first element spells out std::tuple to give the list its type; the others are
        // converted to it. The names are chosen for the searches: two begin with "bru" when case
        // is ignored, and "bruno" alone starts with a small letter. The codes differ because the
        // key on them is unique.
        for (const auto& [number, code, name] : {std::tuple{1u, "C1", "Bella"},
                                                 {2u, "A2", "bruno"},
                                                 {3u, "B3", "Daisy"},
                                                 {4u, "D4", "Brutus"}}) {
            // Clears the buffer so that no field of the animal inserted before is carried into
            // this record.
            dict::Access::ZTC10().ClearBuffer();
            dict::C10().ANIMALNUMBER = number;
            dict::C10().ANIMALCODE = code;
            dict::C10().NAME = name;
            ASSERT_EQ(0, dict::Access::ZTC10().Insert());
        }
    }
    // Browse objects stand at the same index as their file in the dictionary, hence the lookup by
    // file rather than by a fixed number.
    ZEDUZIRIDAZIVA& animals() { return *browsers.at(dict::indexOf(*dict::findFile("ZTC10"))); }
    // Gives the column's position counted from 1, as windows.pick() takes it, or 0 when no column
    // has the heading.
    static int columnOf(classlib::Window& window, const std::string& heading) {
        const auto& columns = window.control("?LIST").format.columns;
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].heading == heading) return static_cast<int>(i + 1);
        return 0;
    }
    // Reads the names from the table itself and not from the browse list, so a test sees what was
    // really stored. The reading moves through this thread's record buffer and leaves it changed.
    // The tests rely on the names coming back in the order SetUp inserted them.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        auto& file = dict::Access::ZTC10();
        file.ClearBuffer();
        file.SetOrder(0);
        while (file.Next() == 0) out.push_back(std::string(dict::C10().NAME.clipped()));
        return out;
    }
    // Opens the find window on a column of the highlighted row and fills it in.
    void ask(classlib::Window& browse, int row, const std::string& heading, const std::string& find, int type,
             bool sensitive = false, const std::string& replacement = {}) {
        // The column picked here decides which field is searched; the find window has no choice of
        // its own in these steps, and the next check on ?FIELDNAME proves that the right one was
        // taken.
        windows.pick(browse, "?LIST", row, columnOf(browse, heading));
        windows.press(browse, "?FIND");
        classlib::Window& finding = windows.window("Find and Replace");
        EXPECT_EQ(heading, finding.control("?FIELDNAME").text);
        windows.type(finding, "?THISFINDSTRING", find);
        // The option buttons are named by their value, so the find type is simply appended to the
        // control's name.
        windows.press(finding, "?THISFINDTYPE:" + std::to_string(type));
        if (sensitive) windows.press(finding, "?THISFINDCASE");
        // The column keeps its last search: replace mode is switched to what is asked.
        if (windows.visible(finding, "?THISREPLACESTRING") == replacement.empty()) {
            // Reached only when the window stands in the wrong mode, since a press in the right
            // one would switch it away. With "Rex" asked and the replacement entry hidden, the
            // button reads &Find before the press and &Replace after it.
            EXPECT_EQ(replacement.empty() ? "&Replace" : "&Find", finding.control("?FINDBUTTON").text);
            windows.press(finding, "?THISREPLACE");
        }
        EXPECT_EQ(replacement.empty() ? "&Find" : "&Replace", finding.control("?FINDBUTTON").text);
        if (!replacement.empty()) windows.type(finding, "?THISREPLACESTRING", replacement);
        // The search and every question it asks run within this press, so a test must queue its
        // answers on `host` before it calls ask().
        windows.press(finding, "?FINDBUTTON");
        EXPECT_FALSE(windows.isOpen("Find and Replace"));
    }
    // Returns the cell of the highlighted row under `heading`. The row's cells count from 0, hence
    // the minus one; an unknown heading gives 0 - 1, which as an unsigned index is far out of
    // range, so at() throws instead of returning a wrong cell.
    std::string highlighted(classlib::Window& browse, const std::string& heading) {
        return windows.row(browse, "?LIST", windows.selection(browse, "?LIST"))
            .at(static_cast<std::size_t>(columnOf(browse, heading) - 1));
    }

    FileDefQueue files;
    PRODICTIONARYCLASS dictionary;
    BrowserListQueue list;
    BrowseObjects browsers;
    // Members are destroyed in reverse order, so as the last one declared the window host goes
    // first, while the browse objects and the dictionary its windows work with still exist.
    classlib::HeadlessHost windows;
};

TEST_F(BrowseToolsTest, FindShowsEachMatchInTurnAndTheEndOfTheViewEndsTheSearchWithoutAWord) {
    windows.start([this] { animals().BROWSE(); });
    classlib::Window& browse = windows.window("ZtC10");
    // From Bella in row 1, "BRU" without case meets bruno in row 2 and then Brutus in row 4,
    // passing over Daisy.
    ask(browse, 1, "Name", "BRU", FindAnywhere);
    EXPECT_EQ("bruno", highlighted(browse, "Name"));
    // The icon of the Find button is the sign that a search is still running, and the checks below
    // use it to see when it has ended.
    EXPECT_EQ("~browsefindactive.ico", browse.control("?FIND").icon);
    windows.key(browse, classlib::Key::F(3));  // the next match, not the same record again
    EXPECT_EQ("Brutus", highlighted(browse, "Name"));
    windows.key(browse, classlib::Key::F(3));
    EXPECT_EQ("Brutus", highlighted(browse, "Name"));
    // After Brutus there is no further match: the highlight stays where it was, the icon goes
    // back, and no message box appears.
    EXPECT_EQ("~browsefind.ico", browse.control("?FIND").icon);
    EXPECT_TRUE(host.shown().empty());

    // Case counts when asked; a number column is searched through its plain text.
    ask(browse, 1, "Name", "b*", FindWildcard, true);
    // The search includes the row it starts on. Without the case flag Bella in row 1 would already
    // match "b*"; with it the capital B fails and bruno is the first hit.
    EXPECT_EQ("bruno", highlighted(browse, "Name"));
    ask(browse, 1, "AnimalNumber", "3", FindWhole);
    EXPECT_EQ("Daisy", highlighted(browse, "Name"));
    // The window shows the column's last search; Cancel ends the search.
    windows.press(browse, "?FIND");
    classlib::Window& again = windows.window("Find and Replace");
    // The window opens on the column picked last, AnimalNumber, and so shows the "3" and the
    // whole-field type just used there, not the search made on Name. The entry is trimmed because
    // its screen text may be padded.
    EXPECT_EQ("3", rt::trim(windows.screen(again, "?THISFINDSTRING")));
    EXPECT_EQ("1", windows.screen(again, "?THISFINDTYPE"));
    windows.press(again, "?CANCEL");
    EXPECT_EQ("~browsefind.ico", browse.control("?FIND").icon);
    windows.close(browse);
}

// Answers one match at a time first, then answers "All", and last tries a table that is closed to
// changes. The records are read back after each part, because the messages alone would not prove
// what was written.
TEST_F(BrowseToolsTest, ReplaceAsksAtEachMatchAndAllChangesTheRestInOneGo) {
    windows.start([this] { animals().BROWSE(); });
    classlib::Window& browse = windows.window("ZtC10");
    host.answer("No");   // bruno stays
    host.answer("Yes");  // Brutus becomes Rex, the whole field
    ask(browse, 1, "Name", "BRU", FindAnywhere, false, "Rex");
    // Two questions for two matches: Bella and Daisy do not contain "bru" and are passed over
    // without being asked about.
    ASSERT_EQ(2u, host.shown().size());
    EXPECT_EQ("Confirm", host.shown()[0].box.caption);
    EXPECT_EQ("Name||Replace: BRU|With:         Rex", host.shown()[0].box.text);
    // Brutus becomes "Rex" and not "Rextus": the match only selects the record, and the
    // replacement takes the place of the whole field.
    EXPECT_EQ((std::vector<std::string>{"Bella", "bruno", "Daisy", "Rex"}), names());
    EXPECT_EQ("~browsefind.ico", browse.control("?FIND").icon);

    // "All" from the second row on: every match there changes, one message counts them.
    host.clear();
    host.answer("All");
    ask(browse, 2, "Name", "*", FindWildcard, false, "Max");
    // One question, answered "All", and one report. The count is 3 because the search starts at
    // row 2, so Bella above it keeps her name although "*" would match her too.
    ASSERT_EQ(2u, host.shown().size());
    EXPECT_EQ("Replaced", host.shown()[1].box.caption);
    EXPECT_EQ("Number of records changed: 3", host.shown()[1].box.text);
    EXPECT_EQ((std::vector<std::string>{"Bella", "Max", "Max", "Max"}), names());
    windows.close(browse);

    // A table whose records may not be changed is not replaced in.
    animals().ALLOWCHANGE = 0;
    // ALLOWCHANGE belongs to the browse object and is set while its window is closed, so this new
    // window runs with it from the start.
    windows.start([this] { animals().BROWSE(); });
    classlib::Window& locked = windows.window("ZtC10");
    host.clear();
    ask(locked, 1, "Name", "*", FindWildcard, false, "Rex");
    // A single box, the refusal: no confirmation is asked, which is why no answer is queued for
    // this search.
    ASSERT_EQ(1u, host.shown().size());
    EXPECT_EQ("Changes are not allowed in this table", host.shown()[0].box.text);
    EXPECT_EQ((std::vector<std::string>{"Bella", "Max", "Max", "Max"}), names());
    windows.close(locked);
}

// Replacing many records is all or nothing. The first write of "Z9" succeeds and the second breaks
// the unique key, so the first has to be taken back as well.
TEST_F(BrowseToolsTest, AReplaceAllThatMeetsARefusedWriteChangesNothing) {
    windows.start([this] { animals().BROWSE(); });
    classlib::Window& browse = windows.window("ZtC10");
    host.answer("All");
    // Every animal code made the same: the second write duplicates a unique key.
    ask(browse, 1, "AnimalCode", "*", FindWildcard, false, "Z9");
    EXPECT_EQ("No record was changed.", host.shown().back().box.text);
    std::vector<std::string> codes;
    auto& file = dict::Access::ZTC10();
    file.ClearBuffer();
    file.SetOrder(0);
    while (file.Next() == 0) codes.push_back(std::string(dict::C10().ANIMALCODE.clipped()));
    // C1 is the telling one: its record was the first to become Z9, so finding the old code again
    // shows that the finished write was undone and not just the failing one left out.
    EXPECT_EQ((std::vector<std::string>{"C1", "A2", "B3", "D4"}), codes);
    windows.close(browse);
}

// Two boxes come in a fixed order, the warning about the sort order and then the usual
// confirmation. OK passes the first and Cancel stops at the second, so the number is never changed
// to 9.
TEST_F(BrowseToolsTest, ReplacingAColumnOfTheSortOrderWarnsFirst) {
    windows.start([this] { animals().BROWSE(); });
    classlib::Window& browse = windows.window("ZtC10");
    host.answer("OK");
    host.answer("Cancel");
    ask(browse, 1, "AnimalNumber", "2", FindWhole, false, "9");
    ASSERT_EQ(2u, host.shown().size());
    EXPECT_EQ("Warning", host.shown()[0].box.caption);
    EXPECT_EQ(
        "C10:ANIMALNUMBER is part of the sort order:||+C10:ANIMALNUMBER||Changing this column will change "
        "the "
        "browse sequence",
        host.shown()[0].box.text);
    EXPECT_EQ("Confirm", host.shown()[1].box.caption);
    windows.close(browse);
}

// Opened in binary so that the line ends arrive as written, which the check for "\r\n" needs. A
// file that cannot be opened gives an empty string, and the callers' searches for expected text
// then fail.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST_F(BrowseToolsTest, TheExportLeavesHiddenColumnsOutAndTakesTheLocalesListSeparator) {
    rt::setListSeparator(";");
    // The separator is taken when the browse objects are prepared. These are made while ";" is set
    // and keep it after the next line changes the setting, while animals(), prepared in SetUp,
    // still has the comma.
    BrowseObjects semicolons = prepareBrowseObjects(dictionary, list, nullptr);
    rt::setListSeparator("");
    ZEDUZIRIDAZIVA& groups = *semicolons.at(dict::indexOf(*dict::findFile("ZTG11")));
    EXPECT_EQ(";", groups.CSVSEPARATOR);
    EXPECT_EQ(",", animals().CSVSEPARATOR);
    dict::Access::ZTG11().ClearBuffer();
    dict::G11().BREEDINGGROUP = "G1";
    dict::G11().DESCRIPTION = "First";
    dict::G11().DATEIN = 54425;
    ASSERT_EQ(0, dict::Access::ZTG11().Insert());

    windows.start([&] { groups.BROWSE(); });
    classlib::Window& browse = windows.window("ZtG11");
    // Index 1 is the second column, counted from 0. A width of 0 is how a column hidden by the
    // user looks to the export.
    browse.control("?LIST").format.columns[1].width = 0;  // the user hides the description
    const auto file = folder_ / "groups.csv";
    // The answer to the file dialog is queued before the export is started; it serves one export,
    // so the second one below queues its own.
    windows.answerFile(file.string());
    windows.press(browse, "?EXPORTBUTTON");
    windows.press(windows.window("Export"), "?EXPORTNOWBUTTON");
    const std::string csv = readAll(file);
    // With the description hidden, SireNumber follows BreedingGroup directly. Both the heading and
    // the value "First" must be missing, since dropping only one of them would shift the columns
    // against their headings.
    EXPECT_EQ(0u, csv.find("\"BreedingGroup\";\"SireNumber\""));
    EXPECT_EQ(std::string::npos, csv.find("Description"));
    EXPECT_EQ(std::string::npos, csv.find("First"));
    EXPECT_NE(std::string::npos, csv.find("\r\n\"G1\";"));

    // "Formatted": the date column tagged is written as shown, quoted; cancelling the tags goes back to raw.
    windows.answerFile(file.string());
    windows.press(browse, "?EXPORTBUTTON");
    classlib::Window& exporting = windows.window("Export");
    // The button for choosing columns is hidden while the raw format is selected. Selecting format
    // 2 opens the tag window by itself.
    EXPECT_FALSE(windows.visible(exporting, "?TAGFORMATCOLUMNSBUTTON"));
    windows.press(exporting, "?EXPORTFORMAT:2");
    windows.press(windows.window("Select columns to format"), "?TAGCANCELBUTTON");
    // Cancelling the tags puts the choice back to 1, so "Formatted" never stays selected without a
    // choice of columns, and it has to be pressed again below.
    EXPECT_EQ("1", windows.screen(exporting, "?EXPORTFORMAT"));
    windows.press(exporting, "?EXPORTFORMAT:2");
    classlib::Window& tags = windows.window("Select columns to format");
    EXPECT_EQ(2u, windows.rows(tags, "?TAGQ").size());  // the two dates; text and numbers look as they are
    windows.pick(tags, "?TAGQ", 1);
    windows.press(tags, "?TAGSELECTBUTTON");
    windows.press(tags, "?TAGOKBUTTON");
    windows.press(exporting, "?EXPORTNOWBUTTON");
    // The expected date is produced with the picture @d17 instead of being written out, so the
    // test does not depend on how that picture looks here. Only the first date was tagged, so the
    // column after it is still a bare 0 without quotes.
    EXPECT_NE(std::string::npos,
              readAll(file).find(";\"" + rt::clip(rt::format(std::string_view("54425"), "@d17")) + "\";0;"));
    windows.close(browse);
}

TEST_F(BrowseToolsTest, BuildKeysRebuildsWithTheTableAloneAndTheWindowGoesOnWithIt) {
    windows.start([this] { animals().BROWSE(); });
    classlib::Window& browse = windows.window("ZtC10");
    // No: nothing happens.
    host.answer("No");
    // Entry 5 of the Tools popup builds the keys. The popup opens inside the press, so its answer
    // has to be waiting beforehand.
    windows.answerPopup(5);
    windows.press(browse, "?TOOLSBUTTON");
    // The one box is the question itself; after "No" there is neither a progress window nor a
    // report.
    EXPECT_EQ(1u, host.shown().size());
    EXPECT_FALSE(windows.isOpen("Building Keys ..."));

    dict::Access::ZTC10().Kill();  // this thread's own use of the table, from filling it
    host.clear();
    host.answer("Yes");
    windows.answerPopup(5);
    windows.press(browse, "?TOOLSBUTTON");
    ASSERT_EQ(2u, host.shown().size());
    EXPECT_EQ("Build", host.shown()[1].box.caption);
    EXPECT_EQ("Build completed", host.shown()[1].box.text);
    EXPECT_FALSE(windows.isOpen("Building Keys ..."));
    // The browse has to take the table up again after the build: its list still holds the four
    // animals, and the replace below proves that writing works too.
    EXPECT_EQ(4u, windows.rows(browse, "?LIST").size());
    host.answer("Yes");  // the table is still written to as before
    ask(browse, 1, "Name", "Bella", FindWhole, false, "Bess");
    EXPECT_EQ("Bess", names().front());

    // Open on another thread: the table cannot be had alone, and stays as it was.
    windows.start([this] { animals().BROWSE(); });
    // Both windows have the title ZtC10, so the new one is taken as the topmost instead of being
    // looked up by name.
    classlib::Window& other = windows.top();
    host.clear();
    host.answer("Yes");
    windows.answerPopup(5);
    windows.press(browse, "?TOOLSBUTTON");
    // The question still comes first; the refusal follows only after "Yes", when the table is to
    // be opened exclusively and the second window's thread has it in use.
    ASSERT_EQ(2u, host.shown().size());
    EXPECT_EQ("Cannot open exclusively", host.shown()[1].box.caption);
    windows.close(other);
    EXPECT_EQ(4u, windows.rows(browse, "?LIST").size());
    windows.close(browse);
}

// Fills in the record form the mass update opens: `name` gets `value`, in
// the value entry (basic) or the expression box (extended).
void formValue(classlib::HeadlessHost& windows, const std::string& name, const std::string& value,
               bool extended) {
    classlib::Window& form = windows.window("Edit Columns to change");
    // The first cell of a row is the column's name, and the row has to be highlighted before
    // typing because the entry belongs to the highlighted row. A name that is not listed leaves
    // the highlight where it was, so the value would go to that row.
    const auto rows = windows.rows(form, "?LIST");
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i][0] == name) windows.pick(form, "?LIST", static_cast<int>(i + 1));
    windows.type(form, extended ? "?FIELDTEXT" : "?FIELDVALUE", value);
    windows.press(form, "?OKBUTTON");
}

// Opens "Mass Update" from the Tools popup and tags the columns named.
classlib::Window& openMassUpdate(classlib::HeadlessHost& windows, classlib::Window& browse, bool extended,
                                 const std::vector<std::string>& columns) {
    // The popup's entries 3 and 4 are the basic and the extended update; the answer is queued
    // because the press opens the popup at once.
    windows.answerPopup(extended ? 4 : 3);
    windows.press(browse, "?TOOLSBUTTON");
    classlib::Window& tags = windows.window("Select columns to update");
    // The column's name is the last cell of a tag row. A name that is not in the list is passed
    // over silently, so a misspelt one shows up only later, when its value is missing.
    const auto rows = windows.rows(tags, "?TAGQ");
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (std::find(columns.begin(), columns.end(), rows[i].back()) != columns.end()) {
            windows.pick(tags, "?TAGQ", static_cast<int>(i + 1));
            windows.press(tags, "?TAGSELECTBUTTON");
        }
    windows.press(tags, "?TAGOKBUTTON");
    // The two modes differ in their window's title. When this returns, the form for the values is
    // open as well, and the caller fills it with formValue() before using the update window.
    return windows.window(extended ? "Mass update Extended - Values are expressions, nothing is checked"
                                   : "Mass update Basic - Constant values checked against pictures");
}

// The browse starts with a filter that leaves out animal 1, so three of the four records are
// updated and Bella keeps her name.
TEST_F(BrowseToolsTest, MassUpdateBasicSetsAValueInEveryRecordOfTheFilteredView) {
    windows.start([this] { animals().BROWSE("C10:ANIMALNUMBER >= 2"); });
    classlib::Window& browse = windows.window("ZtC10");
    classlib::Window& update = openMassUpdate(windows, browse, false, {"Name"});
    formValue(windows, "Name", "Rex", false);  // the value form follows the choice of columns
    EXPECT_EQ((std::vector<std::string>{"Name", "Rex"}), windows.row(update, "?EDITFIELDQ", 1));
    ASSERT_TRUE(windows.enabled(update, "?UPDATEBUTTON"));
    host.answer("Yes");
    windows.press(update, "?UPDATEBUTTON");
    ASSERT_EQ(2u, host.shown().size());
    EXPECT_NE(std::string::npos, host.shown()[0].box.text.find("according to the current filter"));
    EXPECT_EQ("Mass update", host.shown()[1].box.caption);
    // Compared from the start of the text only, because the time taken that follows differs from
    // run to run.
    EXPECT_EQ(0u, host.shown()[1].box.text.find("Number of records updated: 3||Time taken: "));
    EXPECT_EQ((std::vector<std::string>{"Bella", "Rex", "Rex", "Rex"}), names());
    windows.press(update, "?MASSCLOSEBUTTON");
    windows.close(browse);
}

TEST_F(BrowseToolsTest, MassUpdateExtendedEvaluatesPerRecordAndRejectsWhatCannotBeEvaluated) {
    windows.start([this] { animals().BROWSE(); });
    classlib::Window& browse = windows.window("ZtC10");
    classlib::Window& update = openMassUpdate(windows, browse, true, {"Name", "Sex"});
    // A text for a number column is refused, and the expressions are asked again.
    formValue(windows, "Sex", "'male'", true);
    classlib::Window& errors = windows.window("Incorrect expressions");
    const auto listed = windows.rows(errors, "?LIST");
    // Looks for the message in any row, so the test does not depend on what else the list reports,
    // such as the Name expression that has not been filled in yet.
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(),
                            [](const auto& row) { return row.back() == "Result is not a numeric value"; }));
    windows.close(errors);
    classlib::Window& again = windows.window("Edit Columns to change");
    const auto rows = windows.rows(again, "?LIST");
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i][0] == "Sex") windows.pick(again, "?LIST", static_cast<int>(i + 1));
    // Typed without pressing OK: formValue() then moves to Name, fills it in and confirms both.
    // The form must therefore keep the first expression when the highlight moves on.
    windows.type(again, "?FIELDTEXT", "C10:ANIMALNUMBER * 2");
    formValue(windows, "Name", "UPPER(C10:NAME)", true);
    ASSERT_TRUE(windows.enabled(update, "?UPDATEBUTTON"));
    host.answer("Yes");
    windows.press(update, "?UPDATEBUTTON");
    EXPECT_EQ(0u, host.shown().back().box.text.find("Number of records updated: 4"));
    EXPECT_EQ((std::vector<std::string>{"BELLA", "BRUNO", "DAISY", "BRUTUS"}), names());
    std::vector<int> sexes;
    auto& file = dict::Access::ZTC10();
    file.ClearBuffer();
    file.SetOrder(0);
    while (file.Next() == 0) sexes.push_back(static_cast<int>(dict::C10().SEX));
    // The expression is worked out anew for each record from its own number: animals 1 to 4 give
    // 2, 4, 6 and 8. One result used for all would show the same value four times.
    EXPECT_EQ((std::vector<int>{2, 4, 6, 8}), sexes);
    windows.press(update, "?MASSCLOSEBUTTON");
    windows.close(browse);
}

TEST_F(BrowseToolsTest, AMassUpdateThatMeetsARefusedWriteChangesNothing) {
    windows.start([this] { animals().BROWSE(); });
    classlib::Window& browse = windows.window("ZtC10");
    classlib::Window& update = openMassUpdate(windows, browse, false, {"AnimalCode", "Name"});
    formValue(windows, "AnimalCode", "Z9", false);  // one code for all: the second write duplicates it
    host.answer("Yes");
    windows.press(update, "?UPDATEBUTTON");
    // The first record had taken Z9 before the second was refused, yet the report says 0, since
    // that write is undone too. The names are checked below because both columns are written
    // together and must go back together.
    EXPECT_EQ("Number of records updated: 0||No record was changed.", host.shown().back().box.text);
    std::vector<std::string> codes;
    auto& file = dict::Access::ZTC10();
    file.ClearBuffer();
    file.SetOrder(0);
    while (file.Next() == 0) codes.push_back(std::string(dict::C10().ANIMALCODE.clipped()));
    EXPECT_EQ((std::vector<std::string>{"C1", "A2", "B3", "D4"}), codes);
    EXPECT_EQ((std::vector<std::string>{"Bella", "bruno", "Daisy", "Brutus"}), names());
    windows.press(update, "?MASSCLOSEBUTTON");
    windows.close(browse);
}

// In Afrikaans the classes' own message boxes say their texts, captions and
// named buttons in Afrikaans, values filled in after the translation.
TEST_F(BrowseToolsTest, InAfrikaansTheClassesOwnMessagesAreAfrikaans) {
    // Kept for the whole test, so that every case below runs with the Afrikaans texts.
    const AfrikaansWindows afrikaans(folder_);
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* caption;  // UTF-8
        const char* text;     // UTF-8
    };
    // The cases run in this order on the same table, each provoking one message. The replace near
    // the end is the one that changes records, and the check after the loop counts on it.
    const Case cases[] = {
        {"a file added without a file list", [] { PRODICTIONARYCLASS().ADDFILE("A", "", "A", "TOPSPEED"); },
         "Fout", "FileDefQ is nie gedefinieer nie|Doen eers SetFileDefQ"},
        {"a browse object never initialised", [] { ZEDUZIRIDAZIVA().BROWSE(); }, "Kan nie Blaai nie",
         "ZedUziridAziva is nie geïnisialiseer nie"},
        {"a panel row whose value list does not fit its column",
         [] {
             CFILTERBASE filter;
             filter.COLFILTERQ = {{"Sex", "C10:SEX", FilterNumber, "@n3", 0}};
             filter.COLOPEQREF = &CFILTERBASE::expressionOperators();
             filter.COLOPEEXQREF = &CFILTERBASE::typedExpressionOperators();
             // The first row is in order. In the second, "1,x" is split into its values and x is
             // not a number for the numeric column Sex, so the message names row 2 and x.
             filter.FILTERQ = {{"Sex", "Equal", "1", "AND"}, {"Sex", "IN", "1,x", "DONE"}};
             filter.GENERATEFILTER();
         },
         "Ongeldige filter", "Ry 2: die waarde x van Sex is nie 'n getal nie"},
        {"a query saved unterminated",
         [] {
             CFILTERLIST filter;
             // The only row ends in AND, which promises another condition, where a finished query
             // ends in DONE.
             filter.FILTERQ = {{"Sex", "Equal", "1", "AND"}};
             filter.SAVE("");
         },
         "Fout!", "Navraag word nie met 'DONE' of '...) DONE' afgesluit nie"},
        {"a start filter that does not evaluate",
         [this] {
             // The browse opens in spite of the bad filter, after its message, so the case has a
             // window to close. The same holds for the next case.
             windows.start([this] { animals().BROWSE("C10:NOSUCHFIELD = 1"); });
             windows.close(windows.window("ZtC10"));
         },
         "Ongeldige filter", "Onbekende naam in uitdrukking: C10:NOSUCHFIELD|C10:NOSUCHFIELD = 1"},
        {"a start filter that is no expression",
         [this] {
             // The position in the message counts from 1: in "C10:SEX = )" the bracket is
             // character 11.
             windows.start([this] { animals().BROWSE("C10:SEX = )"); });
             windows.close(windows.window("ZtC10"));
         },
         "Ongeldige filter", "Foutiewe sintaksis in uitdrukking: onverwagte \")\" by posisie 11|C10:SEX = )"},
        {"a handheld table whose data source is missing",
         [this] {
             UnreachableTarvello source(folder_);
             // Called directly and not through windows.start(), since the browse is expected to
             // end at its message and leaves no window to close. `source` lives until the call is
             // over.
             browsers.at(dict::indexOf(*dict::findFile("PZ_AILMENT")))->BROWSE();
         },
         "Kan nie Blaai nie", "Die tabel PZ_Ailment kan nie oopgemaak word nie:|Toegang geweier"},
        {"a replace of every match",
         [this] {
             windows.start([this] { animals().BROWSE(); });
             classlib::Window& browse = windows.window("ZtC10");
             windows.pick(browse, "?LIST", 1, columnOf(browse, "Name"));
             windows.press(browse, "?FIND");
             // ask() cannot be used here, as it looks for the window and its buttons by their
             // English texts. The answer "Alles" below is likewise the translated button.
             classlib::Window& finding = windows.window("Soek en Vervang");
             windows.type(finding, "?THISFINDSTRING", "*");
             windows.press(finding, "?THISFINDTYPE:" + std::to_string(FindWildcard));
             windows.press(finding, "?THISREPLACE");
             windows.type(finding, "?THISREPLACESTRING", "Max");
             host.answer("Alles");
             windows.press(finding, "?FINDBUTTON");
             EXPECT_EQ((std::vector<std::string>{"Ja", "Nee", "Alles", "Kanselleer"}),
                       host.shown()[0].box.buttons);
             windows.close(browse);
         },
         "Vervang", "Aantal rekords verander: 4"},
        {"a key build asked",
         [this] {
             windows.start([this] { animals().BROWSE(); });
             classlib::Window& browse = windows.window("ZtC10");
             host.answer("No");
             windows.answerPopup(5);
             windows.press(browse, "?TOOLSBUTTON");
             windows.close(browse);
         },
         "Bevestig",
         "Bou sleutels vir lêer||- Nie alle drywers ondersteun dit nie||- Die lêer moet uitsluitlik "
         "oopgemaak "
         "word|"},
    };
    for (const Case& c : cases) {
        // Forgets the boxes of the case before, so that one with the same caption, such as
        // "Ongeldige filter", cannot pass for this case's message.
        host.clear();
        c.act();
        const std::string caption = rt::fromUtf8(c.caption);
        // Searched by caption because a case may show several boxes; the replace asks its question
        // before the report that is checked here.
        const auto shown = std::find_if(host.shown().begin(), host.shown().end(),
                                        [&](const auto& s) { return s.box.caption == caption; });
        // Has to stop the test when nothing was found, since the next line reads through the
        // iterator.
        ASSERT_NE(host.shown().end(), shown) << c.what;
        EXPECT_EQ(rt::fromUtf8(c.text), shown->box.text) << c.what;
    }
    // All four names come from the replace answered with "Alles"; the key build after it was
    // answered with "No" and touched nothing.
    EXPECT_EQ((std::vector<std::string>{"Max", "Max", "Max", "Max"}), names());
}

}  // namespace
}  // namespace tablebrowser
