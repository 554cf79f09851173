// The preview window through the headless host: navigation, layouts, zoom,
// page selection and its popup, search, printing and saving.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "HerdReport.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/report/output/PagePrinter.h"
#include "platform/report/preview/Premiere.h"

namespace report::testing {
namespace {

namespace fs = std::filesystem;
using classlib::HeadlessHost;
using classlib::Window;
namespace Key = classlib::Key;

// Records what would go to the printer.
class RecordingPreview : public PremierePreview {
public:
    using PremierePreview::PremierePreview;
    // Nothing reaches a printer. Each call adds one entry to both vectors, so printed[i] and
    // printedCopies[i] belong to the same job.
    int PrintReportToPaper(const PageQueue& pages, int copies) override {
        printed.push_back(pages);
        printedCopies.push_back(copies);
        return 0;
    }
    std::vector<PageQueue> printed;
    std::vector<int> printedCopies;
};

// Runs the herd report (500 animals in herds of 50: ten pages) on a logical
// thread; its preview is a RecordingPreview the test drives.
class PremiereTest : public ::testing::Test {
protected:
    // An open preview still sits in window.Run() and uses this fixture. Closing it lets Run
    // return, which sets preview to null, before the members are destroyed. This also covers tests
    // that stop early at an ASSERT.
    void TearDown() override {
        if (preview != nullptr) host.close(host.window("Report Preview"));
    }
    // Returns while the preview is still open. The report, the manager and the window are locals
    // of the started procedure and live until the window is closed, so preview may be used only up
    // to then.
    void open(int animals = 500) {
        host.start([this, animals] {
            HerdReport herd(generateAnimals(animals, 50));
            ReportManager manager;
            HerdProcess process(herd, manager);
            CallbackPreview showing([this, &herd](const PageQueue& queue) {
                pages = queue;
                PremierePreviewerOptions options;
                options.REPORTNAME = "PrintAnimals";
                options.PDFFILENAME = "PrintAnimals.pdf";
                options.EXCELFILENAME = "PrintAnimals.xlsx";
                options.WORDFILENAME = "PrintAnimals.docx";
                options.REPORT = &herd.report;
                RecordingPreview window(queue, &herd.report, options);
                // File names without a folder resolve against the temporary folder, so saving
                // leaves nothing in the working directory.
                window.fileNameRules.currentFolder = folder;
                // Has to be set before Run, which does not return until the window closes. It is
                // cleared right after, while the window still exists, so that it never points at a
                // destroyed object.
                preview = &window;
                window.Run();
                preview = nullptr;
            });
            manager.Init(process, herd.report, &showing);
            manager.Run();
        });
        // A failing ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(preview, nullptr);
    }
    Window& w() { return host.window("Report Preview"); }
    // The image control of a view carries the name of its page file as its text; shownPage turns
    // that back into a number.
    std::string shownFile(int view) { return w()[preview->viewImage(view)].text; }
    // Page numbers start at 1; 0 means that the view shows none of the report's pages.
    int shownPage(int view) {
        const std::string file = shownFile(view);
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (pages[i] == file) return static_cast<int>(i + 1);
        return 0;
    }

