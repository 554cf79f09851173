// The query-by-example rows as the panel changes them, and named queries in
// the settings file.
#include "platform/classlib/HeadlessHost.h"
#include "platform/runtime/IniClass.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/CFILTERLIST.h"
#include "tests/support/DataSetFolderTest.h"

namespace tablebrowser {
namespace {

// The filter is tested without a browse window. It has two columns, a number and a date, and a
// settings file in the test folder, while the headless host stands in for the screen when a query
// is named or chosen.
class FilterList : public testsupport::DataSetFolderTest {
  protected:
    void SetUp() override {
        DataSetFolderTest::SetUp();
        settings.init((folder_ / "mavro.INI").string());
        filter.INIT();
        // These two names, joined by underscores, begin every section the queries are kept under,
        // as in VodediRodOvoru_ZtC10_QUERIES.
        filter.APPNAME = "VodediRodOvoru";
        filter.PROCNAME = "ZtC10";
        filter.INITINI(settings);
        // A column has a heading, which the rows use, and a label, which goes into the filter
        // text. The type and the picture decide how a dropped value is written.
        filter.ADDCOL("Weight", "C10:WEIGHT", FilterNumber, "@n6", 0);
        filter.ADDCOL("Born", "C10:BIRTHDATE", FilterDate, "@d06", 0);
    }
    std::vector<std::string> connectors() const {
        std::vector<std::string> out;
        for (const FilterRow& row : filter.FILTERQ) out.push_back(row.CONNECTION);
        return out;
    }
    // SAVEAS opens a window, and start returns while it is still open, so the name can be typed
    // afterwards. SAVE on a query that already has a name asks nothing, so the name passed here is
    // then ignored.
    void save(const std::string& name, bool asNew = true) {
        windows.start([&] { asNew ? filter.SAVEAS() : filter.SAVE(); });
        if (!asNew) return;
        classlib::Window& naming = windows.window("Query Name");
        windows.type(naming, "?SQUERY", name);
        windows.press(naming, "?BTNOK");
    }

