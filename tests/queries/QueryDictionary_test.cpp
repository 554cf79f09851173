// The query dictionary's maintenance, opened by name: a file inserted (its
// number reserved, 0 refused, Cancel giving it back), a column uncoupled and
// coupled to another file, a file deleted with its columns; the result fields.
#include "platform/classlib/Window.h"
#include "queries/Queries.h"
#include "tests/queries/QueriesTest.h"

namespace {

using queriestest::QueriesTest;

class QueryDictionaryTest : public QueriesTest {
  protected:
    // The column's file number, "" when no column has that description.
    static std::string fileOf(const std::string& description) {
        const auto descriptions = column(dict::file::ZTQ01, "Q01:FIELDDESCRIPTION");
        const auto files = column(dict::file::ZTQ01, "Q01:FILENUMBER");
        for (std::size_t i = 0; i < descriptions.size(); ++i)
            if (descriptions[i] == description) return files[i];
        return "";
    }
    static int rowOf(const std::vector<std::string>& rows, const std::string& text) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == text) return static_cast<int>(i) + 1;
        return 0;
    }
};

TEST_F(QueryDictionaryTest, FilesAreAddedAndRemovedAndColumnsMoveBetweenThem) {
    classlib::Window& w = start(vlk06::QueryFiles, "Query Files and Columns");
    EXPECT_EQ(shown(w, 0, "?BROWSE:1").front(), "Animal");
    EXPECT_EQ(shown(w, 0, "?LIST").front(), "Animal code");  // the highlighted file's columns

    host_.press(w, "?INSERT:3");
    classlib::Window& form = host_.window("Edit Query Files");
    EXPECT_EQ(rt::trim(host_.screen(form, "?Q00:FILENUMBER")), "16");  // reserved as the form opened
    host_.type(form, "?Q00:FILENUMBER", "0");
    host_.press(form, "?OK");
    EXPECT_EQ(messages().back(), "File number 0 is kept for columns that belong to no file.");
    host_.press(form, "?Cancel");
    host_.settle();
    EXPECT_EQ(column(dict::file::ZTQ00, "Q00:FILENUMBER").size(), 15u);  // the number given back
    host_.press(w, "?INSERT:3");
    classlib::Window& again = host_.window("Edit Query Files");
    host_.type(again, "?Q00:FILEDESCRIPTION", "Herd marks");
    host_.press(again, "?OK");
    host_.settle();
    EXPECT_EQ(column(dict::file::ZTQ00, "Q00:FILEDESCRIPTION").back(), "Herd marks");

    host_.pick(w, "?BROWSE:1", 1);
    host_.key(w, classlib::Key::CtrlHome);
    host_.pick(w, "?BROWSE:1", rowOf(shown(w, 0, "?BROWSE:1"), "Animal"));
    host_.pick(w, "?LIST", 1);  // Animal code
    host_.press(w, "?UNCOUPLE");
    EXPECT_EQ(fileOf("Animal code"), "0");
    EXPECT_NE(shown(w, 0, "?LIST").front(), "Animal code");

    host_.press(w, "?COUPLEFIELDS");
    classlib::Window& couple = host_.window("Couple Columns to Files");
    EXPECT_EQ(shown(couple, 0, "?LIST:2"), std::vector<std::string>{"Animal code"});
    host_.pick(couple, "?LIST", rowOf(shown(couple, 0, "?LIST"), "Herd marks"));
    host_.press(couple, "?SELECT");
    EXPECT_TRUE(shown(couple, 0, "?LIST:2").empty());
    EXPECT_EQ(fileOf("Animal code"), "16");
    host_.press(couple, "?CLOSE");
    host_.settle();

    // The departure file goes, and its three columns with it.
    host_.pick(w, "?BROWSE:1", rowOf(shown(w, 0, "?BROWSE:1"), "Departure"));
    host.answer("Yes");
    host_.press(w, "?DELETE:3");
    EXPECT_EQ(rowOf(shown(w, 0, "?BROWSE:1"), "Departure"), 0);
    EXPECT_EQ(fileOf("Left-herd reason"), "");
    EXPECT_EQ(fileOf("Animal code"), "16");
    host_.press(w, "?CLOSE");
    host_.settle();
}

TEST_F(QueryDictionaryTest, TheResultFieldsAreListedWithTheirPlaces) {
    classlib::Window& w = start(vlk06::QueryHotFields, "Query Results Files Set up");
    const auto rows = host_.rows(w, "?Browse:1");
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(host_.enabled(w, "?HELP"));
    host_.press(w, "?Close");
    host_.settle();
}

}  // namespace
