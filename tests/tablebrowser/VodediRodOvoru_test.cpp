// The table browser window: its list of tables, the type-ahead search, the
// settings it keeps, the browse objects and links it prepares, and the
// browse window it opens.
#include <fstream>
#include <sstream>

#include "dictionary/Vlk01.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/IniClass.h"
#include "tablebrowser/classes/ZEDUZIRIDAZIVA.h"
#include "tablebrowser/tool/RegisterDictionary.h"
#include "tablebrowser/tool/TableBrowserLinks.h"
#include "tablebrowser/tool/VodediRodOvoru.h"
#include "tests/tablebrowser/TableBrowserFixture.h"

namespace tablebrowser {
namespace {

namespace Key = classlib::Key;
// The host finds the tool's window by this title.
constexpr const char* kToolTitle = "Browse Any Dictionary Table";

class VodediRodOvoruTest : public TableBrowserTest {
  protected:
    // Starts the tool in the headless host and returns its window, so a test can open it again
    // after closing it.
    classlib::Window& open() {
        windows.start([] { VodediRodOvoru(); });
        return windows.window(kToolTitle);
    }
    // Cell 1 of a list row is the table's label; cell 0 is its registration number.
    std::string selectedLabel(classlib::Window& w) {
        return windows.row(w, "?FILEQ", windows.selection(w, "?FILEQ"))[1];
    }
    // Rows count from 1, as the host's selection does, which leaves 0 free to mean that no row has
    // this label. The comparison is exact, including case.
    int rowOf(classlib::Window& w, std::string_view label) {
        const auto rows = windows.rows(w, "?FILEQ");
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i][1] == label) return static_cast<int>(i + 1);
        return 0;
    }
    // The label the tool keeps between runs, read from the settings shared with the main program;
    // empty when none is stored.
    static std::string lastTable() {
        return vlk01::sharedSettings()->tryFetch("PreviousBrowseTable", "vlk01_VodediRodOvoru");
    }
    classlib::HeadlessHost windows;
};

TEST_F(VodediRodOvoruTest, TheListShowsEveryTableButAliasesAndKeylessOnesNumberedAsRegistered) {
    classlib::Window& w = open();
    const auto rows = windows.rows(w, "?FILEQ");
    ASSERT_EQ(122u, rows.size());
    EXPECT_EQ((std::vector<std::string>{"1", "CbC61", "C61", "TOPSPEED", "2", "The Bull measurements link file"}),
              rows.front());
    // ZtC10S, ZtB16L and ZtC10Dam are aliases; the other four are tables without a key.
    for (const char* gone : {"ZtC10S", "ZtB16L", "ZtC10Dam", "ZtS01", "ZtWExp", "JwA90", "PZ_Event"})
        EXPECT_EQ(0, rowOf(w, gone)) << gone;
    EXPECT_NE(0, rowOf(w, "ZtC10"));
    EXPECT_EQ("95", windows.row(w, "?FILEQ", rowOf(w, "ZtC10"))[4]);
    // The numbers keep their gaps where the keyless tables were.
    EXPECT_EQ("5", windows.row(w, "?FILEQ", rowOf(w, "JwS90"))[0]);  // 4 was JwA90, which has no key
    EXPECT_EQ("3", windows.row(w, "?FILEQ", rowOf(w, "DbMonth"))[0]);
    // With no table remembered from an earlier run, the first row is selected.
    EXPECT_EQ(1, windows.selection(w, "?FILEQ"));
    EXPECT_FALSE(windows.enabled(w, "?PROMPT:SEARCH"));
    windows.close(w);
    EXPECT_EQ("", lastTable());  // nothing opened: nothing written

    // The first opening completed the browser's settings file.
    std::ifstream in(folder_ / "setting_browse.xml", std::ios::binary);
    // Read in binary because the text looked for contains CR LF.
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_NE(std::string::npos, text.str().find("<attribute>ArrowAction</attribute>\r\n<value>24</value>"));
}