    rt::IniClass settings;
    CFILTERLIST filter;
    classlib::HeadlessHost windows;
};

TEST_F(FilterList, DropsDeletesAndChangesKeepTheLastRowTheOneThatEndsTheFilter) {
    EXPECT_EQ("Equal", filter.DEFAULTOPEONDROP);
    // The connector is left empty because ADDROW sets it: the new last row gets DONE, and the row
    // before it goes from DONE to AND.
    filter.ADDROW({"Weight", "Greater Than", "100", ""});
    // A dropped text is the column heading, a semicolon and the value. The sort mark [+] is not
    // part of the column's name, and the operator is the default one.
    filter.ONDROP("Weight [+];350");
    ASSERT_EQ(2u, filter.FILTERQ.size());
    EXPECT_EQ("Weight", filter.FILTERQ[1].COLUMN);
    EXPECT_EQ("Equal", filter.FILTERQ[1].OPERATOR);
    EXPECT_EQ("350", filter.FILTERQ[1].VALUE);
    EXPECT_EQ((std::vector<std::string>{"AND", "DONE"}), connectors());
    filter.ONDROP("Colour;red");  // not a filter column
    filter.ONDROP("Weight 350");  // no value
    EXPECT_EQ(2u, filter.FILTERQ.size());
    filter.ONDROP("Born;54425");  // a date is written as its column shows it
    EXPECT_EQ(rt::clip(rt::format(std::string_view("54425"), "@d06")), filter.FILTERQ[2].VALUE);

    filter.FILTERQ[2].CONNECTION = "...) DONE";
    filter.DELETEROW(2);
    EXPECT_EQ((std::vector<std::string>{"AND", "...) DONE"}), connectors());
    filter.ADDROW({"Born", "Equal", "01/01/1950", ""});
    // Only the DONE in the old last connector becomes AND. Its closing bracket stays, or the
    // brackets of the filter would no longer match.
    EXPECT_EQ((std::vector<std::string>{"AND", "...) AND", "DONE"}), connectors());
    filter.FILTERQ[0].CONNECTION = "DONE";
    // A changed connector takes effect only through this call. DONE in the first row ends the
    // filter there, so the two rows after it go.
    filter.ROWCHANGED(0);
    EXPECT_EQ((std::vector<std::string>{"DONE"}), connectors());
    EXPECT_EQ("( C10:WEIGHT > 100)", filter.GETFILTER());
}

TEST_F(FilterList, NamedQueriesAreKeptInTheSettingsFileAndLoadedAndDeletedFromTheirList) {
    windows.start([&] { filter.LOAD(); });  // nothing saved: no window
    EXPECT_EQ(0u, windows.openCount());

    filter.ADDROW({"Weight", "Between", "300,400", ""});
    save("Big calves");
    EXPECT_EQ("Big calves", filter.CURRENTQUERY);
    EXPECT_EQ("1", settings.fetch("VodediRodOvoru_ZtC10_Big calves", "Entries"));
    // The value contains a comma, which also separates the parts of an entry, so it is stored
    // within square brackets.
    EXPECT_EQ("Weight,Between,[300,400],DONE", settings.fetch("VodediRodOvoru_ZtC10_Big calves", "ENTRY_1"));
    save("Second");
    save("Third");
    // A name that exists, or that the file could not give back, is refused and asked again.
    windows.start([&] { filter.SAVEAS(); });
    classlib::Window& naming = windows.window("Query Name");
    for (const char* name : {"Second", "A, B"}) {
        host.clear();
        windows.type(naming, "?SQUERY", name);
        // A refused name leaves the window open, which is why the next name can be typed into the
        // same one.
        windows.press(naming, "?BTNOK");
        ASSERT_EQ(1u, host.shown().size());
        EXPECT_EQ("Error!", host.shown()[0].box.caption);
    }
    windows.press(naming, "?BTNCANCEL");
    EXPECT_EQ("Third", filter.CURRENTQUERY);

    // Delete the second; a new query is numbered after the highest number used.
    windows.start([&] { filter.LOAD(); });
    classlib::Window& list = windows.window("Query List");
    EXPECT_EQ(3u, windows.rows(list, "?LIST1").size());
    windows.pick(list, "?LIST1", 2);
    // The answer has to be ready before the button is pressed, as the question comes up during the
    // press.
    host.answer("Yes");
    windows.press(list, "?BTNDELETE");
    EXPECT_EQ(2u, windows.rows(list, "?LIST1").size());
    windows.press(list, "?BTNCANCEL");
    save("Fourth");
    // ENTRIES is the highest number given out, not the number of queries: three are left, but it
    // says 4. The number of the deleted query stays empty and is not given out again.
    EXPECT_EQ("4", settings.fetch("VodediRodOvoru_ZtC10_QUERIES", "ENTRIES"));
    EXPECT_EQ("", settings.fetch("VodediRodOvoru_ZtC10_QUERIES", "ENTRY_2"));

    // Loading replaces the rows; saving a loaded query again rewrites it under its one name.
    filter.RESET();
    windows.start([&] { filter.LOAD(); });
    classlib::Window& again = windows.window("Query List");
    windows.pick(again, "?LIST1", 1);
    windows.press(again, "?BTNSELECT");
    ASSERT_EQ(1u, filter.FILTERQ.size());
    EXPECT_EQ("300,400", filter.FILTERQ[0].VALUE);
    EXPECT_EQ("Big calves", filter.CURRENTQUERY);
    filter.FILTERQ[0].VALUE = "350,450";
    save("", false);
    EXPECT_EQ("Weight,Between,[350,450],DONE", settings.fetch("VodediRodOvoru_ZtC10_Big calves", "ENTRY_1"));
    // Still 4, so saving under the existing name used up no new number.
    EXPECT_EQ("4", settings.fetch("VodediRodOvoru_ZtC10_QUERIES", "ENTRIES"));

    // An unterminated filter is not saved.
    host.clear();
    // The only row now ends in a connector that promises another one.
    filter.FILTERQ[0].CONNECTION = "AND";
    save("", false);
    ASSERT_EQ(1u, host.shown().size());
    EXPECT_EQ("Query is not terminated by 'DONE' or '...) DONE'", host.shown()[0].box.text);
}

}  // namespace
}  // namespace tablebrowser
