// A table's browse window over a few animals and their notes.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "dictionary/Records.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/runtime/IniClass.h"
#include "tablebrowser/classes/SelectOtherTable.h"
#include "tablebrowser/tool/RegisterDictionary.h"
#include "tablebrowser/tool/TableBrowserLinks.h"
#include "tests/tablebrowser/TableBrowserFixture.h"

namespace tablebrowser {
namespace {

// Drives the browse windows through a headless host and checks what they show and write. Before
// each test SetUp registers the dictionary, prepares the browsers and inserts three animals and
// three notes, out of number order. A test starts a window from a lambda, finds it by title, acts
// on controls by name and reads rows or files back. Whatever a dialog will be answered with must
// be queued before the press that opens that dialog. Message boxes collect in the inherited host,
// which some tests clear between two phases so that a count covers one phase.
class BrowseWindowTest : public TableBrowserTest {
  protected:
    void SetUp() override {
        TableBrowserTest::SetUp();
        dictionary.SETFILEDEFQ(files);
        RegisterDictionary(dictionary);
        browsers = prepareBrowseObjects(dictionary, list, nullptr);
        // The three possible orders differ, so a list of numbers tells which one is in force:
        // inserted 3, 1, 2; by number 1, 2, 3; by code (A2, B3, C1) 2, 3, 1. Changing a code here
        // changes the expected order in the sorting and export tests. The first element alone
        // spells out std::pair; the element type is deduced from it.
        for (const auto& [number, code] : {std::pair{3u, "B3"}, {1u, "C1"}, {2u, "A2"}}) {
            dict::Access::ZTC10().ClearBuffer();
            dict::C10().ANIMALNUMBER = number;
            dict::C10().ANIMALCODE = code;
            ASSERT_EQ(0, dict::Access::ZTC10().Insert());
        }
        // Animal 2 has two notes, animal 1 has one and animal 3 has none, so a related window
        // limited to animal 2 shows two of the three rows.
        for (const auto& [number, remark] : {std::pair{2u, "second"}, {1u, "first"}, {2u, "again"}}) {
            dict::Access::ZTC13().ClearBuffer();
            dict::C13().ANIMALNUMBER = number;
            dict::C13().REMARKS = remark;
            ASSERT_EQ(0, dict::Access::ZTC13().Insert());
        }
    }
    // Takes the dictionary's upper-case label, such as ZTC10, whereas windows are found by their
    // title, ZtC10. The label must be one that findFile knows, because its result is dereferenced
    // at once; an index beyond the prepared browsers makes at() throw.
    ZEDUZIRIDAZIVA& browser(const char* label) { return *browsers.at(dict::indexOf(*dict::findFile(label))); }
    // Picks one cell from each row, counting columns from 0. A row too short for it makes at()
    // throw, so the test fails instead of comparing a shorter list.
    static std::vector<std::string> column(const std::vector<std::vector<std::string>>& rows, std::size_t at) {
        std::vector<std::string> out;
        for (const auto& row : rows) out.push_back(row.at(at));
        return out;
    }

    // Members are destroyed in reverse order: the window host goes first, while the browsers that
    // the started lambdas call still exist, and the file queue handed to the dictionary goes last.
    // Keep this order when adding members.
    FileDefQueue files;
    PRODICTIONARYCLASS dictionary;
    BrowserListQueue list;
    BrowseObjects browsers;
    classlib::HeadlessHost windows;
};

TEST_F(BrowseWindowTest, EveryFieldIsAColumnInBrowseKeyOrderAndARelatedTableShowsTheRowsOfTheHighlightedOne) {
    // start returns while the window is still open, so the test can go on to act on it; the window
    // stays until something closes it.
    windows.start([this] { browser("ZTC10").BROWSE(); });
    classlib::Window& animals = windows.window("ZtC10");
    const auto& format = animals.control("?LIST").format;
    EXPECT_EQ(95u, format.columns.size());
    const auto rows = windows.rows(animals, "?LIST");
    ASSERT_EQ(3u, rows.size());
    // The rows went in as 3, 1, 2, so this order can only come from the browse key.
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), column(rows, 0));
    EXPECT_TRUE(windows.enabled(animals, "?RELATEDBUTTON"));

