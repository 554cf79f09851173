// The browse window's query-by-example panel "Data Filter Center": rows
// dragged from the list or edited in place, applied as the list's filter,
// reset, saved and loaded, and the filter method switched in the global settings.
#include <algorithm>
#include <filesystem>

#include "dictionary/Records.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowServices.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "shared/ProTaalClass.h"
#include "tablebrowser/classes/PROATTRIBUTECLASS.h"
#include "tablebrowser/tool/RegisterDictionary.h"
#include "tablebrowser/tool/TableBrowserLinks.h"
#include "tests/tablebrowser/TableBrowserFixture.h"

namespace tablebrowser {
namespace {

namespace Key = classlib::Key;

// The panel is tested in a real browse window on ZtC10 with three animals. Dragging, keys and
// buttons go through the headless host, and the results are read back from the two lists on the
// window.
class FilterPanelTest : public TableBrowserTest {
  protected:
    void SetUp() override {
        TableBrowserTest::SetUp();
        dictionary.SETFILEDEFQ(files);
        RegisterDictionary(dictionary);
        settings.INIT("browse", folder_.string());
        // Method 2 makes the filter button show the panel. With method 1 the same button opens a
        // window for a typed filter, as the test of saved queries shows.
        settings.ADD("FilterMethod", "2");
        browsers = prepareBrowseObjects(dictionary, list, &settings);
        for (const auto& [number, code, name] :
             {std::tuple{1u, "C1", "Bella"}, {2u, "A2", "bruno"}, {3u, "B3", "Daisy"}}) {
            // The record buffer is shared, so it is cleared before each animal; otherwise fields
            // not set here would carry over from the one before.
            dict::Access::ZTC10().ClearBuffer();
            dict::C10().ANIMALNUMBER = number;
            dict::C10().ANIMALCODE = code;
            dict::C10().NAME = name;
            // The birth dates are one year apart, 2021 to 2023, and rise with the animal number,
            // so a date filter has a predictable result.
            dict::C10().DATEOFBIRTH = rt::date(3, 10, 2020 + static_cast<int>(number));
            ASSERT_EQ(0, dict::Access::ZTC10().Insert());
        }
    }
    // The filter passed in belongs to the window itself and is separate from the panel's. BROWSE
    // runs inside start, which comes back while the window is open, so the caller can go on
    // working with it.
    classlib::Window& open(std::string filter = {}) {
        windows.start(
            [this, filter] { browsers.at(dict::indexOf(*dict::findFile("ZTC10")))->BROWSE(filter); });
        return windows.window("ZtC10");
    }
    // Columns count from one, as drag expects them, and 0 means that no column has this heading.
    static int columnOf(classlib::Window& window, const std::string& heading) {
        const auto& columns = window.control("?LIST").format.columns;
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].heading == heading) return static_cast<int>(i + 1);
        return 0;
    }
    // The animal numbers the list shows.
    std::vector<std::string> listed(classlib::Window& w) {
        std::vector<std::string> out;
        for (const auto& row : windows.rows(w, "?LIST")) out.push_back(row.at(0));
        return out;
    }
    std::vector<std::vector<std::string>> panelRows(classlib::Window& w) {
        std::vector<std::vector<std::string>> out;
        // The rows are taken by value because the cells are clipped in place. Without the
        // clipping, trailing blanks would spoil the comparisons with plain text.
        for (auto row : windows.rows(w, "?FILTERLIST")) {
            for (std::string& cell : row) cell = rt::clip(cell);
            out.push_back(row);
        }
        return out;
    }
    // Chooses `item` in the drop list of the cell being edited.
    void choose(classlib::Window& w, const std::string& item) {
        const auto& items = w.control("?FilterCellDrop").items;
        const auto at =
            std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.first == item; });
        // A missing item ends this helper before the end position could be turned into a row
        // number.
        ASSERT_NE(at, items.end()) << item;
        // The position counts from zero and pick from one.
        windows.pick(w, "?FilterCellDrop", static_cast<int>(at - items.begin()) + 1);
    }

    // The browse objects are built from the members above them. Being declared after those, they
    // are destroyed before them.
    FileDefQueue files;
    PRODICTIONARYCLASS dictionary;
    PROATTRIBUTECLASS settings;
    BrowserListQueue list;
    BrowseObjects browsers;
    classlib::HeadlessHost windows;
};