    HeadlessHost host;
    TempFolder temp;
    // Refers into temp, which must stay declared above it.
    const fs::path& folder = temp.path;
    PageQueue pages;
    RecordingPreview* preview = nullptr;
};

TEST_F(PremiereTest, OpensOnPageOneAndMovesThroughThePages) {
    open();
    // Each of the ten herds takes 52 lines (header, 50 animals, footer). With the closing band
    // that is 521 lines at 54 to a page, so ten pages.
    ASSERT_EQ(pages.size(), 10u);
    EXPECT_EQ(host.screen(w(), "?PR:PAGENUMBER"), "1");
    EXPECT_EQ(w().control("?PR:OUTOF").text, "/ 10");
    EXPECT_EQ(shownPage(1), 1);
    EXPECT_FALSE(host.visible(w(), "?VIEWIMAGE2"));
    EXPECT_FALSE(host.enabled(w(), "?FIRSTPAGE"));
    EXPECT_FALSE(host.enabled(w(), "?PREVIOUSPAGE"));
    EXPECT_TRUE(host.enabled(w(), "?NEXTPAGE"));
    EXPECT_FALSE(host.enabled(w(), "?EMAILBUTTON"));
    EXPECT_EQ(w().control("?SAVEASBUTTON").icon, "~pvpdf.ICO");

    host.press(w(), "?NEXTPAGE");
    EXPECT_EQ(shownPage(1), 2);
    host.press(w(), "?LASTPAGE");
    EXPECT_EQ(shownPage(1), 10);
    EXPECT_FALSE(host.enabled(w(), "?NEXTPAGE"));
    // The thumb has to be set before the drag event, which reads it: 50 is halfway and leads to
    // page 6 of 10.
    w()[w().find("?THUMBLIST")].thumb = 50;
    host.scroll(w(), "?THUMBLIST", classlib::Event::ScrollDrag);
    EXPECT_EQ(shownPage(1), 6);
    // Numbers outside the report are brought to the nearest page: 0 becomes 1 and 99 becomes 10.
    host.type(w(), "?PR:PAGENUMBER", "0");
    EXPECT_EQ(preview->pageNumber(), 1);
    host.type(w(), "?PR:PAGENUMBER", "99");
    EXPECT_EQ(preview->pageNumber(), 10);

    // On the last page, "4 Pages" fills the screen with pages 7 to 10.
    host.answerPopup(5);
    // The popup answer is queued before the press that opens the popup. Answers count from 1, so 5
    // is the fifth entry, "4 Pages".
    host.press(w(), "?PAGESBUTTON");
    EXPECT_EQ(host.asked().back(),
              "popup: +1 Page (page width)|1 Page (full page)|2 Pages|3 Pages|4 Pages|6 Pages");
    EXPECT_EQ(preview->layout(), 4);
    // Page 10 cannot come first, as three views would stay empty. The first view moves back to 10
    // - 4 + 1 = 7.
    EXPECT_EQ((std::vector<int>{shownPage(1), shownPage(2), shownPage(3), shownPage(4)}), (std::vector<int>{7, 8, 9, 10}));
    EXPECT_TRUE(host.visible(w(), "?VIEWIMAGE4"));
    EXPECT_FALSE(host.visible(w(), "?VIEWIMAGE5"));
}

TEST_F(PremiereTest, ZoomStepsAndLimitsAndFullPage) {
    open();
    // Three presses are enough to reach the lower limit of 0.25, where the button goes dark.
    for (int i = 0; i < 3; ++i) host.press(w(), "?ZOOMOUT");
    EXPECT_DOUBLE_EQ(preview->zoom(), 0.25);
    EXPECT_FALSE(host.enabled(w(), "?ZOOMOUT"));
    host.press(w(), "?ZOOMIN");
    EXPECT_DOUBLE_EQ(preview->zoom(), 0.5);
    // "2 Pages" at a zoom below 1 raises it to 1.
    host.answerPopup(3);
    host.press(w(), "?PAGESBUTTON");
    EXPECT_DOUBLE_EQ(preview->zoom(), 1.0);
    // Eight steps of a quarter from 1.0 arrive exactly at the upper limit: 1.0 + 8 x 0.25 = 3.0.
    for (int i = 0; i < 8; ++i) host.press(w(), "?ZOOMIN");
    EXPECT_DOUBLE_EQ(preview->zoom(), 3.0);
    EXPECT_FALSE(host.enabled(w(), "?ZOOMIN"));
    // The whole page: the zoom that fits the page's height, raised to the next quarter.
    host.answerPopup(2);
    host.press(w(), "?PAGESBUTTON");
    EXPECT_TRUE(preview->fullPage());
    EXPECT_DOUBLE_EQ(preview->zoom(), 0.5);  // A4: 320 x 0.707 / 558 = 0.41
    // Stepping goes on from the fitted zoom: 0.5 + 0.25.
    host.press(w(), "?ZOOMIN");
    EXPECT_DOUBLE_EQ(preview->zoom(), 0.75);
}

TEST_F(PremiereTest, SelectionPopupAndPrintingTheSelectedPages) {
    open();
    host.answerPopup(5);  // 4 Pages
    host.press(w(), "?PAGESBUTTON");
    // With four views open this shows pages 5 to 8, so view 2 holds page 6 and view 3 page 7.
    host.type(w(), "?PR:PAGENUMBER", "5");

    // Right-click on the second view: its page, 6, is unselected.
    host.focus(w(), "?VIEWIMAGE2");
    host.answerPopup(2);
    // The key goes to the control that has the focus, so the view must be focused first for the
    // popup to concern its page.
    host.key(w(), Key::MouseRight);
    EXPECT_EQ(host.asked().back(), "popup: Zoom to this page|Unselect this page|Select only this page");
    EXPECT_FALSE(preview->selection().selected(6));
    EXPECT_EQ(host.screen(w(), "?VIEWCHECK2"), "");
    EXPECT_EQ(preview->highlightedView(), 2);

    // The check box of view 3 (page 7) off as well; printing leaves both out.
    host.press(w(), "?VIEWCHECK3");
    host.press(w(), "?PRINTBUTTON");
    ASSERT_EQ(preview->printed.size(), 1u);
    // Ten pages less pages 6 and 7.
    EXPECT_EQ(preview->printed[0].size(), 8u);
    // The queue counts from 0, so pages[5] is page 6.
    EXPECT_EQ(std::count(preview->printed[0].begin(), preview->printed[0].end(), pages[5]), 0);

    // "Select only this page", then several copies.
    host.focus(w(), "?VIEWIMAGE2");
    host.answerPopup(3);
    host.key(w(), Key::MouseRight);
    // The second entry asks for the number of copies in a window of its own.
    host.answerPopup(2);
    host.press(w(), "?PRINTADVANCED");
    Window& copies = host.window("Get Copies");
    host.type(copies, "?ANS", "3");
    host.press(copies, "?OKBUTTON");
    ASSERT_EQ(preview->printed.size(), 2u);
    EXPECT_EQ(preview->printed[1], PageQueue{pages[5]});
    EXPECT_EQ(preview->printedCopies[1], 3);
    // Zero is no usable number of copies and "three" is no number at all; neither may add a print
    // job to the two already recorded.
    for (const char* answer : {"0", "three"}) {  // nothing printed
        host.answerPopup(2);
        host.press(w(), "?PRINTADVANCED");
        host.type(host.window("Get Copies"), "?ANS", answer);
        host.press(host.window("Get Copies"), "?OKBUTTON");
    }
    EXPECT_EQ(preview->printed.size(), 2u);

    // Zoom to this page: page 6 alone at 1.0. Select none: nothing goes out.
    host.focus(w(), "?VIEWIMAGE2");
    host.answerPopup(1);
    host.key(w(), Key::MouseRight);
    EXPECT_EQ(preview->layout(), 1);
    EXPECT_EQ(shownPage(1), 6);
    host.press(w(), "?SELECTNONE");
    host.press(w(), "?PRINTBUTTON");
    // The print call does arrive, but with an empty queue. Had it not come, the last entry would
    // still be the one holding page 6.
    EXPECT_TRUE(preview->printed.back().empty());
}

TEST_F(PremiereTest, SearchFindsLaterPagesAndGoesOn) {
    open();
    host.type(w(), "?PR:SEARCH", "total h09");
    host.press(w(), "?SEARCHBUTTON");
    EXPECT_EQ(shownPage(1), 9);
    EXPECT_GT(preview->viewScroll(), 0);
    host.press(w(), "?SEARCHBUTTON");  // the only page with it: stays
    EXPECT_EQ(shownPage(1), 9);
    // The title stands in the page header, so every page matches. That makes the order of the
    // search visible: the current page 9, then 10, then round to 1.
    host.type(w(), "?PR:SEARCH", "List of animals");
    host.press(w(), "?SEARCHBUTTON");  // new text: the current page first
    EXPECT_EQ(shownPage(1), 9);
    host.press(w(), "?SEARCHBUTTON");
    EXPECT_EQ(shownPage(1), 10);
    host.press(w(), "?SEARCHBUTTON");
    EXPECT_EQ(shownPage(1), 1);
}

// A view's vertical scroll position is published on its image, so the host
// draws the page there: a search hit low on a page scrolls view 1 down, the
// user's scrolling moves it within 0..255, and a new zoom starts at the top.
TEST_F(PremiereTest, ViewScrollFollowsSearchHitsAndScrolling) {
    open();
    // Reads the property from the control anew at each call, so it can be compared after every
    // step.
    const auto published = [this] { return w().property(report::PageViewScroll, preview->viewImage(1)); };
    EXPECT_EQ(published(), "0");
    host.type(w(), "?PR:SEARCH", "total h09");
    host.press(w(), "?SEARCHBUTTON");
    ASSERT_EQ(shownPage(1), 9);
    // Kept because the scrolling below changes the position.
    const int hit = preview->viewScroll(1);
    EXPECT_GT(hit, 127);  // the group total sits in the lower half of the page
    EXPECT_EQ(published(), std::to_string(hit));

    namespace Event = classlib::Event;
    // The steps build on each other. A line moves by 25 and a page by 128: 0 + 25 = 25, 25 + 128 =
    // 153, and from the bottom 255 - 128 = 127. ScrollUp at 0 and ScrollDown at 255 stay at the
    // limit. A drag takes the thumb as a percentage: 40 x 255 / 100 = 102.
    const struct {
        int event;
        int thumb;
        int expected;
    } steps[] = {{Event::ScrollTop, 0, 0},       {Event::ScrollUp, 0, 0},          {Event::ScrollDown, 0, 25},
                 {Event::PageDown, 0, 153},     {Event::ScrollBottom, 0, 255},    {Event::ScrollDown, 0, 255},
                 {Event::PageUp, 0, 127},       {Event::ScrollDrag, 40, 102}};
    for (const auto& step : steps) {
        w()[preview->viewImage(1)].thumb = step.thumb;
        host.scroll(w(), "?VIEWIMAGE1", step.event);
        EXPECT_EQ(preview->viewScroll(1), step.expected) << "event " << step.event;
        EXPECT_EQ(published(), std::to_string(step.expected));
    }
    host.key(w(), Key::Up);
    // The Up key scrolls by one line as well: 102 - 25 = 77.
    EXPECT_EQ(preview->viewScroll(1), 77);
    // This key zooms in, and a new zoom puts the view back to the top.
    host.key(w(), Key::KeypadPlus);
    EXPECT_EQ(preview->viewScroll(1), 0);
    EXPECT_EQ(published(), "0");
}

TEST_F(PremiereTest, SaveAsPdfWithPromptAndPassword) {
    open(60);
    host.press(w(), "?SAVEASPDFBUTTON");
    Window& get = host.window("Get Filename");
    // The prompt proposes the name from the options, completed with the current folder set in
    // open().
    EXPECT_EQ(host.screen(get, "?ANS"), (folder / "PrintAnimals.pdf").string());
    EXPECT_TRUE(host.visible(get, "?ANS2"));
    // The answer must be queued before the lookup button asks for a file.
    host.answerFile((folder / "Chosen").string());  // the lookup adds the extension
    host.press(get, "?LOOKUPBUTTON");
    EXPECT_EQ(host.screen(get, "?ANS"), (folder / "Chosen.pdf").string());
    // The slash and the comma become underscores, so the name makes no subfolder. The folder and
    // the extension are added, as the expected file name below shows.
    host.type(get, "?ANS", "Herd/2024,May");
    host.type(get, "?ANS2", "geheim");
    host.press(get, "?OKBUTTON");
    Window& made = host.window("Save As PDF File");
    EXPECT_EQ(made.control("?STATE").text, "File Created");
    const std::string file = (folder / "Herd_2024_May.pdf").string();
    EXPECT_EQ(host.screen(made, "?ANSWER"), file);
    host.press(made, "?OKBUTTON");
    // The name really used goes back into the window's options.
    EXPECT_EQ(preview->options().PDFFILENAME, file);
    ASSERT_TRUE(fs::exists(file));
    // Without the password the text cannot be read. This check alone would also pass if the tool
    // did not run at all; the status 0 in the next one rules that out.
    EXPECT_NE(runTool("pdftotext " + file + " -").status, 0);
    EXPECT_EQ(runTool("pdftotext -upw geheim " + file + " -").status, 0);
}

TEST_F(PremiereTest, FormatPopupSavesExcelAndAnEmptySelectionMakesNoFile) {
    open(60);
    host.answerPopup(1);  // Excel
    host.press(w(), "?SAVEASADVANCED");
    EXPECT_EQ(host.asked().back(), "popup: Excel|Word|PDF");
    // The chosen format stays with the button, which is why a plain press further down saves as
    // Excel again.
    EXPECT_EQ(w().control("?SAVEASBUTTON").icon, "~pvexcel.ICO");
    Window& get = host.window("Get Filename");
    EXPECT_TRUE(host.visible(get, "?ANS2"));  // the open password
    host.type(get, "?ANS2", "geheim");
    host.press(get, "?OKBUTTON");
    host.press(host.window("Save As Excel File"), "?OKBUTTON");
    EXPECT_TRUE(fs::exists(folder / "PrintAnimals.xlsx"));
    EXPECT_EQ(preview->options().EXCELOPENPASSWORD, "geheim");
    // With -t the tool only tests the file, and status 0 means it is encrypted.
    EXPECT_EQ(runTool("msoffcrypto-tool -t " + (folder / "PrintAnimals.xlsx").string()).status, 0) << "encrypted";

    host.press(w(), "?SELECTNONE");
    host.press(w(), "?SAVEASBUTTON");  // Excel again
    // A new name, because PrintAnimals.xlsx exists already and could not show that nothing was
    // made.
    host.type(host.window("Get Filename"), "?ANS", "Nothing.xlsx");
    host.press(host.window("Get Filename"), "?OKBUTTON");
    EXPECT_FALSE(host.isOpen("Save As Excel File"));  // closed by itself
    EXPECT_FALSE(fs::exists(folder / "Nothing.xlsx"));

    // Cancel at the prompt: nothing made (the proposed name is now the full one).
    host.press(w(), "?SAVEASWORDBUTTON");
    host.press(host.window("Get Filename"), "?CANCELBUTTON");
    EXPECT_FALSE(host.isOpen("Save As Word File"));
    EXPECT_EQ(preview->options().WORDFILENAME, (folder / "PrintAnimals.docx").string());
    EXPECT_FALSE(fs::exists(folder / "PrintAnimals.docx"));
}

TEST_F(PremiereTest, AReportWithoutPagesShowsNothing) {
    // The report is never run here; it only supplies the layout that the window is given.
    HerdReport herd(generateAnimals(0, 1));
    const PageQueue none;
    host.start([&] {
        RecordingPreview window(none, &herd.report, PremierePreviewerOptions{});
        preview = &window;
        window.Run();
        preview = nullptr;
    });
    EXPECT_FALSE(host.visible(w(), "?VIEWIMAGE1"));
    EXPECT_FALSE(host.enabled(w(), "?ZOOMIN"));
    EXPECT_FALSE(host.enabled(w(), "?ZOOMOUT"));
    EXPECT_FALSE(host.enabled(w(), "?NEXTPAGE"));
    // Closed inside the test and not left to TearDown, because the window refers to none and herd,
    // which are gone once the test body ends.
    host.press(w(), "?CLOSEBUTTON");
    EXPECT_FALSE(host.isOpen("Report Preview"));
}

TEST_F(PremiereTest, HiddenAutomaticOutputSkipsStepsItCannotTakeAndCloses) {
    PremierePreviewerOptions options;
    options.PDFFILENAME = (folder / "Auto.pdf").string();
    options.WORDFILENAME = (folder / "Auto").string();
    options.HIDEWINDOW = 1;
    options.DESTINATION = "EzfD";  // e-mail and an unknown letter start nothing; then PDF, then Word
    // Starts at -1 so that the 0 below can only come from Premiere having returned.
    int result = -1;
    host.start([&] {
        HerdReport herd(generateAnimals(30, 50));
        ReportManager manager;
        HerdProcess process(herd, manager);
        // Nobody presses a button in this test: Premiere has to work through DESTINATION and
        // return on its own.
        CallbackPreview showing([&](const PageQueue& queue) { result = Premiere(queue, &herd.report, options); });
        manager.Init(process, herd.report, &showing);
        manager.Run();
    });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(host.isOpen("Report Preview"));
    EXPECT_TRUE(fs::exists(folder / "Auto.pdf"));
    // The name was given without an extension, so .docx was added for the file only; the caller's
    // option keeps its old text.
    EXPECT_TRUE(fs::exists(folder / "Auto.docx"));
    EXPECT_EQ(options.DESTINATION, "EzfD") << "the preview works on its own copy of the options";
    EXPECT_EQ(options.WORDFILENAME, (folder / "Auto").string());
}

TEST(PagePrinter, PrintsToAPdfPrinterOnceForOutOfRangeCopies) {
    HerdReport herd(generateAnimals(60, 50));
    ReportManager manager;
    HerdProcess process(herd, manager);
    TempFolder temp;
    const std::string out = temp.file("printed.pdf");
    int jobs = 0;
    // Printing has to take place inside Display, while the page files are there.
    CallbackPreview printing([&](const PageQueue& queue) {
        // 5000 copies are out of range and give a single job, not the highest number allowed.
        jobs = printPages(queue, PrintJob{"List of Animals", Orientation::Portrait, 5000, {}, out});
    });
    manager.Init(process, herd.report, &printing);
    manager.Run();
    EXPECT_EQ(jobs, 1);
    // A0060 is the last animal. Sixty animals need more than the 54 lines of one page, so finding
    // it shows that the second page was printed too.
    EXPECT_NE(runTool("pdftotext " + out + " -").output.find("A0060"), std::string::npos);
}

}  // namespace
}  // namespace report::testing