    // The related tables offered, and the notes of animal 2 only.
    const auto& links = browser("ZTC10").relatedBrowsers();
    // Popup entries count from 1, hence i + 1, which leaves 0 free to mean that no link to the
    // notes was found. The assertion below stops the test before 0 could be given as an answer.
    int notes = 0;
    for (std::size_t i = 0; i < links.size(); ++i)
        if (links[i].RELATEDFILENAME == "ZtC13") notes = static_cast<int>(i + 1);
    ASSERT_NE(0, notes);
    // Row 2 is animal 2 only because the list is in number order, as checked above.
    windows.pick(animals, "?LIST", 2);
    // The popup opens during the press on the next line, so its answer has to be waiting already.
    windows.answerPopup(notes);
    windows.press(animals, "?RELATEDBUTTON");
    ASSERT_TRUE(windows.isOpen("ZtC13"));
    classlib::Window& related = windows.window("ZtC13");
    const auto noteRows = windows.rows(related, "?LIST");
    ASSERT_EQ(2u, noteRows.size());
    // The count alone would not show that the right rows came; each must also carry the
    // highlighted animal's number.
    for (const auto& row : noteRows) EXPECT_EQ("2", row[0]);
    windows.close(related);
    windows.close(animals);
    EXPECT_FALSE(windows.isOpen("ZtC10"));
}

TEST_F(BrowseWindowTest, ARelatedWindowOverATextLinkShowsItsRowsWhateverTheirCase) {
    // This is the only group inserted, so row 1 of the group list is BG01 further down.
    dict::Access::ZTG11().ClearBuffer();
    dict::G11().BREEDINGGROUP = "BG01";
    ASSERT_EQ(0, dict::Access::ZTG11().Insert());
    auto& animalFile = dict::Access::ZTC10();
    animalFile.SetOrder(-1);
    animalFile.ClearBuffer();
    // Animals 1 and 3 hold the group's code in different case and must both be found; animal 2
    // belongs to another group and must not be.
    const std::map<std::uint32_t, std::string> groupOf{{1, "BG01"}, {2, "BG02"}, {3, "bg01"}};
    // A result of 0 means a row was read, and anything else ends the loop. at() throws for an
    // animal number missing from the map, so an animal added in SetUp needs an entry there too.
    while (animalFile.TryNext() == 0) {
        dict::C10().BREEDINGGROUP = groupOf.at(dict::C10().ANIMALNUMBER);
        ASSERT_EQ(0, animalFile.TryUpdate());
    }
    const auto& links = browser("ZTG11").relatedBrowsers();
    int animals = 0;
    for (std::size_t i = 0; i < links.size(); ++i)
        if (links[i].RELATEDFILENAME == "ZtC10") animals = static_cast<int>(i + 1);
    ASSERT_NE(0, animals);
    windows.start([this] { browser("ZTG11").BROWSE(); });
    classlib::Window& groups = windows.window("ZtG11");
    windows.pick(groups, "?LIST", 1);
    windows.answerPopup(animals);
    windows.press(groups, "?RELATEDBUTTON");
    classlib::Window& inGroup = windows.window("ZtC10");
    std::vector<std::string> shown = column(windows.rows(inGroup, "?LIST"), 0);
    // Only which animals appear matters here, not their order, so the numbers are sorted, as text,
    // before comparing.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ((std::vector<std::string>{"1", "3"}), shown);
    windows.close(inGroup);
    windows.close(groups);
}

TEST_F(BrowseWindowTest, AStartFilterThatCannotBeEvaluatedIsReportedOnceAndIgnored) {
    // The filter names a field that does not exist. Showing all three rows proves it was dropped
    // and not taken as matching nothing, and the count of one message proves it was not reported
    // again for each row.
    windows.start([this] { browser("ZTC10").BROWSE("C10:NOSUCHFIELD = 1"); });
    classlib::Window& animals = windows.window("ZtC10");
    EXPECT_EQ(3u, windows.rows(animals, "?LIST").size());
    ASSERT_EQ(1u, host.shown().size());
    EXPECT_EQ("Illegal filter", host.shown()[0].box.caption);
    windows.close(animals);

    // Without this the message from the first opening would still be listed, and the check that a
    // valid filter reports nothing would fail.
    host.clear();
    windows.start([this] { browser("ZTC10").BROWSE("C10:ANIMALNUMBER >= 2"); });
    classlib::Window& filtered = windows.window("ZtC10");
    EXPECT_EQ((std::vector<std::string>{"2", "3"}), column(windows.rows(filtered, "?LIST"), 0));
    EXPECT_TRUE(host.shown().empty());
    windows.close(filtered);
}