// This follows one filter through its whole life: the panel is opened, two cells are dropped, the
// filter is applied, its connector is changed and everything is reset.
TEST_F(FilterPanelTest, DraggedCellsBecomeRowsThatApplyAsTheListsFilterUntilReset) {
    classlib::Window& w = open();
    EXPECT_FALSE(windows.visible(w, "?QBEGROUP"));
    EXPECT_FALSE(windows.drag(w, "?LIST", 1, 1, "?FILTERLIST"));  // hidden: nothing to drop on
    windows.press(w, "?FILTER");
    ASSERT_TRUE(windows.visible(w, "?QBEGROUP"));
    EXPECT_FALSE(windows.enabled(w, "?CHECKCASE"));
    EXPECT_NE("1", windows.screen(w, "?CHECKCASE"));

    ASSERT_TRUE(windows.drag(w, "?LIST", 2, columnOf(w, "AnimalCode"), "?FILTERLIST"));
    // The second drop changes the first row too: its connector was the final DONE and becomes AND.
    ASSERT_TRUE(windows.drag(w, "?LIST", 3, columnOf(w, "AnimalNumber"), "?FILTERLIST"));
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"AnimalCode", "Equal", "A2", "AND"},
                                                     {"AnimalNumber", "Equal", "3", "DONE"}}),
              panelRows(w));
    windows.press(w, "?BUTTONAPPLY");
    EXPECT_TRUE(listed(w).empty());  // A2 and number 3: no animal
    EXPECT_TRUE(windows.enabled(w, "?RESET"));

    // The first row's connector becomes OR in its drop list.
    windows.doubleClick(w, "?FILTERLIST", 1, 4);
    // The list offers eight connectors, the forms with brackets among them.
    EXPECT_EQ(w.control("?FilterCellDrop").items.size(), 8u);
    choose(w, "OR");
    windows.key(w, Key::Enter);
    windows.press(w, "?BUTTONAPPLY");
    // With OR, code A2 brings in animal 2 and the number brings in animal 3. Changing the cell
    // alone did nothing to the list; the filter had to be applied again.
    EXPECT_EQ((std::vector<std::string>{"2", "3"}), listed(w));

    // "Reset Filter" empties the panel, removes its filter and hides it.
    windows.press(w, "?RESET");
    EXPECT_TRUE(panelRows(w).empty());
    EXPECT_EQ(3u, listed(w).size());
    // The button is enabled only while there is a filter to remove, and this window was opened
    // without one of its own.
    EXPECT_FALSE(windows.enabled(w, "?RESET"));
    EXPECT_FALSE(windows.visible(w, "?QBEGROUP"));
    windows.close(w);
}

// Two filters work together here. The window's own leaves animals 1 and 2, the panel's takes out
// code C1, and animal 2 remains. Resetting removes only the second.
TEST_F(FilterPanelTest, ThePanelNarrowsTheWindowsOwnFilterAndItsResetLeavesThatOne) {
    classlib::Window& w = open("C10:ANIMALNUMBER <= 2");  // as a related window opens on its parent's rows
    windows.press(w, "?FILTER");
    ASSERT_TRUE(windows.drag(w, "?LIST", 1, columnOf(w, "AnimalCode"), "?FILTERLIST"));
    windows.doubleClick(w, "?FILTERLIST", 1, 2);
    choose(w, "Not Equal");
    windows.key(w, Key::Enter);
    windows.press(w, "?BUTTONAPPLY");
    EXPECT_EQ((std::vector<std::string>{"2"}), listed(w));
    windows.press(w, "?RESET");
    EXPECT_EQ((std::vector<std::string>{"1", "2"}), listed(w));
    // Resetting is still possible, unlike in a window without its own filter, because the list is
    // still restricted.
    EXPECT_TRUE(windows.enabled(w, "?RESET"));
    windows.close(w);
}

TEST_F(FilterPanelTest, ADateCellDroppedFiltersByTheDateItShows) {
    classlib::Window& w = open();
    windows.press(w, "?FILTER");
    const int born = columnOf(w, "DATEOFBIRTH");
    // The column has to exist, since born - 1 is used as an index below and would wrap around for
    // 0.
    ASSERT_NE(0, born);
    ASSERT_TRUE(windows.drag(w, "?LIST", 2, born, "?FILTERLIST"));
    // The panel takes over the date as the list displays it, not the number stored in the record.
    EXPECT_EQ(windows.row(w, "?LIST", 2).at(static_cast<std::size_t>(born - 1)), panelRows(w).at(0).at(2));
    windows.press(w, "?BUTTONAPPLY");
    EXPECT_EQ((std::vector<std::string>{"2"}), listed(w));
    windows.doubleClick(w, "?FILTERLIST", 1, 2);
    choose(w, "Greater or Equal");
    windows.key(w, Key::Enter);
    windows.press(w, "?BUTTONAPPLY");
    // The later date of animal 3 now qualifies as well, so the shown text is compared as a date
    // and not just matched.
    EXPECT_EQ((std::vector<std::string>{"2", "3"}), listed(w));
    windows.close(w);
}

