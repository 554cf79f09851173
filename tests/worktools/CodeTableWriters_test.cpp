// The handheld transfer's code-table writers against a private "Tarvello"
// data source: each replaces its recorder table's rows with its source's
// records in key order, texts cut to their columns and numbers as plain
// text; the fixed WhereIsAnimal codes by language; a missing table or a
// table another connection holds keeps its previous rows and is told in the
// transfer's outcome, without ending the program.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "tests/codetables/CodeTableTest.h"
#include "tests/support/TarvelloSource.h"
#include "worktools/RecorderStep.h"
#include "worktools/Vlk06.h"

namespace {

using codetabletest::Fields;
using Rows = std::vector<std::string>;

// Runs the handheld transfer's table writers against an SQLite file in the test's own folder and
// reads the tables back. In the usual path, records go into the recorder's source files, a writer
// started through the headless host copies them into its table, and the run appends one entry to a
// shared list of outcomes. The tests check both ends, the rows and that list, so the list has to
// be empty when a test begins. They cover a normal transfer, the fixed codes in two languages, and
// failures that must leave the old rows standing.
class CodeTableWritersTest : public codetabletest::CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        for (auto* name : {&dict::GLO::CS05, &dict::GLO::CS09, &dict::GLO::CS14, &dict::GLO::CS15, &dict::GLO::CS16})
            *name = "";
        // Points the code-table files into the test folder, so that rows kept elsewhere cannot
        // turn up in the expected results.
        dict::GLO::CS05 = (folder_ / "ZkS05").string();
        dict::GLO::CS09 = (folder_ / "ZkS09").string();
        dict::GLO::CS14 = (folder_ / "ZkS14").string();
        dict::GLO::CS15 = (folder_ / "ZkS15").string();
        dict::GLO::CS16 = (folder_ / "ZkS16").string();
        // The list outlives a single test; entries left by an earlier one would upset the size
        // checks and shift indexes 0 and 1 below.
        vlk06::transferOutcomes().clear();
    }
    // The writers need no button: settle() lets the started step work itself to its end before the
    // rows are read.
    void run(void (*step)()) {
        host_.start(step);
        host_.settle();
    }
};

TEST_F(CodeTableWritersTest, EachTableHoldsItsSourcesRecordsInKeyOrder) {
    testsupport::TarvelloSource source(folder_);
    // A leftover row tells replacing from appending: it must be gone after the run.
    source.exec("INSERT INTO \"PZ_Ailment\" VALUES ('OLD', 'Left from the last run', '')");
    // B2 is added before A1, so the expected order can come from the key and not from the order of
    // adding.
    add(dict::file::ZTV10, {{"V10:AILMENTCODE", "B2"}, {"V10:AILMENTDESCRIPTION", "Bloat"}});
    add(dict::file::ZTV10, {{"V10:AILMENTCODE", "A1"}, {"V10:AILMENTDESCRIPTION", "Anaplasmosis"}});
    // Both texts are 40 characters long: the breed description arrives whole, while the staff name
    // is cut to its column's 20.
    const std::string breed(40, 'b'), staff(40, 's');
    add(dict::file::ZTB10, {{"B10:BREEDCODE", "BRA"}, {"B10:BREEDDESCRIPTION", breed}});
    add(dict::file::ZTS20, {{"S20:STAFFCODE", "7"}, {"S20:NAME", staff}});
    add(dict::file::ZKS05, {{"CS05:REGCLASS", "12"}, {"CS05:DESCRIPTION", "Stud"}});
    add(dict::file::ZTV11, {{"V11:TREATMENTCODE", "T1"},
                            {"V11:TREATMENTDESCRIPTION", "Dip"},
                            {"V11:PACKCOST", "2.50"},
                            {"V11:PACKSIZE", "10"},
                            {"V11:STOCKLEVEL", "0.25"}});
    // Outcomes are listed in the order of these runs, so index 0 below belongs to the ailments.
    for (void (*step)() : {vlk06::WritePZAilments, vlk06::WritePZBreedCodes, vlk06::WritePZPersList,
                           vlk06::WritePZStatusCodes, vlk06::WritePZTreatment, vlk06::WritePZColorCodes})
        run(step);
    EXPECT_EQ(source.rows("PZ_Ailment"), (Rows{"A1|Anaplasmosis|", "B2|Bloat|"}));
    EXPECT_EQ(source.rows("PZ_BreedCodes"), Rows{"BRA|" + breed});
    EXPECT_EQ(source.rows("PZ_Pers_list"), Rows{"7|" + std::string(20, 's') + "|"});
    EXPECT_EQ(source.rows("PZ_StatusCodes"), Rows{"12|Stud"});
    // Numbers lose their trailing zeros (2.50 becomes 2.5), and columns without a value come out
    // empty.
    EXPECT_EQ(source.rows("PZ_Treatment"), Rows{"T1|Dip|2.5|10|0.25|||"});
    EXPECT_EQ(source.rows("PZ_ColorCodes"), Rows{});  // an empty source file
    ASSERT_EQ(vlk06::transferOutcomes().size(), 6u);
    EXPECT_EQ(vlk06::transferOutcomes()[0].table, "PZ_Ailment");
    EXPECT_EQ(vlk06::transferOutcomes()[0].written, 2);
    for (const vlk06::TableOutcome& outcome : vlk06::transferOutcomes()) EXPECT_EQ(outcome.error, "") << outcome.table;
    EXPECT_FALSE(host_.isOpen("Write Tarvello"));
    EXPECT_TRUE(host.shown().empty());
}