TEST_F(BrowseWindowTest, ExportWritesTheViewsRowsInItsOrderUnderItsFilter) {
    // The filter leaves animals 2 and 3, and the export has to respect it: the message counts 2
    // records and the code C1 of animal 1 is absent from the file.
    windows.start([this] { browser("ZTC10").BROWSE("C10:ANIMALNUMBER >= 2"); });
    classlib::Window& animals = windows.window("ZtC10");
    ASSERT_TRUE(windows.enabled(animals, "?EXPORTBUTTON"));
    // The test never picks a format in the export window; the ending of this file name is the only
    // thing pointing to JSON.
    const auto file = folder_ / "animals.JSON";
    windows.answerFile(file.string());
    windows.press(animals, "?EXPORTBUTTON");
    classlib::Window& exporting = windows.window("Export");
    EXPECT_FALSE(windows.visible(exporting, "?EXPORTHEADER"));  // JSON has no header line
    windows.press(exporting, "?EXPORTNOWBUTTON");
    EXPECT_FALSE(windows.isOpen("Export"));
    ASSERT_EQ(1u, host.shown().size());
    EXPECT_EQ("Export completed", host.shown()[0].box.caption);
    EXPECT_NE(std::string::npos, host.shown()[0].box.text.find("Number of records exported: 2"));
    // Binary mode keeps the CR LF pairs as they are in the file, which the comparison below spells
    // out.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string json = text.str();
    // A position of 0 means the file starts with this text, so the first record is animal 2.
    EXPECT_EQ(0u, json.find("{\r\n\"ZtC10\": {\r\n\"Record\": [\r\n{\r\n\"AnimalNumber\": \"2\",\r\n"));
    // A missing A2 would give npos, the largest position, and fail here as well.
    EXPECT_LT(json.find("\"AnimalCode\": \"A2\""), json.find("\"AnimalCode\": \"B3\""));
    EXPECT_EQ(std::string::npos, json.find("\"C1\""));

    // Cancelling the file dialog exports nothing.
    host.clear();
    windows.answerFile(std::nullopt);
    windows.press(animals, "?EXPORTBUTTON");
    // The export window opens even after a cancelled dialog, so it still has to be closed with its
    // own button. With no JSON file chosen, the header option reads as switched on.
    EXPECT_EQ("1", windows.screen(windows.window("Export"), "?EXPORTHEADER"));
    windows.press(windows.window("Export"), "?CANCELEXPORTBUTTON");
    EXPECT_TRUE(host.shown().empty());
    windows.close(animals);
}

TEST_F(BrowseWindowTest, TheSortKeyPickerAndTheTablePickerChangeTheOrderAndOpenAnotherTable) {
    windows.start([this] { browser("ZTC10").BROWSE(); });
    classlib::Window& animals = windows.window("ZtC10");
    windows.press(animals, "?SORTBUTTON");
    classlib::Window& keys = windows.window("Select key for sorting");
    const auto keyRows = windows.rows(keys, "?KEYLIST");
    // The expected count is taken from the table's declaration, so adding a key to the table does
    // not break this test.
    EXPECT_EQ(dict::findFile("ZTC10")->declaration->keys.size(), keyRows.size());
    int byCode = 0;
    // The whole cell has to match, so a key that merely begins with the animal code and goes on
    // with other fields is not chosen. As with the popup, the place counts from 1 and 0 means not
    // found.
    for (std::size_t i = 0; i < keyRows.size(); ++i)
        if (keyRows[i][1] == "+C10:ANIMALCODE") byCode = static_cast<int>(i + 1);
    ASSERT_NE(0, byCode);
    windows.pick(keys, "?KEYLIST", byCode);
    windows.press(keys, "?SELECTBUTTON");
    EXPECT_EQ((std::vector<std::string>{"2", "3", "1"}), column(windows.rows(animals, "?LIST"), 0));
    // The highlight follows the record, not the row number: animal 1 was first by number and is
    // last by code, where its C1 sorts after A2 and B3.
    EXPECT_EQ("1", windows.row(animals, "?LIST", windows.selection(animals, "?LIST"))[0]);  // still highlighted
    // The list shown again: this tool still deletes nothing, by button or by key.
    EXPECT_FALSE(windows.enabled(animals, "?DELETE"));
    // The list gets the focus first so that the Delete key is aimed at it. The empty message list
    // then shows that not even a question was asked.
    windows.focus(animals, "?LIST");
    windows.key(animals, classlib::Key::Delete);
    EXPECT_TRUE(host.shown().empty());
    EXPECT_EQ(3u, windows.rows(animals, "?LIST").size());

    // "Open other tables": typed letters find a table, Enter opens it.
    windows.press(animals, "?OPENBUTTON");
    classlib::Window& tables = windows.window("Select table");
    windows.focus(tables, "?BROWSERLISTQ");
    // The typed letters appear in lower case and match regardless of case, and not just from the
    // start of a name: c13 finds ZtC13.
    for (const int key : {'C', '1', '3'}) windows.key(tables, key);
    EXPECT_EQ("c13", windows.screen(tables, "?SEARCHSTR"));
    EXPECT_EQ("ZtC13", windows.row(tables, "?BROWSERLISTQ", windows.selection(tables, "?BROWSERLISTQ"))[0]);
    windows.key(tables, classlib::Key::Enter);
    ASSERT_TRUE(windows.isOpen("ZtC13"));
    // All three notes appear because the table was opened from the picker and not as a relation of
    // the highlighted animal.
    EXPECT_EQ(3u, windows.rows(windows.window("ZtC13"), "?LIST").size());
    windows.close(windows.window("ZtC13"));
    windows.close(animals);
}

