// PDF, Excel and Word files written from the page files of a real report
// run, checked with the standard tools (pdftotext, pdfinfo, unzip).
#include <gtest/gtest.h>
#include <QFontInfo>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "HerdReport.h"
#include "platform/report/output/DocxWriter.h"
#include "platform/report/output/PageRenderer.h"
#include "platform/report/output/PdfWriter.h"
#include "platform/report/output/PremierePdfOptions.h"
#include "platform/report/output/XlsxWriter.h"

namespace report::testing {
namespace {

namespace fs = std::filesystem;

// Runs the herd report over 120 animals (3 pages) and writes the outputs
// while the preview has the pages, as the preview's save commands do.
class WritersTest : public ::testing::Test {
protected:
    // Runs one report and calls the write function from the preview, so a writer must do its work
    // inside that callback and leave its outcome in a captured variable. The ASSERT_EQ returns
    // from this helper only, so after a failed run the calling test carries on and has to check
    // its own result.
    void withPages(int animals, std::function<void(const PageQueue&)> write) {
        HerdReport herd(generateAnimals(animals, 50));
        ReportManager manager;
        HerdProcess process(herd, manager);
        CallbackPreview preview(std::move(write));
        manager.Init(process, herd.report, &preview);
        ASSERT_EQ(manager.Run(), ResponseCompleted);
    }
    // The tests put this path unquoted into command lines, so a name must hold no blanks or shell
    // characters.
    std::string path(const char* name) const { return folder_.file(name); }

