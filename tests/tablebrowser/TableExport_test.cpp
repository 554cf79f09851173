// The table export's three layouts, byte for byte, and a run that cannot be
// written.
#include <fstream>
#include <sstream>

#include "platform/classlib/ViewTable.h"
#include "tablebrowser/classes/TableExport.h"
#include "tests/support/DataSetFolderTest.h"

namespace tablebrowser {
namespace {

// Binary mode keeps CR LF pairs as they are on disk, which the byte-for-byte comparisons need. A
// file that cannot be opened reads as an empty string, so an expected "" means something only
// together with a successful run.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

const std::filesystem::path kFixtures = TABLEBROWSER_FIXTURES;

class TableExportTest : public testsupport::DataSetFolderTest {
  protected:
    // The worked example: table TBL, A a number and B a text, records (1, x) and (0, empty).
    classlib::ViewTable view{{classlib::UseBinding::of(a), classlib::UseBinding::of(b)}};
    std::int32_t a = 0;
    std::string b;
    const std::vector<ExportColumn> columns{{0, "A", false, "@n-14", false}, {1, "B", true, "@s10", false}};

    // Runs one export of the view and returns the bytes it wrote. Each call writes to the same
    // name, "out", so a later call in a test replaces the earlier result. A failed run is recorded
    // with the exporter's own error text and the test goes on.
    std::string exported(ExportFormat format, const std::string& separator = ",", bool header = true) {
        TableExport exporter(format, "TBL", columns, separator, header);
        const auto file = folder_ / "out";
        EXPECT_TRUE(exporter.run(view, file.string())) << exporter.error();
        return readAll(file);
    }
};

TEST_F(TableExportTest, TheWorkedExampleInEachLayout) {
    view.append({"1", "x"});
    view.append({"0", ""});
    EXPECT_EQ(readAll(kFixtures / "export-tbl.csv"), exported(ExportFormat::Csv));
    EXPECT_EQ(readAll(kFixtures / "export-tbl.xml"), exported(ExportFormat::Xml));
    EXPECT_EQ(readAll(kFixtures / "export-tbl.json"), exported(ExportFormat::Json));
    // Numbers stand bare and text in quotes, so the empty B of the second record still shows as a
    // pair of quotes.
    EXPECT_EQ("\"A\";\"B\"\r\n1;\"x\"\r\n0;\"\"\r\n", exported(ExportFormat::Csv, ";"));
    // The separator may be longer than one character, and without the header the first record
    // opens the file.
    EXPECT_EQ("1:::\"x\"\r\n0:::\"\"\r\n", exported(ExportFormat::Csv, ":::", false));
}

TEST_F(TableExportTest, QuotesAreDoubledInCsvAndEscapedInXmlAndJson) {
    view.append({"7", "a\"b<&>'/\\\t"});
    // In CSV the quote is the one character of this value that changes: a"b becomes a""b, while
    // the backslash and the tab go out raw.
    EXPECT_EQ("\"A\",\"B\"\r\n7,\"a\"\"b<&>'/\\\t\"\r\n", exported(ExportFormat::Csv));
    EXPECT_NE(std::string::npos, exported(ExportFormat::Xml).find("<B>a&quot;b&lt;&amp;&gt;&apos;/\\\t</B>"));
    // JSON escapes the quote, the slash, the backslash and the tab, and leaves the characters that
    // XML turns into entities.
    EXPECT_NE(std::string::npos, exported(ExportFormat::Json).find("\"B\": \"a\\\"b<&>'\\/\\\\\\t\""));
}

TEST_F(TableExportTest, AnEmptyViewGivesTheHeadAndTailOnly) {
    EXPECT_EQ("\"A\",\"B\"\r\n", exported(ExportFormat::Csv));
    // With neither header nor records the file is empty, yet the run still counts as a success.
    EXPECT_EQ("", exported(ExportFormat::Csv, ",", false));
    EXPECT_EQ("{\r\n\"TBL\": {\r\n\"Record\": [\r\n]\r\n}\r\n}\r\n", exported(ExportFormat::Json));
}

TEST_F(TableExportTest, TheExtensionPicksTheLayoutInAnyCase) {
    // A missing or unknown extension gives CSV. In "dir.xml/a" the dot belongs to the folder, so
    // it does not count as an extension.
    for (const auto& [name, format] : std::vector<std::pair<std::string, ExportFormat>>{
             {"a.csv", ExportFormat::Csv}, {"a.CSV", ExportFormat::Csv}, {"a.txt", ExportFormat::Csv},
             {"a", ExportFormat::Csv}, {"dir.xml/a", ExportFormat::Csv}, {"a.Xml", ExportFormat::Xml},
             {"a.JSON", ExportFormat::Json}}) {
        EXPECT_EQ(format, exportFormatOf(name)) << name;
    }
}

TEST_F(TableExportTest, AFileThatCannotBeWrittenLeavesTheOldOneAndSaysWhy) {
    view.append({"1", "x"});
    const auto file = folder_ / "kept.csv";
    { std::ofstream(file, std::ios::binary) << "old"; }
    std::filesystem::create_directory(folder_ / "kept.csv.exporting");  // the run's own file cannot be made
    TableExport exporter(ExportFormat::Csv, "TBL", columns, ",", true);
    // Called directly, since exported() expects the run to succeed.
    EXPECT_FALSE(exporter.run(view, file.string()));
    EXPECT_FALSE(exporter.error().empty());
    EXPECT_EQ("old", readAll(file));
}

}  // namespace
}  // namespace tablebrowser