TEST_F(BrowseWindowTest, TheTablePickersListShowsEveryTableButNeverFewerThanTenRows) {
    struct Case {
        int tables;
        int asked;  // the rows the picker asks its list for; 0: it already shows them
        int shown;
    };
    // The screen shows a list twelve rows tall unless asked otherwise.
    for (const Case& c : {Case{3, 10, 10}, Case{12, 0, 12}, Case{40, 40, 40}}) {
        BrowserListQueue tables;
        for (int i = 1; i <= c.tables; ++i) tables.push_back({"ZtT" + std::to_string(i), nullptr});
        // This place is passed in as the current table, and the picker must open with it
        // highlighted. The lambda captures it and the queue by reference, so both have to outlive
        // the picker, which is closed before the loop body ends.
        int current = 2;
        windows.start([&] { SelectOtherTable(tables, current); });
        classlib::Window& picker = windows.window("Select table");
        const classlib::Control& shown = picker.control("?BROWSERLISTQ");
        // The table count is added to the failure text, since otherwise a failure would not tell
        // which case it came from.
        EXPECT_EQ(c.asked, shown.listRows) << c.tables;
        EXPECT_EQ(c.shown, shown.visibleRows) << c.tables;
        EXPECT_EQ(2, shown.selection);
        windows.close(picker);
    }
}

TEST_F(BrowseWindowTest, ATypedFilterIsAskedAgainUntilItCanBeEvaluatedAndResetShowsEveryRowAgain) {
    windows.start([this] { browser("ZTC10").BROWSE(); });
    classlib::Window& animals = windows.window("ZtC10");
    // Reset is available only while a filter is in force, which is checked before, during and
    // after one.
    EXPECT_FALSE(windows.enabled(animals, "?RESET"));
    windows.press(animals, "?FILTER");
    classlib::Window& editor = windows.window("Filter: ZtC10");
    EXPECT_EQ("AnimalNumber", windows.row(editor, "?TOKENQ", 1)[0]);
    windows.type(editor, "?WORKTEXT", "C10:NOSUCH = 1");
    host.answer("No");  // not kept under a name
    windows.press(editor, "?OKBUTTON");
    // The order matters: the question about saving comes first, and the filter is evaluated only
    // after it is answered. The editor then opens again under the same title, which is why the
    // window is looked up anew.
    ASSERT_EQ(2u, host.shown().size());
    EXPECT_EQ("Save", host.shown()[0].box.caption);
    EXPECT_EQ("Illegal filter", host.shown()[1].box.caption);
    classlib::Window& again = windows.window("Filter: ZtC10");
    // The text ends in a line break, as a multi-line entry can, and must still evaluate.
    windows.type(again, "?WORKTEXT", "C10:ANIMALNUMBER <> 2\r\n");
    host.answer("No");
    windows.press(again, "?OKBUTTON");
    EXPECT_FALSE(windows.isOpen("Filter: ZtC10"));
    EXPECT_EQ((std::vector<std::string>{"1", "3"}), column(windows.rows(animals, "?LIST"), 0));
    EXPECT_TRUE(windows.enabled(animals, "?RESET"));
    windows.press(animals, "?RESET");
    EXPECT_EQ(3u, windows.rows(animals, "?LIST").size());
    EXPECT_FALSE(windows.enabled(animals, "?RESET"));
    windows.close(animals);
}