TEST_F(VodediRodOvoruTest, TypedTextFindsALabelContainingItFromTheSelectedRowOn) {
    classlib::Window& w = open();
    windows.focus(w, "?FILEQ");
    // Sends the keys one by one, so the search runs on after each of them as it would for a user.
    auto typed = [&](std::initializer_list<int> keys) {
        for (const int key : keys) windows.key(w, key);
    };
    // The search starts at row 1, CbC61, which holds "c6" but not "c1", and moves down to ZtC10.
    // The text is kept in lower case and matched without regard to case.
    typed({'C', '1'});
    EXPECT_EQ("ZtC10", selectedLabel(w));
    EXPECT_EQ("c1", windows.screen(w, "?SEARCHSTR"));
    EXPECT_TRUE(windows.enabled(w, "?PROMPT:SEARCH"));
    typed({Key::F(3)});
    EXPECT_EQ("ZtC11", selectedLabel(w));  // the next label holding "c1"
    // Backspace shortens the text; Shift gives the same letters.
    typed({Key::Backspace, Key::Backspace});
    EXPECT_EQ("", windows.screen(w, "?SEARCHSTR"));
    EXPECT_FALSE(windows.enabled(w, "?PROMPT:SEARCH"));
    // Backspace on an empty text changes nothing, and the prompt stays disabled.
    typed({Key::Backspace});
    EXPECT_FALSE(windows.enabled(w, "?PROMPT:SEARCH"));
    typed({Key::shift('P'), Key::shift('Z'), '_', 'I', 'D'});  // "_" cannot be typed
    EXPECT_EQ("pzid", windows.screen(w, "?SEARCHSTR"));
    // F3 past the last match wraps to the first one from the top.
    windows.key(w, Key::CtrlHome);
    // Ctrl+Home has emptied the search text, so the next letters begin a new search.
    EXPECT_EQ("", windows.screen(w, "?SEARCHSTR"));
    typed({'Z', 'T', 'W', '5'});
    EXPECT_EQ("ZtW50", selectedLabel(w));
    // The row is kept because two labels hold "ztw5" here: F3 goes from ZtW50 to ZtW51, and once
    // more brings it back to this row.
    const int w50 = windows.selection(w, "?FILEQ");
    typed({Key::F(3)});
    EXPECT_EQ("ZtW51", selectedLabel(w));
    typed({Key::F(3)});
    EXPECT_EQ(w50, windows.selection(w, "?FILEQ"));
    // An empty search: F3 moves one row down, from the last to the first.
    windows.key(w, Key::CtrlHome);
    // The row count is also the number of the last row, since rows count from 1.
    windows.pick(w, "?FILEQ", static_cast<int>(windows.rows(w, "?FILEQ").size()));
    typed({Key::F(3)});
    EXPECT_EQ(1, windows.selection(w, "?FILEQ"));
    // The text holds at most 80 characters.
    for (int i = 0; i < 81; ++i) windows.key(w, 'Q');
    EXPECT_EQ(std::string(80, 'q'), windows.screen(w, "?SEARCHSTR"));
    windows.close(w);
}

TEST_F(VodediRodOvoruTest, TheTableOpenedLastIsSelectedAgainMatchedWithoutCase) {
    struct Case {
        const char* stored;
        const char* selected;
    };
    // "zTc10 " matches ZtC10 once case and the trailing blank are ignored. ZtC10S is an alias and
    // ZtS01 has no key, so neither is in the list and the first row, CbC61, is selected instead.
    for (const Case& c : {Case{"zTc10 ", "ZtC10"}, Case{"ZtC10S", "CbC61"}, Case{"ZtS01", "CbC61"}}) {
        vlk01::sharedSettings()->update("PreviousBrowseTable", "vlk01_VodediRodOvoru", c.stored);
        classlib::Window& w = open();
        EXPECT_EQ(c.selected, selectedLabel(w)) << c.stored;
        windows.close(w);
        // Compared with the clipped text, because the trailing blank of the first case is not
        // expected to come back.
        EXPECT_EQ(rt::clip(c.stored), lastTable());  // written back unchanged
    }
    // Swapped section and entry are not read.
    vlk01::sharedSettings()->update("PreviousBrowseTable", "vlk01_VodediRodOvoru", "");
    vlk01::sharedSettings()->update("vlk01_VodediRodOvoru", "PreviousBrowseTable", "ZtC10");
    classlib::Window& w = open();
    EXPECT_EQ("CbC61", selectedLabel(w));
    windows.close(w);
}

TEST_F(VodediRodOvoruTest, BrowseOpensTheTableAndTheSameRowIsSelectedAfter) {
    rt::ErrorClass* errors = vlk01::sharedErrors();
    ASSERT_NE(errors, nullptr);
    // Taken before the tool starts, to be compared once its window has closed.
    const std::string before = errors->procedureName();
    classlib::Window& w = open();
    const int row = rowOf(w, "ZtG11");
    windows.pick(w, "?FILEQ", row);
    windows.press(w, "?BROWSEBUTTON");
    // Fatal on failure, because the next step needs the browse window to exist.
    ASSERT_TRUE(windows.isOpen("ZtG11"));
    classlib::Window& browse = windows.window("ZtG11");
    windows.close(browse);
    EXPECT_EQ(row, windows.selection(w, "?FILEQ"));
    // Enter on the list opens the selected table just as the button does.
    windows.key(w, Key::Enter);
    ASSERT_TRUE(windows.isOpen("ZtG11"));
    windows.close(windows.window("ZtG11"));
    windows.close(w);
    EXPECT_EQ("ZtG11", lastTable());
    EXPECT_EQ(before, errors->procedureName());  // the tool's name is off the error object again
}