TEST_F(CodeTableWritersTest, WhereIsAnimalCodesInTheUsersLanguage) {
    testsupport::TarvelloSource source(folder_);
    run(vlk06::WritePZWIACodes);
    EXPECT_EQ(source.rows("PZ_WIAcodes"), (Rows{"0|Wet", "1|Dry", "9|Not in herd"}));
    shared::GLO().LANGUAGENO = 2;
    // The second run must also clear the three English rows, or six would be found.
    run(vlk06::WritePZWIACodes);
    EXPECT_EQ(source.rows("PZ_WIAcodes"), (Rows{"0|Nat", "1|Droog", "9|Uitkudde"}));
}

TEST_F(CodeTableWritersTest, ATableThatCannotBeWrittenKeepsItsRowsAndIsTold) {
    testsupport::TarvelloSource source(folder_, {"PZ_BGCodes"});
    source.exec("INSERT INTO \"PZ_Ailment\" VALUES ('OLD', 'Left from the last run', '')");
    add(dict::file::ZTV10, {{"V10:AILMENTCODE", "A1"}, {"V10:AILMENTDESCRIPTION", "Anaplasmosis"}});
    add(dict::file::ZTG10, {{"G10:GROUPCODE", "G1"}, {"G10:GROUPDESCRIPTION", "Spring"}});
    // Another connection holds the database's write lock past the busy timeout.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(source.database().c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, without waiting for a first write, so the writer
    // meets a locked database from its start.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    run(vlk06::WritePZAilments);
    // The lock is given up before the second step, so that one can fail only through its missing
    // table.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    run(vlk06::WritePZBGCodes);
    // The old row survives, so a failed writer leaves no half-emptied table behind.
    EXPECT_EQ(source.rows("PZ_Ailment"), Rows{"OLD|Left from the last run|"});
    ASSERT_EQ(vlk06::transferOutcomes().size(), 2u);
    for (const vlk06::TableOutcome& outcome : vlk06::transferOutcomes()) {
        EXPECT_NE(outcome.error, "") << outcome.table;
        EXPECT_EQ(outcome.written, 0) << outcome.table;
    }
    EXPECT_EQ(vlk06::transferOutcomes()[1].table, "PZ_BGCodes");
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(host.shown().empty());
}

}  // namespace