TEST_F(BrowseWindowTest, TheFilterEditorKeepsNamedTextsInAFileOfItsTitle) {
    // This local dictionary hides the fixture's member of the same name, so switching on the text
    // history affects this test alone.
    PRODICTIONARYCLASS dictionary;
    dictionary.ENABLETEXTHISTORY = true;
    std::string text = "C10:SEX = 1";
    // EDITTEXT gives 1 for OK and 0 for Cancel, so starting from -1 shows that a result really
    // came back. Both result and text are written through the lambda's references and are read
    // only once the editor has closed.
    int result = -1;
    windows.start([&] { result = dictionary.EDITTEXT("Filter: ZtG11/x", text, true); });
    classlib::Window& editor = windows.window("Filter: ZtG11/x");
    EXPECT_FALSE(windows.enabled(editor, "?OPENBUTTON"));
    windows.press(editor, "?SAVEBUTTON");
    classlib::Window& naming = windows.window("Save Filter: ZtG11/x");
    windows.type(naming, "?SAVENAME", "Bulls");
    windows.press(naming, "?SAVENAMEBUTTON");
    // The file name is Filter_ followed by the title, with the colon and the slash each replaced
    // by an underscore and the space kept.
    EXPECT_TRUE(std::filesystem::exists(folder_ / "Filter_Filter_ ZtG11_x.xml"));
    EXPECT_TRUE(windows.enabled(editor, "?OPENBUTTON"));
    // Overwriting the text first makes sure that what OK returns came from the saved entry and not
    // from what was still in the editor.
    windows.type(editor, "?WORKTEXT", "changed");
    windows.press(editor, "?OPENBUTTON");
    classlib::Window& select = windows.window("Select Filter: ZtG11/x");
    EXPECT_EQ((std::vector<std::string>{"Bulls"}), windows.row(select, "?TEXTQ", 1));
    windows.press(select, "?SELECTBUTTON");
    windows.press(editor, "?OKBUTTON");  // unchanged since loaded: no question
    EXPECT_EQ(1, result);
    EXPECT_EQ("C10:SEX = 1", text);
    EXPECT_TRUE(host.shown().empty());

    windows.start([&] { result = dictionary.EDITTEXT("Filter: ZtG11/x", text, true); });
    windows.type(windows.window("Filter: ZtG11/x"), "?WORKTEXT", "other");
    windows.press(windows.window("Filter: ZtG11/x"), "?CANCELBUTTON");
    EXPECT_EQ(0, result);
    EXPECT_EQ("C10:SEX = 1", text);
}

// Every table's window has the same name, so a heading clicked in one
// opening must not order the next one (of this table or another).
TEST_F(BrowseWindowTest, AHeadingClickedInOneOpeningDoesNotOrderTheNext) {
    rt::IniClass settings((folder_ / "headings.INI").string());
    // The shared settings pointer is swapped for a local object and put back at the end. An ASSERT
    // added in between would return early on failure and leave the pointer aimed at a destroyed
    // object; the checks here are all EXPECTs, which carry on.
    rt::IniClass* const previous = classlib::windowServices().settings;
    classlib::windowServices().settings = &settings;
    windows.start([this] { browser("ZTC10").BROWSE(); });
    classlib::Window& animals = windows.window("ZtC10");
    windows.header(animals, "?LIST", 2);  // the animal code
    EXPECT_EQ((std::vector<std::string>{"2", "3", "1"}), column(windows.rows(animals, "?LIST"), 0));
    windows.close(animals);
    windows.start([this] { browser("ZTC10").BROWSE(); });
    classlib::Window& again = windows.window("ZtC10");
    // The second opening is in number order again, although the first was closed while ordered by
    // code.
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), column(windows.rows(again, "?LIST"), 0));
    windows.header(again, "?LIST", 2);  // headings still sort once the window is open
    EXPECT_EQ((std::vector<std::string>{"2", "3", "1"}), column(windows.rows(again, "?LIST"), 0));
    windows.close(again);
    classlib::windowServices().settings = previous;
}