TEST(TableBrowserLinks, BrowseKeysAndLinksComeFromTheDictionarysKeysAndRelations) {
    FileDefQueue files;
    PRODICTIONARYCLASS dictionary;
    // The queue is handed over before the tables are registered, so that registration fills it;
    // the set-ups and links below are both worked out from it.
    dictionary.SETFILEDEFQ(files);
    RegisterDictionary(dictionary);
    int withKey = 0, primary = 0;
    std::vector<std::string> keyless;
    for (const TableSetUp& table : tableSetUps(files)) {
        // A negative browse key marks a table without any key to browse by.
        if (table.browseKey < 0) {
            keyless.push_back(table.label);
            continue;
        }
        ++withKey;
        if (dict::fileAt(table.file).declaration->keys[static_cast<std::size_t>(table.browseKey)].isPrimary()) ++primary;
    }
    EXPECT_EQ(122 + 21, withKey + 21);  // the aliases are not tables of their own
    EXPECT_EQ((std::vector<std::string>{"JwA90", "PZ_Event", "ZtS01", "ZtWExp"}), keyless);
    const auto links = tableLinks(files);
    // The count is even, as it must be when each relation is given once from either side, as
    // 1:MANY and as MANY:1.
    EXPECT_EQ(0u, links.size() % 2);
    for (const TableLink& link : links) {
        // No link leads from a table back to itself.
        EXPECT_NE(link.file, link.relatedFile);
        EXPECT_TRUE(link.kind == "1:MANY" || link.kind == "MANY:1");
    }
}

TEST(ZedUziridAziva, LinkFiltersPairTheFieldsAndUpperCaseTextUnderANoCaseKey) {
    FileDefQueue files;
    PRODICTIONARYCLASS dictionary;
    dictionary.SETFILEDEFQ(files);
    RegisterDictionary(dictionary);
    BrowserListQueue list;
    BrowseObjects browsers = prepareBrowseObjects(dictionary, list, nullptr);
    EXPECT_EQ(122u, list.size());
    // Strictly less, so the names are in order and none occurs twice.
    for (std::size_t i = 1; i < list.size(); ++i) EXPECT_LT(list[i - 1].BROWSERFILENAME, list[i].BROWSERFILENAME);

    // The browse objects are indexed by the table's place in the dictionary. The label has to be a
    // known one, since the lookup's result is dereferenced; capitals are accepted for ZtC10.
    auto linksOf = [&](const char* label) {
        return browsers[dict::indexOf(*dict::findFile(label))]->relatedBrowsers();
    };
    // The kinds stand apart, each in label order.
    const auto animal = linksOf("ZTC10");
    // Without this an empty list would pass the order check below unnoticed.
    ASSERT_FALSE(animal.empty());
    for (std::size_t i = 1; i < animal.size(); ++i) {
        const auto& a = animal[i - 1];
        const auto& b = animal[i];
        // "1:MANY" sorts before "MANY:1" because a digit comes before a letter. Equal labels are
        // allowed within a kind, as two tables may be linked more than once.
        EXPECT_TRUE(a.FILERELATIONTYPE < b.FILERELATIONTYPE ||
                    (a.FILERELATIONTYPE == b.FILERELATIONTYPE && a.RELATEDFILENAME <= b.RELATEDFILENAME));
    }
    // Records that the link was met at all; otherwise its absence would skip the checks in the
    // loop and pass.
    bool calvings = false;
    for (const auto& link : animal)
        if (link.RELATEDFILENAME == "ZtC13") {
            calvings = true;
            EXPECT_EQ("1:MANY", link.FILERELATIONTYPE);
            // The related table's field stands on the left and the field of the table being
            // browsed on the right.
            EXPECT_EQ("C13:ANIMALNUMBER = C10:ANIMALNUMBER", link.FILTER);
        }
    EXPECT_TRUE(calvings);
    // A text link under a case-insensitive key compares upper-cased.
    bool upper = false;
    for (const auto& link : linksOf("ZTB10"))
        if (link.FILTER.find("UPPER(") != std::string::npos) upper = true;
    EXPECT_TRUE(upper);

    // An object that was given no table reports this in a message when asked to browse.
    ZEDUZIRIDAZIVA never;
    rt::ScriptedMessageHost messages;
    rt::setMessageHost(&messages);
    never.BROWSE();
    // The scripted host is a local object, so it is taken off before the test ends.
    rt::setMessageHost(nullptr);
    ASSERT_EQ(1u, messages.shown().size());
    EXPECT_EQ("Cannot Browse", messages.shown()[0].box.caption);
    EXPECT_EQ("ZedUziridAziva not initialized", messages.shown()[0].box.text);
}

}  // namespace
}  // namespace tablebrowser
