// The query run window: the run behind it, the list built from the format,
// the sort options of the run, the tab caption, the row count, and the
// result emptied when it closes.
#include <array>

#include "platform/classlib/Procedures.h"
#include "platform/classlib/Window.h"
#include "queries/Queries.h"
#include "tests/queries/QueriesTest.h"

namespace {

using queriestest::Column;
using queriestest::QueriesTest;

class ViewQueriesDataFilesTest : public QueriesTest {
  protected:
    const report::PageItem* item(const std::string& text) const {
        for (const auto& page : pageItems)
            for (const report::PageItem& i : page)
                if (i.kind == report::ItemKind::Text && rt::trim(i.text) == text) return &i;
        return nullptr;
    }
    void SetUp() override {
        QueriesTest::SetUp();
        beast(1, "B1", 2, 0, "", {{"C10:NAME", "Bulldog"}, {"C10:DATEOFBIRTH", std::to_string(day(2020, 3, 15))}});
        beast(2, "C2", 1, 1, "", {{"C10:NAME", "Bella"}, {"C10:DATEOFBIRTH", std::to_string(day(2021, 4, 1))}});
        add(dict::file::ZTP10, {{"P10:ANIMALNUMBER", "1"}, {"P10:PHASENUMBER", "2"}, {"P10:MASS", "250"}});
    }
    // Opens the run window on a thread of its own and waits for its run.
    classlib::Window& open(std::function<void()> after = {}) {
        host_.start([after] {
            withQuery([&] {
                vlk06::ViewQueriesDataFiles();
                if (after) after();
            });
        });
        for (int i = 0; i < 500 && !host_.isOpen("Queries"); ++i) host_.advance(std::chrono::milliseconds(20));
        return host_.window("Queries");
    }
};

TEST_F(ViewQueriesDataFilesTest, TheResultIsListedInColumnsBuiltFromTheFormat) {
    format({{"Animal code", "C10:ANIMALCODE", "@s14", "C"},
            {"Date of birth", "C10:DATEOFBIRTH", "d17", "D"},
            {"Mass weaning", "P10:MASS", "@n5", "N", 1, 0}});
    // A heading the list notation could not carry is shown as typed.
    add(dict::file::ZTQ11, {{"Q11:QUERYAUTONUMBER", "1"}, {"Q11:DETAILNUMBER", "9"},
                            {"Q11:FIELDDESCRIPTION", "Name"}, {"Q11:FIELDNAME", "C10:NAME"},
                            {"Q11:FIELDTYPE", "C"}, {"Q11:COLHEADER", "~Na@me#|"}, {"Q11:COLWIDTH", "60"},
                            {"Q11:COLFREEZE", "J"}});
    selection({{"C10:SEX> 0", "OF"}});
    std::vector<std::string> sortOptions;
    long left = -1;
    classlib::Window& w = open([&] {
        dict::FileAccessClass& options = dict::Access::ZTQ17();
        options.Open();
        options.SetOrder(-1);
        while (options.TryNext() == 0)
            sortOptions.push_back(dict::Q17().FIELDDESCRIPTION.clipped() + "|" + dict::Q17().FIELDNAME.clipped() +
                                  "|" + std::to_string(dict::Q17().FIELDLENGTH));
        options.Close();
        dict::Relate::ZTQMAIN().Open();
        left = dict::Access::ZTQMAIN().Records();
        dict::Relate::ZTQMAIN().Close();
    });
    EXPECT_EQ(w.title(), "Queries - Bulls");
    const classlib::Control& list = w[w.find("?LIST")];
    ASSERT_EQ(list.format.columns.size(), 4u);
    EXPECT_EQ(list.format.columns[0].justify, 'L');
    EXPECT_EQ(list.format.columns[1].justify, 'R');
    EXPECT_EQ(list.format.columns[1].picture, "d17b");
    EXPECT_EQ(list.format.columns[2].picture, "s64b");
    EXPECT_EQ(list.format.columns[3].heading, "~Na@me#|");
    EXPECT_TRUE(list.format.columns[3].fixed);
    EXPECT_EQ(list.format.columns[2].fieldNumber, 4);  // "QM:QueryField3" stands fourth in the row
    const auto rows = host_.rows(w, "?LIST");
    ASSERT_EQ(rows.size(), 4u);  // two animals and the two totals rows
    EXPECT_EQ(rt::trim(rows[0][0]), "B1");
    EXPECT_NE(rows[0][1].find("2020"), std::string::npos);  // a date, not its day number
    EXPECT_EQ(rt::trim(rows[0][2]), "250");
    EXPECT_EQ(rt::trim(rows[0][3]), "Bulldog");
    EXPECT_EQ(rt::trim(rows[3][2]), "250");
    EXPECT_EQ(rt::trim(host_.screen(w, "?LOC:RECORDS")), "4");
    // The sorting options are not there yet: nothing to press.
    EXPECT_FALSE(host_.enabled(w, "?SORT"));
    EXPECT_TRUE(host_.enabled(w, "?PRINT"));
    EXPECT_TRUE(host_.enabled(w, "?EXPORTCSV"));
    host_.press(w, "?CLOSE");
    host_.settle();
    EXPECT_EQ(sortOptions, (std::vector<std::string>{"Animal code|QM:QueryField1|10", "Date of birth|QM:QueryField2|12",
                                                     "Mass weaning|QM:QueryField3|10", "Name|QM:QueryField4|15"}));
    EXPECT_EQ(left, 0);  // closing empties the result
}

TEST_F(ViewQueriesDataFilesTest, TheTabNamesTheSortColumnsInTheirOrder) {
    format({{"Animal code", "C10:ANIMALCODE"}, {"Name", "C10:NAME"}, {"Sex", "C10:SEX"}});
    selection({{"C10:SEX> 0", ""}});
    // Name first, then code; the sex column is not sorted though it holds a sequence.
    dict::FileAccessClass& columns = dict::Access::ZTQ11();
    columns.Open();
    columns.SetOrder(-1);
    while (columns.TryNext() == 0) {
        const std::uint16_t n = dict::Q11().DETAILNUMBER;
        dict::Q11().SORTFIELD = n == 3 ? 0 : 1;
        dict::Q11().SORTSEQUENCE = n == 1 ? 2 : 1;
        columns.TryUpdate();
    }
    columns.Close();
    std::string tab;
    classlib::Window& w = open([&] { tab = vlk06::FcFillTab(); });
    EXPECT_EQ(w[w.find("?TAB1")].text, "Name, Animal code");
    host_.press(w, "?CLOSE");
    host_.settle();
    EXPECT_EQ(tab, "Name, Animal code");
}

TEST_F(ViewQueriesDataFilesTest, PrintLaysTheColumnsOutAndCountsEveryRow) {
    format({{"Animal code", "C10:ANIMALCODE", "@s14", "C"},
            {"Date of birth", "C10:DATEOFBIRTH", "@d6", "D"},
            {"Mass weaning", "P10:MASS", "@n5", "N", 1, 0}});
    selection({{"C10:SEX> 0", ""}});
    classlib::Window& w = open();
    host_.press(w, "?LOC:OPENLINE");  // a skip line before every row
    host_.press(w, "?PRINT");
    for (int i = 0; i < 500 && host_.isOpen("Progress..."); ++i) host_.advance(std::chrono::milliseconds(20));
    ASSERT_EQ(previews, std::vector<std::string>{"PrintQueriesMainFiles"});  // three columns of 40: portrait
    // Column n+1 starts 70 a character of column n further: 10 characters each.
    const auto at = [&](const std::string& text) { return item(text) ? item(text)->rect.x : -1; };
    EXPECT_EQ(at("B1"), 500);
    EXPECT_GE(at("15/03/2020"), 1200);
    EXPECT_LT(at("15/03/2020"), 1800);
    EXPECT_GE(at("250"), 1900);
    EXPECT_LT(at("250"), 2500);
    EXPECT_NE(item("Mass weani"), nullptr);  // the heading cut to the column's width
    EXPECT_NE(item("End of Report"), nullptr);
    EXPECT_NE(item("4"), nullptr);  // two animals and the two totals rows
    host_.press(w, "?CLOSE");
    host_.settle();
}

// Wide columns: a landscape page; the fourth column starts inside the body and
// is cut at its edge, the fifth starts past it and is not printed at all.
TEST_F(ViewQueriesDataFilesTest, AWideFormatPrintsLandscapeUpToTheBodysEdge) {
    const std::vector<std::array<const char*, 4>> columns = {{"Animal code", "C10:ANIMALCODE", "@s14", "C"},
                                                             {"Name", "C10:NAME", "@s25", "C"},
                                                             {"Sex", "C10:SEX", "@n1", "N"},
                                                             {"Date of birth", "C10:DATEOFBIRTH", "@d6", "D"},
                                                             {"Herd", "C10:HERDCODE", "@s2", "C"}};
    int n = 0;
    for (const auto& [description, field, picture, type] : columns)
        add(dict::file::ZTQ11, {{"Q11:QUERYAUTONUMBER", "1"}, {"Q11:DETAILNUMBER", std::to_string(++n)},
                                {"Q11:FIELDDESCRIPTION", description}, {"Q11:FIELDNAME", field},
                                {"Q11:FIELDPICTURE", picture}, {"Q11:FIELDTYPE", type},
                                {"Q11:COLHEADER", description}, {"Q11:COLWIDTH", "180"}});
    selection({{"C10:SEX= 2", ""}});
    classlib::Window& w = open();
    host_.press(w, "?PRINT");
    for (int i = 0; i < 500 && host_.isOpen("Progress..."); ++i) host_.advance(std::chrono::milliseconds(20));
    ASSERT_EQ(previews, std::vector<std::string>{"PrintLSQueriesMainFiles"});
    ASSERT_NE(item("B1"), nullptr);
    EXPECT_EQ(item("B1")->rect.x, 500);
    const report::PageItem* born = item("15/03/2020");
    ASSERT_NE(born, nullptr);
    EXPECT_GE(born->rect.x, 500 + 9450);
    EXPECT_LE(born->rect.x + born->rect.width, 500 + 10865);  // cut at the body's edge
    EXPECT_EQ(item("Herd"), nullptr);
    host_.press(w, "?CLOSE");
    host_.settle();
}

// The sorting options through the run window's Sort: Order and SubT edited in
// place; Close keeps the edits unsorted, OK sorts the list again with its
// subtotal rows and names the sort columns on the tab.
TEST_F(ViewQueriesDataFilesTest, TheSortingOptionsSortTheResultAgainOnOk) {
    classlib::registerProcedure("QuerySort", vlk06::QuerySort);
    beast(3, "A3", 2, 0, "", {{"C10:NAME", "Bulldog"}});
    format({{"Animal code", "C10:ANIMALCODE"}, {"Name", "C10:NAME"}, {"Mass", "C10:LASTMASS", "@n5", "N", 1, 0}});
    selection({{"C10:SEX> 0", ""}});
    classlib::Window& w = open();
    ASSERT_TRUE(host_.enabled(w, "?SORT"));
    const auto codes = [&] {
        std::vector<std::string> out;
        for (const auto& row : host_.rows(w, "?LIST")) out.push_back(rt::trim(row[0]));
        return out;
    };
    EXPECT_EQ(codes(), (std::vector<std::string>{"B1", "C2", "A3", "", ""}));
    const auto openSort = [&]() -> classlib::Window& {
        host_.press(w, "?SORT");
        return host_.window("Query Sorting Options");
    };
    const auto edit = [&](classlib::Window& s, int row, const std::string& order, bool subtotals) {
        host_.pick(s, "?BROWSE:1", row);
        host_.press(s, "?CHANGE:3");
        host_.type(s, "?EditInPlace", order);
        host_.key(s, classlib::Key::Tab);
        if (subtotals) host_.key(s, classlib::Key::Space);
        host_.key(s, classlib::Key::Enter);
    };
    const std::string unsorted = w[w.find("?TAB1")].text;
    classlib::Window& sort = openSort();
    // In description order: Animal code, Mass, Name.
    EXPECT_EQ(host_.rows(sort, "?BROWSE:1")[2][0], "Name");
    EXPECT_FALSE(host_.visible(sort, "?INSERT:3"));
    edit(sort, 3, "1", true);
    EXPECT_EQ(sort.cellIcon(sort.find("?BROWSE:1"), 3, 3), 1);
    host_.key(sort, classlib::Key::Insert);  // no row is added
    EXPECT_EQ(host_.rows(sort, "?BROWSE:1").size(), 3u);
    host_.press(sort, "?CLOSE");
    host_.settle();
    EXPECT_EQ(codes(), (std::vector<std::string>{"B1", "C2", "A3", "", ""}));  // kept, not sorted
    EXPECT_EQ(w[w.find("?TAB1")].text, unsorted);

    classlib::Window& again = openSort();
    EXPECT_EQ(rt::trim(host_.rows(again, "?BROWSE:1")[2][1]), "1");  // the edit was kept
    edit(again, 1, "2", false);
    host_.press(again, "?SELECT:2");
    host_.settle();
    EXPECT_EQ(w[w.find("?TAB1")].text, "Name, Animal code");
    // Bella, then the two Bulldogs by code with their subtotal between separators.
    EXPECT_EQ(codes(), (std::vector<std::string>{"C2", "", "", "", "A3", "B1", "", "", "", "", ""}));
    EXPECT_EQ(rt::trim(host_.screen(w, "?LOC:RECORDS")), "11");
    host_.press(w, "?CLOSE");
    host_.settle();
    classlib::unregisterProcedure("QuerySort");
}

}  // namespace