TEST_F(BrowseWindowTest, EachColumnsWidthIsKeptInTheTablesBrowseSettingsAndAHiddenColumnOpensHidden) {
    const std::filesystem::path settings = folder_ / "ZTG11_browse.xml";
    windows.start([this] { browser("ZTG11").BROWSE(); });
    classlib::Window& groups = windows.window("ZtG11");
    // Columns count from 0 here, unlike the heading numbers passed to header(), so this is the
    // second column. Width 0 means hidden.
    groups.control("?LIST").format.columns[1].width = 0;  // the user hides the description
    windows.close(groups);
    ASSERT_TRUE(std::filesystem::exists(settings));
    // Reads the file afresh on each call, as the window rewrites it when it closes. getline
    // removes the LF and substr the CR, so lines compare without their endings.
    auto lines = [&] {
        std::ifstream in(settings, std::ios::binary);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line.substr(0, line.size() - 1));  // CR LF
        return out;
    };
    std::vector<std::string> written = lines();
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ("<Settings>", written[1]);
    const std::vector<std::string> description = {"<Entry>",         "<colname>G11:DESCRIPTION</colname>",
                                                  "<colwidth>0</colwidth>", "<colformat>0</colformat>",
                                                  "<colreplace>0</colreplace>", "<colfindtype>0</colfindtype>",
                                                  "<colfindcase>0</colfindcase>", "</Entry>"};
    // search looks for these lines as one unbroken run, so the zero width must stand in the same
    // entry as the description's name.
    EXPECT_NE(std::search(written.begin(), written.end(), description.begin(), description.end()), written.end());
    std::vector<std::string> places;
    for (const std::string& line : written)
        if (line.starts_with("<colname>")) places.push_back(line);
    // Column entries come first, at 0 to 5, and the window's five follow at 6 to 10, so the two
    // checks below test the first and last of that group.
    ASSERT_EQ(6u + 5u, places.size());  // six columns, then the window's place
    EXPECT_EQ("<colname>XPos</colname>", places[6]);
    EXPECT_EQ("<colname>Maximized</colname>", places[10]);

    // A row of a field the table no longer has is ignored, and dropped at the next closing.
    {
        std::ofstream out(settings, std::ios::binary | std::ios::app);
        out << "<Entry>\r\n<colname>G11:GONE</colname>\r\n<colwidth>7</colwidth>\r\n</Entry>\r\n";
    }
    written = lines();
    // The entry was appended after the closing tag. Removing that tag and writing it again at the
    // end puts the entry inside the root element. erase needs an element to remove, so the tag
    // must be present.
    written.erase(std::find(written.begin(), written.end(), "</Settings>"));
    {
        std::ofstream out(settings, std::ios::binary | std::ios::trunc);
        for (const std::string& line : written) out << line << "\r\n";
        out << "</Settings>\r\n";
    }
    windows.start([this] { browser("ZTG11").BROWSE(); });
    classlib::Window& again = windows.window("ZtG11");
    EXPECT_EQ(0, again.control("?LIST").format.columns[1].width);
    // The first column keeps a width, so the stored zero was applied to its own column and not to
    // the whole list.
    EXPECT_LT(0, again.control("?LIST").format.columns[0].width);
    windows.close(again);
    written = lines();
    EXPECT_EQ(written.end(), std::find(written.begin(), written.end(), "<colname>G11:GONE</colname>"));
}

