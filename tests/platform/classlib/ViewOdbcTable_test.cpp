// The view over a data source's table: pages in an order of its columns,
// going on after or before a row by its values, a no-case key's order, a
// located value, the row test and the filter text, and a change written
// over the row it was loaded from with every value bound.
#include "platform/classlib/ViewOdbcTable.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/storage/Errors.h"
#include "tests/support/OdbcSource.h"

namespace {

using classlib::ViewOdbcTable;
using classlib::ViewRow;
using storage::FieldDeclaration;
using storage::FieldType;
using storage::KeyComponent;
using storage::KeyDeclaration;
namespace kf = storage::key_flags;

constexpr FieldDeclaration idFields[] = {
    {.label = "PZI:IDNR", .name = "IdNr", .type = FieldType::CString, .offset = 0, .size = 8},
    {.label = "PZI:NAME", .name = "Name", .type = FieldType::CString, .offset = 8, .size = 26},
};
constexpr KeyComponent byNr[] = {{0, false}};
constexpr KeyDeclaration idKeys[] = {{.label = "PZI:COWNR", .flags = kf::unique, .components = byNr}};
constexpr storage::FileDeclaration animals = {.label = "PZ_ID",
                                              .prefix = "PZI",
                                              .physicalName = "PZ_id",
                                              .driver = storage::Driver::Odbc,
                                              .owner = "Tarvello",
                                              .recordLength = 34,
                                              .fields = idFields,
                                              .keys = idKeys};

// Codes that repeat, under a no-case key that allows duplicates.
constexpr FieldDeclaration rearFields[] = {
    {.label = "RSC:CODE", .name = "Code", .type = FieldType::CString, .offset = 0, .size = 11},
    {.label = "RSC:DESC", .name = "Desc", .type = FieldType::CString, .offset = 11, .size = 51},
};
constexpr KeyComponent byCode[] = {{0, false}};
constexpr KeyDeclaration rearKeys[] = {{.label = "RSC:CODEKEY", .flags = kf::noCase, .components = byCode}};
constexpr storage::FileDeclaration rearStatus = {.label = "PZ_REARSTATUSCODES",
                                                 .prefix = "RSC",
                                                 .physicalName = "PZ_RearStatusCodes",
                                                 .driver = storage::Driver::Odbc,
                                                 .owner = "Tarvello",
                                                 .recordLength = 62,
                                                 .fields = rearFields,
                                                 .keys = rearKeys};

class ViewOdbcTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("view-odbc-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        source_ = std::make_unique<testsupport::OdbcSource>(
            folder_, "Tarvello",
            "CREATE TABLE PZ_id (IdNr VARCHAR(7), Name VARCHAR(25));"
            "CREATE UNIQUE INDEX \"DZ_id.CowNr\" ON PZ_id (IdNr);"
            "INSERT INTO PZ_id VALUES ('A5','Anna'),('A1','Bella'),('A3','Cora'),('A7','Dora'),('A2','Eva'),"
            "('A6','Fia'),('A4','Gina');"
            "CREATE TABLE PZ_RearStatusCodes (Code VARCHAR(10), \"Desc\" VARCHAR(50));"
            "INSERT INTO PZ_RearStatusCodes VALUES ('b','two'),('A','one'),('B','three'),('b','four'),"
            "(NULL,'none'),('c','five');");
    }
    void TearDown() override {
        source_.reset();
        std::filesystem::remove_all(folder_);
    }
    static std::vector<std::string> column(const std::vector<ViewRow>& rows, std::size_t field) {
        std::vector<std::string> out;
        for (const ViewRow& row : rows) out.push_back(row.fields[field]);
        return out;
    }
    using Names = std::vector<std::string>;
    std::filesystem::path folder_;
    std::unique_ptr<testsupport::OdbcSource> source_;
};

TEST_F(ViewOdbcTableTest, PagesGoOnAfterAndBeforeARowInEitherDirection) {
    storage::OdbcTable table(animals);
    ASSERT_EQ(table.open(), 0) << table.sourceMessage();
    ViewOdbcTable view(table, {0, 1});
    view.setOrder({{0, false}});
    const auto first = view.read(nullptr, 3, true);
    EXPECT_EQ(column(first, 0), (Names{"A1", "A2", "A3"}));
    const auto second = view.read(&first.back(), 3, true);
    EXPECT_EQ(column(second, 0), (Names{"A4", "A5", "A6"}));
    EXPECT_EQ(column(view.read(&second.back(), 3, true), 0), (Names{"A7"}));
    EXPECT_EQ(column(view.read(&second.front(), 2, false), 0), (Names{"A3", "A2"}));
    EXPECT_EQ(column(view.read(&second.front(), 2, false, true), 0), (Names{"A4", "A3"}));
    EXPECT_EQ(column(view.read(nullptr, 2, false), 0), (Names{"A7", "A6"}));
    // Rows are told apart by their position, the same each time a row is read.
    EXPECT_NE(first[0].position, first[1].position);
    EXPECT_EQ(view.read(nullptr, 1, true)[0].position, first[0].position);

    view.setOrder({{1, true}});
    EXPECT_EQ(column(view.read(nullptr, 3, true), 1), (Names{"Gina", "Fia", "Eva"}));

    // Located by the order's leading field, within a range, through a row test.
    view.setOrder({{0, false}});
    EXPECT_EQ(column(view.locate("A45", 2), 0), (Names{"A5", "A6"}));
    EXPECT_EQ(column(view.locate("a2", 1), 0), (Names{"A2"}));  // a typed value, without regard to case
    view.setFilter([](const ViewRow& row) { return row.fields[1] != "Fia"; });
    EXPECT_EQ(column(view.locate("A45", 2), 0), (Names{"A5", "A7"}));
    view.setFilter(nullptr);
    view.setOrder({{1, false}, {0, false}});
    view.setRange({"Cora"});
    EXPECT_EQ(column(view.read(nullptr, 5, true), 0), (Names{"A3"}));
}