// The cells of a row are edited from left to right: column, operator, value, connector. Tab goes
// to the next cell, Enter completes the row and Esc gives it up. The later steps then make the
// filter wrong on purpose, once by its value and once by its brackets.
TEST_F(FilterPanelTest, RowsAreAddedChangedAndDeletedInPlaceAndARowThatDoesNotFitKeepsTheFilter) {
    classlib::Window& w = open();
    windows.press(w, "?FILTER");
    windows.focus(w, "?FILTERLIST");
    windows.key(w, Key::Insert);
    ASSERT_TRUE(windows.visible(w, "?FilterCellDrop"));
    choose(w, "Name");
    windows.key(w, Key::Tab);
    choose(w, "Begins With");
    windows.key(w, Key::Tab);
    windows.type(w, "?FilterCell", "b");
    windows.key(w, Key::Tab);
    // A new row is offered DONE, so a filter of one row is complete unless another connector is
    // chosen.
    EXPECT_EQ("DONE", windows.screen(w, "?FilterCellDrop"));
    choose(w, "AND");
    windows.key(w, Key::Enter);  // a connector that goes on opens the next row ...
    ASSERT_TRUE(windows.visible(w, "?FilterCellDrop"));
    EXPECT_EQ(2u, panelRows(w).size());
    windows.key(w, Key::Esc);  // ... and leaving it empty ends the filter at the row before
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"Name", "Begins With", "b", "DONE"}}), panelRows(w));
    windows.key(w, Key::Insert);
    windows.key(w, Key::Enter);  // a row completed with nothing in it is no row
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"Name", "Begins With", "b", "DONE"}}), panelRows(w));
    windows.press(w, "?BUTTONAPPLY");
    EXPECT_EQ((std::vector<std::string>{"1", "2"}), listed(w));  // Bella, bruno: text without regard to case

    // A number row whose value is no number refuses the filter; the one in use stays.
    ASSERT_TRUE(windows.drag(w, "?LIST", 1, columnOf(w, "AnimalNumber"), "?FILTERLIST"));
    windows.doubleClick(w, "?FILTERLIST", 2, 3);
    windows.type(w, "?FilterCell", "one");
    windows.key(w, Key::Enter);
    // Earlier messages are dropped so that the count below belongs to this press alone.
    host.clear();
    windows.press(w, "?BUTTONAPPLY");
    ASSERT_EQ(1u, host.shown().size());
    EXPECT_EQ("Illegal filter", host.shown()[0].box.caption);
    // The panel now holds a bad row, but the list goes on with the filter applied last.
    EXPECT_EQ((std::vector<std::string>{"1", "2"}), listed(w));

    // A bracket opened and never closed makes a text the list cannot use.
    windows.doubleClick(w, "?FILTERLIST", 2, 3);
    // The value is put right first, which leaves the open bracket as the only thing wrong.
    windows.type(w, "?FilterCell", "1");
    windows.key(w, Key::Enter);
    windows.doubleClick(w, "?FILTERLIST", 1, 4);
    choose(w, "AND (...");
    windows.key(w, Key::Enter);
    host.clear();
    windows.press(w, "?BUTTONAPPLY");
    ASSERT_EQ(1u, host.shown().size());
    EXPECT_EQ("Illegal filter", host.shown()[0].box.caption);
    // The message quotes the filter that was built. The bracket from the connector of the first
    // row stands in front of the second condition, and nothing closes it.
    EXPECT_NE(std::string::npos, host.shown()[0].box.text.find("AND ( C10:AnimalNumber = 1)"))
        << host.shown()[0].box.text;
    EXPECT_EQ((std::vector<std::string>{"1", "2"}), listed(w));

    // The first row ended with DONE drops the rows after it; Delete removes a row.
    windows.doubleClick(w, "?FILTERLIST", 1, 4);
    choose(w, "DONE");
    windows.key(w, Key::Enter);
    // The row for the animal number went without being deleted by hand.
    EXPECT_EQ(1u, panelRows(w).size());
    windows.pick(w, "?FILTERLIST", 1);
    windows.key(w, Key::Delete);
    EXPECT_TRUE(panelRows(w).empty());
    windows.doubleClick(w, "?FILTERLIST", 0);  // on the empty panel: its first row
    EXPECT_TRUE(windows.visible(w, "?FilterCellDrop"));
    // Leaving the new row empty removes it, even when it is the only one.
    windows.key(w, Key::Esc);
    EXPECT_TRUE(panelRows(w).empty());
    windows.close(w);
}

