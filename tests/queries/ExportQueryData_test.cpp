// The CSV export of a query result: the file's bytes, the names the dialog
// takes, and an existing file replaced only after Yes.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "queries/Queries.h"
#include "queries/QueryExportFile.h"
#include "tests/queries/QueriesTest.h"

namespace {

using queriestest::Column;
using queriestest::QueriesTest;

// An embedded quote is doubled inside the quoted field, so b"c is written as "b""c", and an empty
// value still gets its pair of quotes.
TEST(QueryExportFile, ValuesAreQuotedWithQuotesDoubled) {
    EXPECT_EQ(vlk06::csvLine({"a", "b\"c", "", "x,y"}), "\"a\",\"b\"\"c\",\"\",\"x,y\"");
    // With the flag set, the value is a day number written as yyyymmdd: 61730 gives 19700101. Zero
    // and empty both mean no date and give an empty field.
    EXPECT_EQ(vlk06::exportValue("61730", true), "19700101");
    EXPECT_EQ(vlk06::exportValue("0", true), "");
    EXPECT_EQ(vlk06::exportValue("", true), "");
    // Without the flag only trailing blanks go; leading ones stay.
    EXPECT_EQ(vlk06::exportValue("  12.5  ", false), "  12.5");
    // Eight characters is the limit: "12345678" passes and "123456789" does not.
    for (const char* name : {"herd", "12345678", "a b"}) EXPECT_TRUE(vlk06::plainExportName(name)) << name;
    for (const char* name : {"", ".", "..", "../x", "a/b", "a\\b", "c:x", "123456789", "a\tb"})
        EXPECT_FALSE(vlk06::plainExportName(name)) << name;
}

class ExportQueryDataTest : public QueriesTest {
  protected:
    void SetUp() override {
        QueriesTest::SetUp();
        format({{"Code", "C10:ANIMALCODE", "@s14", "C"},
                {"Born", "C10:DATEOFBIRTH", "@d17", "D"},
                {"Mass wean", "P10:MASS", "@n5", "N", 1, 0},
                {"Name", "C10:NAME", "@s25", "C"}});
    }
    // Opens the dialog over a result and types the name; the rest is the test's.
    classlib::Window& dialog(const std::string& name) {
        // The files are opened and filled inside the started procedure because the result rows
        // belong to the calling thread's ZTQMAIN.
        host_.start([this] {
            dict::Relate::ZTQ10().Open();
            dict::Relate::ZTQMAIN().Open();
            dict::Q10().QUERYAUTONUMBER = 1;
            // putResult marks the rows numbered 9999998 and 9999999 as totals; they are here to
            // show that the export leaves them out.
            putResult({{"1", "B1", "61730", "250", "Bull \"Big\" one"},
                       {"2", "C2", "0", "0", "Bella, the cow"},
                       {"9999998", "", "", std::string(63, '*'), ""},
                       {"9999999", "", "", "250", ""}});
            vlk06::ExportQueryData();
            dict::Relate::ZTQMAIN().Close();
            dict::Relate::ZTQ10().Close();
        });
        classlib::Window& w = host_.window("Export Query Data to CSV");
        host_.type(w, "?LOC:EXPORTFILE", name);
        return w;
    }
    // Waits at most 100 steps of 20 ms for the windows to close, so the file is read only after
    // the dialog has ended.
    void finish() {
        for (int i = 0; i < 100 && host_.openCount() > 0; ++i) host_.advance(std::chrono::milliseconds(20));
    }
    // Binary mode keeps each \r\n as written; a file that cannot be opened reads as an empty
    // string.
    std::string bytes(const std::string& file) const {
        std::ifstream in(folder_ / file, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
};

TEST_F(ExportQueryDataTest, TheFileHoldsTheHeadingAndTheDataRowsQuoted) {
    classlib::Window& w = dialog("herd");
    host_.press(w, "?OK");
    finish();
    EXPECT_EQ(bytes("herd.Csv"),
              "\"Code\",\"Born\",\"Mass wean\",\"Name\"\r\n"
              "\"B1\",\"19700101\",\"250\",\"Bull \"\"Big\"\" one\"\r\n"
              "\"C2\",\"\",\"0\",\"Bella, the cow\"\r\n");
    EXPECT_TRUE(host.shown().empty());  // success says nothing
}

TEST_F(ExportQueryDataTest, ANameThatIsNoPlainNameIsRefusedAndAnOldFileKeptAfterNo) {
    for (const char* name : {"../x", "a/b", "", "."}) {
        host.clear();
        classlib::Window& w = dialog(name);
        host_.press(w, "?OK");
        ASSERT_EQ(host.shown().size(), 1u) << name;
        EXPECT_EQ(host.shown()[0].box.text, "The file name may hold only a plain name of up to 8 characters.");
        EXPECT_TRUE(host_.isOpen("Export Query Data to CSV"));
        // A refusal leaves the dialog open, so it is cancelled before the next name opens another
        // under the same title.
        host_.press(w, "?CANCEL");
        finish();
    }
    // This is where "../x" would have landed.
    EXPECT_FALSE(std::filesystem::exists(folder_.parent_path() / "x.Csv"));

    // The old file differs from the typed name in case only, and must still be found.
    std::ofstream(folder_ / "HERD.CSV", std::ios::binary) << "old";
    host.clear();
    host.answer(std::string("No"));
    classlib::Window& w = dialog("herd");
    host_.press(w, "?OK");
    ASSERT_EQ(host.shown().size(), 1u);
    EXPECT_EQ(host.shown()[0].box.text, "The file herd.Csv already exists. Replace it?");
    EXPECT_EQ(bytes("HERD.CSV"), "old");
    // After No the dialog is still open, so the same window takes the second OK.
    host.answer(std::string("Yes"));
    host_.press(w, "?OK");
    finish();
    EXPECT_EQ(bytes("HERD.CSV").substr(0, 8), "\"Code\",\"");
    // Where case matters, no second file may appear beside the old one; where it does not, both
    // names reach the same file.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "herd.Csv") &&
                 !std::filesystem::equivalent(folder_ / "herd.Csv", folder_ / "HERD.CSV"));
}

}  // namespace
