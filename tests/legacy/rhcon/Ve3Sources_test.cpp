// The Ve3 tables as the converter declares them: every table's fields and
// their bytes in memory as Ve3 had them, and dates and decimals read back
// through the dBase reader.
#include "legacy/rhcon/Ve3Sources.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime/Date.h"
#include "tests/support/DataSetFolderTest.h"

namespace {

// Checks the converter's table declarations against a fixed list, then writes one DEKK record and
// reads it back from disk. Both tests get their tables from ve3Sources on the fixture's folder and
// index the result by the Ve3Table value. The round trip uses two separate sets of tables, so the
// values read can only have come through the file.
class Ve3SourcesTest : public testsupport::DataSetFolderTest {};

TEST_F(Ve3SourcesTest, EveryTableWithItsFieldsAndBytes) {
    struct Expected {
        rhcon::Ve3Table table;
        const char* stem;
        std::size_t fields;
        std::uint32_t bytes;
    };
    // Rows may stand in any order, since each one names the table it is looked up by.
    const std::vector<Expected> expected = {
        {rhcon::GDT, "Weeg", 9, 68},        {rhcon::WAAR, "StdWaar", 68, 1033}, {rhcon::WEEG, "Ve3Weeg", 3, 24},
        {rhcon::WID, "Ve3Waar", 3, 70},     {rhcon::VEEG, "Ve3Veeg", 16, 129},  {rhcon::VEEA, "Ve3Veea", 8, 42},
        {rhcon::TEEG, "Ve3Teeg", 19, 155},  {rhcon::TABE, "Ve3Tabe", 15, 125},  {rhcon::SIEK, "Ve3Siek", 3, 32},
        {rhcon::RASS, "Ve3Rass", 93, 1007}, {rhcon::PREG, "Ve3Preg", 3, 24},    {rhcon::NOTE, "", 2, 18},
        {rhcon::MERK, "Ve3Merk", 3, 70},    {rhcon::INEN, "Ve3Inen", 9, 64},    {rhcon::DEKK, "Ve3Dekk", 24, 223},
        {rhcon::DATA, "Ve3Data", 186, 1346}, {rhcon::BEHA, "Ve3Beha", 8, 94}};
    auto tables = rhcon::ve3Sources(folder_.string());
    // Stops here on a mismatch, before the loop indexes into tables; a table added without a row
    // in the list also fails here.
    ASSERT_EQ(tables.size(), expected.size());
    for (const Expected& e : expected) {
        const storage::FileDeclaration& d = tables[e.table]->declaration();
        EXPECT_EQ(rhcon::ve3Stem(e.table), e.stem);
        EXPECT_EQ(d.fields.size(), e.fields) << e.stem;
        EXPECT_EQ(d.recordLength, e.bytes) << e.stem;
        // checkDeclaration returns the problem as text, so empty means the declaration holds
        // together.
        EXPECT_TRUE(storage::checkDeclaration(d).empty()) << storage::checkDeclaration(d);
    }
}

TEST_F(Ve3SourcesTest, DatesAndDecimalsReadBack) {
    {
        auto tables = rhcon::ve3Sources(folder_.string(), true);
        legacy::SourceTable& dekk = *tables[rhcon::DEKK];
        ASSERT_EQ(dekk.file().Open(), 0);
        // Must come before the setters: DATUMUIT is never set, and its 0 below depends on a
        // cleared record.
        dekk.file().ClearBuffer();
        dekk.setText("IDMOER", "K0012");
        // Dates go in and come out as day numbers, not as text.
        dekk.setNumber("DATUMIN", rt::dayNumber(2003, 11, 5));
        dekk.setNumber("DRAWEE", 12.5);
        ASSERT_EQ(dekk.file().Insert(), 0);
        dekk.file().Close();
    }
    auto tables = rhcon::ve3Sources(folder_.string());
    legacy::SourceTable& dekk = *tables[rhcon::DEKK];
    ASSERT_EQ(dekk.file().Open(), 0);
    ASSERT_EQ(dekk.file().SetOrder(-1), 0);
    ASSERT_EQ(dekk.file().Next(), 0);
    EXPECT_EQ(dekk.text("IDMOER"), "K0012");
    EXPECT_EQ(dekk.number("DATUMIN"), rt::dayNumber(2003, 11, 5));
    EXPECT_EQ(dekk.number("DATUMUIT"), 0);
    // 12.5 is exact in binary, so plain equality works; a value such as 12.1 could need a
    // tolerance.
    EXPECT_EQ(dekk.number("DRAWEE"), 12.5);
    dekk.file().Close();
    // NOTE has no file of its own to open.
    EXPECT_NE(tables[rhcon::NOTE]->file().TryOpen(), 0);
    // The failed TryOpen must report through its result alone, with no message shown.
    EXPECT_TRUE(host.shown().empty());
}

}  // namespace