// The query is saved from a row that was dropped but not applied, then the panel is emptied and
// the query is loaded back. The settings file is the one shared by the program, not the fixture's
// own settings object.
TEST_F(FilterPanelTest, AQuerySavedUnderItsNameLoadsAndAppliesAgain) {
    classlib::Window& w = open();
    windows.press(w, "?FILTER");
    ASSERT_TRUE(windows.drag(w, "?LIST", 3, columnOf(w, "AnimalCode"), "?FILTERLIST"));
    windows.press(w, "?BUTTONSAVEQUERY");
    classlib::Window& naming = windows.window("Query Name");
    windows.type(naming, "?SQUERY", "Daisy");
    windows.press(naming, "?BTNOK");
    // The value has no comma, so it is stored without square brackets.
    EXPECT_EQ("AnimalCode,Equal,B3,DONE",
              vlk01::sharedSettings()->fetch("VodediRodOvoru_ZtC10_Daisy", "ENTRY_1"));

    windows.press(w, "?BUTTONRESET");
    EXPECT_TRUE(panelRows(w).empty());
    windows.press(w, "?BUTTONLOADQUERY");
    classlib::Window& queries = windows.window("Query List");
    // No row is picked first: with a single query in the list, that one is taken.
    windows.press(queries, "?BTNSELECT");
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"AnimalCode", "Equal", "B3", "DONE"}}), panelRows(w));
    // The list is already narrowed although the apply button was not pressed, so loading a query
    // applies it too.
    EXPECT_EQ((std::vector<std::string>{"3"}), listed(w));

    // Back to typed filters in the global settings: the panel's filter goes with the panel.
    windows.answerPopup(6);
    // The choice in the popup menu was prepared in advance, because the menu opens and is answered
    // during this press.
    windows.press(w, "?TOOLSBUTTON");
    classlib::Window& global = windows.window("Global Settings");
    EXPECT_EQ("2", global.control("?THISFILTERMETHOD").use.get());
    windows.press(global, "?THISFILTERMETHOD:1");
    windows.press(global, "?SAVEBUTTON");
    EXPECT_EQ("1", settings.VALUE("FilterMethod"));
    // Saving the other method takes effect on the window that is already open: all three animals
    // are back without a reset.
    EXPECT_EQ(3u, listed(w).size());
    EXPECT_FALSE(windows.visible(w, "?QBEGROUP"));
    windows.press(w, "?FILTER");
    EXPECT_TRUE(windows.isOpen("Filter: ZtC10"));
    windows.close(windows.window("Filter: ZtC10"));
    windows.close(w);
}

TEST_F(FilterPanelTest, InAfrikaansThePanelShowsItsOwnTexts) {
    // The translator is held in a local object so that its removal happens at the end of the test,
    // also when an assertion leaves it early.
    struct Afrikaans {
        explicit Afrikaans(const std::filesystem::path& folder) {
            translator.INIT("VLK", folder.string(), 1, 2, true, true);
            shared::installTranslator("vlk01");
            shared::GLO().LANGUAGENO = 2;
        }
        // The window services are shared by all windows. Both hooks are cleared before the
        // translator is shut down, so that no later window calls one that is gone.
        ~Afrikaans() {
            classlib::windowServices().translate = nullptr;
            classlib::windowServices().translateText = nullptr;
            translator.KILL();
        }
        shared::PROTAALCLASS translator;
    } afrikaans(folder_);
    // The window is opened after the translator is in place and the language is set, so its texts
    // can be translated.
    classlib::Window& w = open();
    windows.press(w, "?FILTER");
    EXPECT_EQ("Datafiltersentrum", w.control("?QBEGROUP").text);
    EXPECT_EQ("Pas Toe", w.control("?BUTTONAPPLY").text);
    EXPECT_EQ("Laai Navraag", w.control("?BUTTONLOADQUERY").text);
    const auto& columns = w.control("?FILTERLIST").format.columns;
    // This asserts because the lines below index the first and the fourth column.
    ASSERT_EQ(4u, columns.size());
    EXPECT_EQ("Kolom", columns[0].heading);
    EXPECT_EQ("Verbindende Operateur", columns[3].heading);
    windows.close(w);
}

}  // namespace
}  // namespace tablebrowser
