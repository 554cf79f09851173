// The end-of-run summary: steps, warnings and listed values, CR LF lines, and
// the log it leaves in the data folder.
#include "legacy/common/Summary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/DataSetFolderTest.h"

namespace {

// Fills one summary by hand, compares its whole text with the expected lines, then writes it twice
// to a log in the fixture's data folder and reads that log back.
class SummaryTest : public testsupport::DataSetFolderTest {};

TEST_F(SummaryTest, ListsStepsWarningsValuesAndTheKeptFolder) {
    using Kind = storage::DbaseDiagnostic::Kind;
    legacy::Summary summary;
    summary.step("Herds: 2");
    summary.warn("Every animal got the herd code of the last herd (2)");
    summary.listed("CONB11", 4, "GEBDATUM", "20030230", "0");
    // Each kind of diagnostic has its own wording. For a short table the record given is the first
    // one missing, so 12 reads as an end at record 11 of 20.
    summary.listed("CONE11", {{Kind::NotANumber, 7, "GEBKMASSA", "3x"},
                              {Kind::DeletionFlag, 9, "", "#"},
                              {Kind::ShortTable, 12, "", "20"}});
    summary.keptFolder("Before-Legconv-20261217-101500");
    const std::string expected =
        "Herds: 2\r\n"
        "Every animal got the herd code of the last herd (2)\r\n"
        "CONB11 record 4 GEBDATUM: \"20030230\" stored as 0\r\n"
        "CONE11 record 7 GEBKMASSA: \"3x\" stored as 0\r\n"
        "CONE11 record 9: skipped, its deletion flag is \"#\"\r\n"
        "CONE11: the table ends at record 11 of the 20 its header counts\r\n"
        "The files replaced are kept in Before-Legconv-20261217-101500\r\n";
    EXPECT_EQ(summary.text(), expected);

    ASSERT_TRUE(summary.writeLog(folder_.string(), "Legconv"));
    ASSERT_TRUE(summary.writeLog(folder_.string(), "Legconv"));  // a second run adds to the log
    // Binary mode keeps the CR LF pairs as written, so the expected text can be searched for
    // unchanged.
    std::ifstream in(folder_ / "Legconv.log", std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(log.find("Legconv run by "), 0u);
    EXPECT_NE(log.find(expected), std::string::npos);
    // The last heading must not be the first one: position 0 here would mean the second run had
    // overwritten the log.
    EXPECT_NE(log.rfind("Legconv run by "), 0u);
}

}  // namespace