TEST_F(ViewOdbcTableTest, EqualKeysNeitherSkipNorRepeatAPageAndANoCaseKeyIgnoresCase) {
    storage::OdbcTable table(rearStatus);
    ASSERT_EQ(table.open(), 0) << table.sourceMessage();
    ViewOdbcTable view(table, {0, 1});
    view.setOrder({{0, false}});
    Names forward, backward;
    for (auto page = view.read(nullptr, 2, true); !page.empty(); page = view.read(&page.back(), 2, true))
        for (const ViewRow& row : page) forward.push_back(row.fields[0] + ":" + row.fields[1]);
    // NULL reads as "" and orders first; "b" and "B" are one code.
    EXPECT_EQ(forward, (Names{":none", "A:one", "B:three", "b:four", "b:two", "c:five"}));
    for (auto page = view.read(nullptr, 2, false); !page.empty(); page = view.read(&page.back(), 2, false))
        for (const ViewRow& row : page)
            backward.insert(backward.begin(), row.fields[0] + ":" + row.fields[1]);
    EXPECT_EQ(backward, forward);
    EXPECT_EQ(column(view.locate("b", 1), 1), (Names{"three"}));

    // The filter text names the table's fields with its prefix.
    view.setFilterText("UPPER(RSC:CODE) = 'B'");
    EXPECT_EQ(column(view.read(nullptr, 9, true), 1), (Names{"three", "four", "two"}));
    EXPECT_EQ(view.filterError(), "");
}

TEST_F(ViewOdbcTableTest, AChangeIsWrittenOverTheRowItWasLoadedFromWithItsValuesBound) {
    storage::OdbcTable table(animals);
    ASSERT_EQ(table.open(), 0) << table.sourceMessage();
    ViewOdbcTable view(table, {0, 1});
    view.setOrder({{0, false}});
    const std::vector<std::string> hostile = {"O'Brien", "x'; DROP TABLE PZ_id; --", "\"Desc\" = 1"};
    ViewRow row = view.read(nullptr, 1, true)[0];  // A1 Bella
    for (const std::string& name : hostile) {
        row.fields[1] = name;
        view.load(row);
        ASSERT_EQ(view.put(), 0) << name << " " << table.sourceMessage();
        row = view.current();
        EXPECT_EQ(column(view.read(&row, 1, true, true), 1), Names{name.substr(0, 25)});
    }
    // The key itself changes too: the row is found by the values it was read with.
    row.fields[0] = "A9";
    view.load(row);
    ASSERT_EQ(view.put(), 0) << table.sourceMessage();
    const Names stored = source_->rows("PZ_id");
    EXPECT_EQ(stored.size(), 7u);
    EXPECT_EQ(stored[1], "A9|\"Desc\" = 1");
    EXPECT_EQ(column(view.read(nullptr, 1, false), 0), Names{"A9"});

    // A key another row has is refused, and a row gone meanwhile is not found.
    ViewRow cora = view.locate("A3", 1)[0];
    cora.fields[0] = "A9";
    view.load(cora);
    EXPECT_EQ(view.put(), storage::DuplicateKey);
    cora = view.locate("A3", 1)[0];
    view.load(cora);
    source_->exec("DELETE FROM PZ_id WHERE IdNr = 'A3'");
    EXPECT_EQ(view.put(), storage::RecordNotFound);
    EXPECT_EQ(source_->rows("PZ_id").size(), 6u);
    // Reading a page between loading and writing keeps the loaded row the one written.
    ViewRow eva = view.locate("A2", 1)[0];
    eva.fields[1] = "Eve";
    view.load(eva);
    view.read(nullptr, 7, true);
    ASSERT_EQ(view.put(), 0);
    EXPECT_EQ(source_->rows("PZ_id")[3], "A2|Eve");
    EXPECT_EQ(view.add(), storage::NotSupported);
    EXPECT_EQ(view.remove(), storage::NotSupported);
}

}  // namespace
