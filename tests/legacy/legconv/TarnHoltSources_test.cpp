// The exported Tarn Holt tables as the converter declares them: every column
// read back as written, a missing table listed and never created.
#include "legacy/legconv/TarnHoltSources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/DataSetFolderTest.h"

namespace {

// Each test makes its own "export" folder under folder_ and writes tables through a set declared
// with the second argument true, inside an inner block so that set is gone before the folder is
// read again. The checks then declare the tables afresh without that argument, as a reader of an
// existing export would, so what they see comes from the files and not from a live buffer.
class TarnHoltSourcesTest : public testsupport::DataSetFolderTest {};

TEST_F(TarnHoltSourcesTest, WrittenTablesReadBackColumnByColumn) {
    const std::string exported = (folder_ / "export").string();
    std::filesystem::create_directories(exported);
    {
        auto tables = legconv::tarnHoltSources(exported, true);
        legacy::SourceTable& conb = *tables[legconv::CONB11];
        ASSERT_EQ(conb.file().Open(), 0);
        conb.file().ClearBuffer();
        conb.setText("IDNOMMER", "kr123");
        conb.setText("GEBDATUM", "20030715");
        conb.setNumber("GESLAG", 2);
        conb.setText("NEWIDNUMB", "ZA 1234567890");
        ASSERT_EQ(conb.file().Insert(), 0);
        conb.file().Close();
        // This visits CONB11 too, which is why it had to be closed first and why the count is only
        // required not to be negative.
        for (auto& t : tables) {  // the rest exist, empty
            ASSERT_EQ(t->file().Open(), 0) << t->label();
            EXPECT_GE(t->file().Records(), 0) << t->label();
            t->file().Close();
        }
    }
    EXPECT_TRUE(legconv::missingTarnHoltTables(exported).empty());
    auto tables = legconv::tarnHoltSources(exported);
    legacy::SourceTable& conb = *tables[legconv::CONB11];
    ASSERT_EQ(conb.file().Open(), 0);
    ASSERT_EQ(conb.file().SetOrder(-1), 0);
    ASSERT_EQ(conb.file().Next(), 0);
    EXPECT_EQ(conb.text("IDNOMMER"), "kr123");
    EXPECT_EQ(conb.text("GEBDATUM"), "20030715");
    EXPECT_EQ(conb.number("GESLAG"), 2);
    // RAS was never set, so this holds the rule that a number column left alone after ClearBuffer
    // reads back as 0.
    EXPECT_EQ(conb.number("RAS"), 0);
    EXPECT_EQ(conb.text("NEWIDNUMB"), "ZA 1234567890");
    // A second Next must fail, since exactly one record was inserted.
    EXPECT_NE(conb.file().Next(), 0);
    EXPECT_TRUE(conb.file().Dbase()->diagnostics().empty());
    conb.file().Close();
}

TEST_F(TarnHoltSourcesTest, MissingTablesAreListedAndNeverCreated) {
    const std::string exported = (folder_ / "export").string();
    std::filesystem::create_directories(exported);
    {
        auto tables = legconv::tarnHoltSources(exported, true);
        for (int t : {legconv::CONA11, legconv::CONK1105}) {
            ASSERT_EQ(tables[t]->file().Open(), 0);
            tables[t]->file().Records();
            tables[t]->file().Close();
        }
    }
    // Stem and extension both change case, so on a case-sensitive file system the declared name no
    // longer matches exactly and the lookup has to ignore case.
    std::filesystem::rename(folder_ / "export" / "CONK1105.dbf", folder_ / "export" / "conk1105.DBF");
    const auto missing = legconv::missingTarnHoltTables(exported);
    // Tied to the number of declared tables: with the two written above left off, 12 remain, so
    // declaring another table changes this figure.
    EXPECT_EQ(missing.size(), 12u);
    EXPECT_EQ(std::count(missing.begin(), missing.end(), "CONA11"), 0);
    EXPECT_EQ(std::count(missing.begin(), missing.end(), "CONK1105"), 0);
    EXPECT_EQ(std::count(missing.begin(), missing.end(), "CONB11"), 1);

    auto tables = legconv::tarnHoltSources(exported);
    EXPECT_EQ(tables[legconv::CONK1105]->file().TryOpen(), 0);  // found in another letter case
    tables[legconv::CONK1105]->file().Close();
    // Declared without the true argument, an absent table answers 3, shows no message and leaves
    // no file behind, as the next two checks confirm.
    EXPECT_EQ(tables[legconv::CONB11]->file().TryOpen(), 3);
    EXPECT_TRUE(host.shown().empty());
    EXPECT_FALSE(std::filesystem::exists(folder_ / "export" / "CONB11.dbf"));
}

}  // namespace