    // GoogleTest builds a new fixture object for each test, so output names need to be unique only
    // within one test.
    TempFolder folder_;
};

TEST_F(WritersTest, PdfHoldsEveryPageWithHeaderBodyAndFooterText) {
    WriteResult result;
    withPages(120, [&](const PageQueue& pages) { result = writePdf(pages, path("Herd.pdf")); });
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(result.fileName, path("Herd.pdf"));
    // The file is read back with outside programs, so the test does not depend on the writer's own
    // idea of what it wrote.
    const Command info = runTool("pdfinfo " + path("Herd.pdf"));
    // The pattern allows for the blanks that pad the label, and the newline after the 3 keeps a
    // count such as 30 from matching.
    EXPECT_TRUE(std::regex_search(info.output, std::regex("Pages: +3\n"))) << info.output;
    // A4 is 210 x 297 mm, which at 72 points to the inch rounds to 595 x 842.
    EXPECT_NE(info.output.find("595 x 842 pts (A4)"), std::string::npos) << info.output;
    // The lone dash sends the text to standard output, where runTool picks it up, and -layout
    // keeps the columns in place.
    const Command text = runTool("pdftotext -layout " + path("Herd.pdf") + " -");
    ASSERT_EQ(text.status, 0);
    // A0001 and A0120 are the first and last of the 120 animals, so a lost page at either end
    // shows up. The ë in the name checks text outside ASCII.
    for (const char* expected : {"List of Animals", "Jan Tatoeëer", "Herd H01", "A0001", "5012.75", "Total H03",
                                 "A0120", "End of Report", "Kovantra page footer"})
        EXPECT_NE(text.output.find(expected), std::string::npos) << expected;
    EXPECT_TRUE(std::regex_search(text.output, std::regex("Page +3")));
}

TEST_F(WritersTest, PdfWithPasswordOpensOnlyWithItAndCarriesThePermissions) {
    WriteResult result;
    withPages(10, [&](const PageQueue& pages) {
        // Only flags 2 and 8 are set. Flags 4 and 16 are left out, and the last check of this test
        // wants changing and adding notes refused.
        result = writePdf(pages, path("Locked.pdf"), PdfOptions{"geheim", 2 | 8});  // print, copy
    });
    ASSERT_TRUE(result.ok()) << result.message;
    // Both failures are needed: one shows that a password is asked for, the other that a wrong one
    // is turned down.
    EXPECT_NE(runTool("pdftotext " + path("Locked.pdf") + " -").status, 0);
    EXPECT_NE(runTool("pdftotext -upw wrong " + path("Locked.pdf") + " -").status, 0);
    const Command text = runTool("pdftotext -upw geheim " + path("Locked.pdf") + " -");
    ASSERT_EQ(text.status, 0);
    EXPECT_NE(text.output.find("A0010"), std::string::npos);
    const Command info = runTool("pdfinfo -upw geheim " + path("Locked.pdf"));
    // All four permissions are matched as one string, so a right granted by mistake fails the test
    // just as a missing one does.
    EXPECT_NE(info.output.find("print:yes copy:yes change:no addNotes:no"), std::string::npos) << info.output;
}

// The same flags turn into different numbers for each engine. For pdfgenerator the flags 2 to 16
// are doubled, so 6 gives 12, and 30 gives 60 with the extra 1 and 64 dropped. For pdf-tools no
// flags give -3904 and flag 2 adds 4, making -3900. For wpdf bit 1 is set even without flags.
// Capitals in the engine name make no difference, and acrobat gives 0.
TEST(PremierePdfOptions, PermissionBitsPerEngine) {
    struct Case {
        const char* engine;
        std::int32_t flags, bits;
    } cases[] = {
        {"pdfgenerator", 6, 12},      {"PDFGenerator", 30 | 1 | 64, 60}, {"pdfgenerator", 0, 0},
        {"i2pdf", 2 | 16, 10},        {"i2pdf", 4 | 8, 5},               {"pdf-tools", 30, -4},
        {"pdf-tools", 0, -3904},      {"pdf-tools", 2, -3900},           {"wpdf", 30, 31},
        {"wpdf", 0, 1},               {"acrobat", 30, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GETPERMISSIONS(c.engine, c.flags), c.bits) << c.engine << " " << c.flags;
}

TEST_F(WritersTest, FailuresAreReportedAsFailuresAndLeaveNoFile) {
    const WriteResult empty = writePdf({}, path("None.pdf"));
    EXPECT_FALSE(empty.ok());
    EXPECT_EQ(empty.error, WriteError::NoPages);
    EXPECT_EQ(empty.message, "No pages selected.");
    EXPECT_FALSE(fs::exists(path("None.pdf")));
    EXPECT_EQ(writeXlsx({}, path("None.xlsx")).error, WriteError::NoPages);
    EXPECT_EQ(writeDocx({}, path("None.docx")).error, WriteError::NoPages);
    // This queue is not empty, so it gets past the NoPages check and fails only when the page file
    // itself is opened.
    EXPECT_EQ(writePdf({path("missing.kvp")}, path("Gone.pdf")).error, WriteError::PageUnreadable);

    withPages(3, [&](const PageQueue& pages) {
        // The target folder does not exist and the writers must not create it. All three run on
        // the same good pages, so the path is the only thing that can fail.
        for (const WriteResult& r : {writePdf(pages, path("no/such/folder/Herd.pdf")),
                                     writeXlsx(pages, path("no/such/folder/Herd.xlsx")),
                                     writeDocx(pages, path("no/such/folder/Herd.docx"))}) {
            EXPECT_EQ(r.error, WriteError::CannotWrite) << r.fileName;
            EXPECT_NE(r.message.find("could not be written"), std::string::npos) << r.message;
        }
    });
}

TEST_F(WritersTest, ExcelCellsFromItemsWithHeaderWithoutFooter) {
    WriteResult result;
    // The first option is the password for editing and the second the one for opening. With only
    // the first set the workbook stays an ordinary zip package, which is why unzip can read it
    // below.
    withPages(60, [&](const PageQueue& pages) { result = writeXlsx(pages, path("Herd.xlsx"), OfficeOptions{"edit", ""}); });
    ASSERT_TRUE(result.ok()) << result.message;
    // A workbook keeps its shared texts in this part and its numbers in the sheet part, so the two
    // are searched separately.
    const Command strings = runTool("unzip -p " + path("Herd.xlsx") + " xl/sharedStrings.xml");
    ASSERT_EQ(strings.status, 0);
    for (const char* expected : {"List of Animals", "Jan Tatoeëer", "Page    2", "Herd H02", "A0060", "End of Report"})
        EXPECT_NE(strings.output.find(expected), std::string::npos) << expected;
    EXPECT_EQ(strings.output.find("Kovantra page footer"), std::string::npos);
    const Command sheet = runTool("unzip -p " + path("Herd.xlsx") + " xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.output.find("<v>100.01</v>"), std::string::npos) << "masses are numbers";
    EXPECT_NE(sheet.output.find("<v>5012.75</v>"), std::string::npos);
    EXPECT_NE(sheet.output.find("<sheetProtection password="), std::string::npos);
    EXPECT_NE(sheet.output.find("<landscape"), 0u);

    struct Case {
        const char* text;
        int decimals;
    };
    // The result is the number of decimals, or -1 when the text must stay text. "-3.50" gives 2
    // because the closing zero counts, while "007" gives -1, since a number would lose its leading
    // zeros.
    for (const Case& c : {Case{"12", 0}, Case{"-3.50", 2}, Case{"0.5", 1}, Case{"007", -1}, Case{"1,234", -1},
                          Case{"1.", -1}, Case{"-", -1}, Case{"A12", -1}, Case{"", -1}})
        EXPECT_EQ(plainNumberDecimals(c.text), c.decimals) << c.text;
}

TEST_F(WritersTest, WordDocumentWithHeaderWithoutFooterAndEditProtection) {
    WriteResult result;
    withPages(60, [&](const PageQueue& pages) { result = writeDocx(pages, path("Herd.docx"), OfficeOptions{"edit", ""}); });
    ASSERT_TRUE(result.ok()) << result.message;
    const Command list = runTool("unzip -l " + path("Herd.docx"));
    ASSERT_EQ(list.status, 0);
    const Command document = runTool("unzip -p " + path("Herd.docx") + " word/document.xml");
    // Table and page break tags are searched for along with the texts, so a document that holds
    // the words but has lost its structure fails too.
    for (const char* expected : {"List of Animals", "Jan Tatoeëer", "Page    2", "Herd H02", "A0060", "5012.75",
                                 "End of Report", "<w:tbl>", "<w:pageBreakBefore/>"})
        EXPECT_NE(document.output.find(expected), std::string::npos) << expected;
    EXPECT_EQ(document.output.find("Kovantra page footer"), std::string::npos);
    const Command styles = runTool("unzip -p " + path("Herd.docx") + " word/styles.xml");
    EXPECT_NE(styles.output.find("w:ascii=\"Segoe UI\""), std::string::npos);
    // Word gives font sizes in half points, so 20 means 10 points.
    EXPECT_NE(styles.output.find("<w:sz w:val=\"20\"/>"), std::string::npos);
    const Command settings = runTool("unzip -p " + path("Herd.docx") + " word/settings.xml");
    EXPECT_NE(settings.output.find("w:edit=\"readOnly\" w:enforcement=\"1\" w:algorithmName=\"SHA-512\""),
              std::string::npos);
    // The password hash is repeated this many times, which makes each guess at the password slow.
    EXPECT_NE(settings.output.find("w:spinCount=\"100000\""), std::string::npos);

    // Without a password the document is not protected.
    withPages(2, [&](const PageQueue& pages) { result = writeDocx(pages, path("Open.docx")); });
    EXPECT_EQ(runTool("unzip -p " + path("Open.docx") + " word/settings.xml").output.find("documentProtection"),
              std::string::npos);
}

// An open password: the file is an encrypted package that office programs
// (here msoffcrypto-tool) open with the password only, and inside it is the
// same workbook or document as without one.
TEST_F(WritersTest, OpenPasswordEncryptsWordAndExcelFiles) {
    // This has to come first: a missing tool also ends with a nonzero status, so the wrong
    // password check below would pass without testing anything.
    ASSERT_EQ(runTool("command -v msoffcrypto-tool").status, 0) << "scripts/install-deps installs msoffcrypto-tool";
    struct Case {
        const char* plain;
        const char* locked;
        const char* part;
        // A function pointer carries no default arguments, so both calls below pass their options
        // in full.
        WriteResult (*write)(const PageQueue&, const std::string&, const OfficeOptions&);
    };
    for (const Case& c : {Case{"Plain.xlsx", "Locked.xlsx", "xl/sharedStrings.xml", &writeXlsx},
                          Case{"Plain.docx", "Locked.docx", "word/document.xml", &writeDocx}}) {
        WriteResult plain, locked;
        // Both files come from the same pages of one run, which is what lets their contents be
        // compared byte for byte further down.
        withPages(60, [&](const PageQueue& pages) {
            plain = c.write(pages, path(c.plain), OfficeOptions{});
            locked = c.write(pages, path(c.locked), OfficeOptions{"", "Kudde-ë 2024"});
        });
        ASSERT_TRUE(plain.ok()) << plain.message;
        ASSERT_TRUE(locked.ok()) << locked.message;
        EXPECT_EQ(locked.fileName, path(c.locked));
        // An encrypted office file is a compound file with the package inside it, so unzip must
        // fail on it.
        EXPECT_NE(runTool("unzip -l " + path(c.locked)).status, 0) << "no readable package on disk";
        const Command info = runTool("msoffcrypto-tool --test -v " + path(c.locked));
        EXPECT_EQ(info.status, 0) << c.locked << " is not seen as encrypted";
        EXPECT_NE(runTool("msoffcrypto-tool -p wrong " + path(c.locked) + " " + path("Wrong.zip")).status, 0);
        const std::string opened = path(c.locked) + ".zip";
        ASSERT_EQ(runTool("msoffcrypto-tool -p 'Kudde-ë 2024' " + path(c.locked) + " " + opened).status, 0);
        // Office programs refuse a file whose HMAC over the encrypted data does not match.
        const Command integrity = runTool(
            "/usr/bin/python3 -c 'import sys, io, msoffcrypto; f = msoffcrypto.OfficeFile(open(sys.argv[1], \"rb\")); "
            "f.load_key(password=sys.argv[2]); f.decrypt(io.BytesIO(), verify_integrity=True); print(\"intact\")' " +
            path(c.locked) + " 'Kudde-ë 2024'");
        // The script prints its word only after decrypting with the integrity check on. An
        // exception leaves the output different and fails the test.
        EXPECT_EQ(integrity.output, "intact\n") << c.locked;
        const Command inside = runTool("unzip -p " + opened + " " + c.part);
        ASSERT_EQ(inside.status, 0);
        // The part is compared after unpacking, so differences in the zip container itself do not
        // matter.
        EXPECT_EQ(inside.output, runTool("unzip -p " + path(c.plain) + " " + c.part).output) << c.part;
        EXPECT_NE(inside.output.find("A0060"), std::string::npos);
    }
}

TEST(PageRenderer, ReportFontsMapToInstalledMetricCompatibleFamilies) {
    // Qt needs a GUI application object before fonts can be looked up.
    ensureGuiApplication();
    struct Case {
        const char* named;
        const char* drawn;
    };
    for (const Case& c : {Case{"Arial", "Liberation Sans"}, Case{"MS Sans Serif", "Liberation Sans"},
                          Case{"Segoe UI", "DejaVu Sans"}}) {
        EXPECT_EQ(substituteFamily(c.named).toStdString(), c.drawn);
        // QFontInfo tells which family Qt really uses, so this fails when the substitute is not
        // installed, even though the name mapping above is right.
        EXPECT_EQ(QFontInfo(pageFont(Font{c.named, 10, FontBold, 0})).family().toStdString(), c.drawn) << c.named;
    }
}

}  // namespace
}  // namespace report::testing