TEST_F(BrowseWindowTest, TheChosenFontComesBackOnReopeningAndTheWindowsItOpensShowInIt) {
    windows.start([this] { browser("ZTC10").BROWSE(); });
    classlib::Window& first = windows.window("ZtC10");
    windows.answerFont(classlib::FontSpec{"Arial", 11});
    windows.press(first, "?FONT");
    EXPECT_EQ(11, first.control("?LIST").font.size);
    windows.close(first);
    // The name carries no table label, in contrast to the column settings in ZTG11_browse.xml.
    EXPECT_TRUE(std::filesystem::exists(folder_ / "setting_font_anybrowse.xml"));

    windows.start([this] { browser("ZTC10").BROWSE(); });
    classlib::Window& animals = windows.window("ZtC10");
    EXPECT_EQ("Arial", animals.control("?LIST").font.name);
    EXPECT_EQ(11, animals.control("?LIST").font.size);
    // Its secondary windows take its font and keep no font of their own.
    windows.press(animals, "?FIND");
    classlib::Window& find = windows.window("Find and Replace");
    EXPECT_EQ("Arial", find.control("?THISFINDSTRING").font.name);
    EXPECT_EQ(11, find.control("?FINDBUTTON").font.size);
    windows.press(find, "?CANCEL");
    windows.press(animals, "?SORTBUTTON");
    classlib::Window& keys = windows.window("Select key for sorting");
    EXPECT_EQ(11, keys.control("?KEYLIST").font.size);
    windows.press(keys, "?CANCELBUTTON");
    // Had either secondary window stored a font, it would have left a file of its own here.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "setting_font_Find.xml"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "setting_font_SetSortKey.xml"));
    windows.close(animals);
}

TEST_F(BrowseWindowTest, InAfrikaansEachTablesWindowOpensTranslatedWithoutANoticeFromTheTranslator) {
    // The object needs a name to last until the end of the test; an unnamed temporary would be
    // gone after this statement.
    const AfrikaansWindows afrikaans(folder_);
    // A column count of 0 also serves as a switch: for ZTC13 the count, the record form and the
    // information viewer are skipped, while the translation and export checks run for both tables.
    for (const auto& [label, title, columns] : {std::tuple{"ZTC10", "ZtC10", 95u}, {"ZTC13", "ZtC13", 0u}}) {
        // label = label gives the lambda a variable of its own, because C++17 does not let a
        // lambda capture a structured binding directly.
        windows.start([&, label = label] { browser(label).BROWSE(); });
        classlib::Window& w = windows.window(title);
        EXPECT_EQ("Sluit Venster", w.control("?CLOSE").text);
        if (columns) {
            EXPECT_EQ(columns, w.control("?LIST").format.columns.size());
            // The record form's and the information viewer's status bars.
            windows.pick(w, "?LIST", 1);
            windows.press(w, "?EDIT");
            classlib::Window& form = windows.window("Wysig ZtC10");
            EXPECT_TRUE(form.control("?Status:1").text.starts_with("Kolom 1 / "))
                << form.control("?Status:1").text;
            EXPECT_TRUE(form.control("?Status:3").text.starts_with("Grootte: "))
                << form.control("?Status:3").text;
            windows.press(form, "?CANCELBUTTON");
            windows.press(w, "?INFOBUTTON");
            classlib::Window& info = windows.window("Info");
            EXPECT_TRUE(info.control("?Status:1").text.starts_with("Ry 1 / "))
                << info.control("?Status:1").text;
            windows.close(info);
        }
        // Headings are field names and stay as they are while the controls around them are
        // translated.
        EXPECT_EQ("AnimalNumber", w.control("?LIST").format.columns.at(0).heading);
        // The export's file dialog too.
        windows.answerFile(std::nullopt);
        windows.press(w, "?EXPORTBUTTON");
        EXPECT_TRUE(windows.asked().back().starts_with("save: Uitvoerl")) << windows.asked().back();
        windows.press(windows.window("Uitvoer"), "?CANCELEXPORTBUTTON");
        windows.close(w);
    }
    // The messages are not cleared inside the loop, so this covers both tables. front() is
    // evaluated only if the check fails, and then the list has an entry.
    EXPECT_TRUE(host.shown().empty()) << host.shown().front().box.caption;
}

TEST_F(BrowseWindowTest, AHandheldTableWhoseDataSourceIsMissingIsSaidAndTheToolGoesOn) {
    UnreachableTarvello source(folder_);
    windows.start([this] { browser("PZ_AILMENT").BROWSE(); });
    EXPECT_FALSE(windows.isOpen("PZ_Ailment"));
    ASSERT_EQ(1u, host.shown().size());
    EXPECT_EQ("Cannot Browse", host.shown()[0].box.caption);
    // Opening an ordinary table afterwards, while the source is still unreachable, shows that the
    // failure stayed with the one table.
    windows.start([this] { browser("ZTC10").BROWSE(); });
    ASSERT_TRUE(windows.isOpen("ZtC10"));
    windows.close(windows.window("ZtC10"));
}

}  // namespace
}  // namespace tablebrowser
