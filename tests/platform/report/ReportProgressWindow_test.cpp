// Reports run by the progress window over views: a joined view read a page
// at a time into the record buffers, breaks and totals over the combined
// row (the preview keeping no file from another program), Cancel with no
// preview and no page file left, an empty view.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <optional>

#include "HerdReport.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/classlib/ViewTable.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/report/progress/ReportProgressWindow.h"
#include "platform/report/progress/ViewProcess.h"
#include "platform/runtime/FixedString.h"
#include "tests/platform/classlib/HerdFiles.h"

using namespace report;
using classlib::HeadlessHost;
using report::testing::KeepingPreview;

namespace {

// Texts are joined in item order and not trimmed, from whatever band they stand in, so one
// comparison covers both the content and the order of a page.
std::string pageText(const Page& page) {
    std::string text;
    for (const PageItem& item : page.items)
        if (item.kind == ItemKind::Text) text += item.text + "\n";
    return text;
}

// At most 2000 steps of 100 ms, which is 200 seconds of host time. A run that never closes its
// window ends the loop there and fails the caller's check instead of hanging the test.
void runToTheEnd(HeadlessHost& host) {
    for (int i = 0; i < 2000 && host.isOpen("Progress..."); ++i) host.advance(std::chrono::milliseconds(100));
}

// Herds with their animals and weighings: a group per herd, a detail per weighing.
struct WeighingReport : herdfiles::HerdFiles {
    classlib::ViewFile herdView{*herds, {0, 1}};
    // The join is built on herdView, so herdView has to be declared first.
    classlib::ViewJoin joined{herdView};
    Report report;
    Band* detail = nullptr;
    Total* herdCount = nullptr;

    WeighingReport() {
        herdView.setOrder({{0, false}});
        // The first number of a link counts the columns of the combined row so far, the second
        // belongs to the joined file. The herds give columns 0 and 1, the animals 2, the weighings
        // 3 and 4, the staff 5. So {2, 0} links weighings by the animal's code and {4, 0} links
        // staff by the weighing's second field. Adding a field to an earlier file shifts the later
        // numbers.
        joined.addJoin({.file = animals.get(), .key = 0, .link = {{0, 1}}, .fields = {0}, .many = true});
        joined.addJoin({.file = weighings.get(), .key = 0, .link = {{2, 0}}, .fields = {2, 3}, .many = true});
        joined.addJoin({.file = staff.get(), .key = 0, .link = {{4, 0}}, .fields = {1}});
        // Every value comes from the record buffers the process loads.
        auto buffer = [](storage::KeyedFile& file, int f) {
            // The closure outlives the constructor and keeps a reference to the file, so the files
            // must live as long as the report. The field number is copied, and the buffer is read
            // when the value is asked for.
            return [&file, f] { return Value{field(file, f)}; };
        };
        Break& herd = report.addBreak("Herd", buffer(*herds, 0));
        report.groupHeader(herd, 156).field("HerdName", {10, 0, 3000, 156}, "@s20", buffer(*herds, 1));
        herdCount = &report.addTotal("HerdCount", TotalKind::Count);
        // The count restarts with each herd, yet the footer still has to show the herd that ended,
        // before the reset. It counts combined rows, so an animal without a weighing and a herd
        // without animals add one each.
        herdCount->resetOn(herd);
        report.groupFooter(herd, 156).field("Count", {10, 0, 3000, 156}, "@s20", [this] {
            return Value{"weighed " + toText(herdCount->value())};
        });
        detail = &report.detail("Weighing", 7000, 156);
        detail->field("Animal", {10, 0, 1000, 156}, "@s10", buffer(*animals, 0));
        detail->field("Mass", {1000, 0, 1000, 156}, "@s10", buffer(*weighings, 2));
        detail->field("Staff", {2000, 0, 1000, 156}, "@s10", buffer(*staff, 1));
    }
};

// Prints one band for each record of the view; the fields fetch their own values from the buffers,
// so nothing is passed along. Manager and band are references and must outlive the process.
struct Printing : ViewProcess {
    Printing(classlib::ViewSource& view, ReportManager& manager, Band& band)
        : ViewProcess(view, 2), manager(manager), band(band) {}
    int TakeRecord() override {
        manager.Print(band);
        return LevelBenign;
    }
    ReportManager& manager;
    Band& band;
};

// Notes whether the progress window was out of sight while the pages showed,
// and whether another program could save to the staff file meanwhile (its
// connection never waits for a lock).
struct WatchingPreview : KeepingPreview {
    bool Display(const PageQueue& queue) override {
        // If no window has this title, progressHidden stays empty, so the test tells a hidden
        // window from one already closed.
        for (const classlib::Window* w : classlib::Window::openWindows())
            if (w->title() == "Progress...") progressHidden = w->windowHidden();
        sqlite3* other = nullptr;
        if (sqlite3_open_v2(staffFile.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(other, 0);
            // Setting NAME to itself leaves the data as it was but needs the write lock, so a read
            // still open on the file shows up as an error code here.
            otherSave =
                sqlite3_exec(other, "UPDATE records SET \"NAME\" = \"NAME\"", nullptr, nullptr, nullptr);
        }
        // SQLite wants the handle closed even when opening failed, hence the call outside the
        // condition. In that case otherSave stays empty and the test fails.
        sqlite3_close(other);
        return KeepingPreview::Display(queue);
    }
    std::filesystem::path staffFile;
    std::optional<bool> progressHidden;
    std::optional<int> otherSave;
};

TEST_F(WeighingReport, AJoinedViewPrintsOneLinePerCombinedRowWithBreaksOverIt) {
    HeadlessHost host;
    WatchingPreview preview;
    preview.staffFile = folder / "ZtS20.tps";
    int response = 0;
    // The report runs as a program under the host, and the test drives its time from outside. The
    // response is picked up right after Run and checked once the window has closed.
    host.start([&] {
        ReportManager manager;
        Printing process(joined, manager, *detail);
        manager.Init(process, report, &preview);
        ReportProgressWindow progress("PrintWeighings", manager);
        progress.Follow(process);
        progress.SetTextStep(0);
        progress.Run();
        response = classlib::GlobalResponse();
    });
    runToTheEnd(host);
    EXPECT_FALSE(host.isOpen("Progress..."));
    EXPECT_EQ(response, classlib::RequestCompleted);
    EXPECT_EQ(preview.progressHidden, std::optional<bool>(true));  // not beside the preview
    // The last portion looked the staff up; the preview does not keep them from another program.
    EXPECT_EQ(preview.otherSave, std::optional<int>(SQLITE_OK));
    ASSERT_EQ(preview.pages.size(), 1u);
    // Five rows make up the page: three for Home, one for Empty, one for Hill. A blank text leaves
    // no item, so the unknown staff member and the missing animal code give no line at all,
    // whereas a cleared mass prints as 0.
    EXPECT_EQ(
        pageText(preview.pages[0]),
        "Home\nA1\n300\nSipho\nA1\n320\nA2\n0\nweighed 3\n"  // S9 is nobody: blank; A2 unweighed: cleared
        "Empty\n0\nweighed 1\n"  // a herd without animals still prints once, its related fields cleared
        "Hill\nA3\n410\nSipho\nweighed 1\n");
    // The page files are gone after the run; the text above came from the pages the preview had
    // kept in memory.
    for (const std::string& file : preview.shown) EXPECT_FALSE(std::filesystem::exists(file));
}

// Twenty thousand rows at 1000 per cycle need twenty cycles, so the run is still under way when
// Cancel is pressed, but has already left page files behind.
TEST(ReportProgressWindow, CancelEndsWithNoPreviewAndNoPageFileLeft) {
    long number = 0;
    classlib::ViewTable table{{classlib::UseBinding::of(number)}};
    for (int i = 1; i <= 20000; ++i) table.append({std::to_string(i)});
    table.setOrder({{0, false}});
    Report report;
    Band& line = report.detail("Line", 7000, 156);
    line.field("Number", {10, 0, 1000, 156}, "@n8", [&] { return Value{static_cast<std::int64_t>(number)}; });
    KeepingPreview preview;
    HeadlessHost host;
    int response = 0;
    PageQueue printed;
    host.start([&] {
        ReportManager manager;
        struct Lines : ViewProcess {
            using ViewProcess::ViewProcess;
            ReportManager* manager = nullptr;
            Band* line = nullptr;
            PageQueue* printed = nullptr;
            // The list of page files is copied at each record, because the manager lives inside
            // the started program and the test needs the names after it has ended.
            int TakeRecord() override {
                manager->Print(*line);
                *printed = manager->pages();
                return LevelBenign;
            }
        } process(table);
        process.manager = &manager;
        process.line = &line;
        process.printed = &printed;
        manager.Init(process, report, &preview);
        ReportProgressWindow progress("PrintNumbers", manager);
        // The percentage is worked out against this total.
        progress.SetTotal(table.size());
        progress.RecordsPerCycle = 1000;
        progress.MaxRecordsPerCycle = 1000;
        progress.Run();
        response = classlib::GlobalResponse();
    });
    classlib::Window& window = host.window("Progress...");
    host.advance(std::chrono::milliseconds(300));
    ASSERT_TRUE(host.isOpen("Progress..."));
    const std::string shown = window.control("?Progress:PctText").text;
    // A value strictly between the two ends proves that the run has begun and not finished.
    EXPECT_TRUE(shown != "0% Complete" && shown != "100% Complete" && shown.ends_with("% Complete")) << shown;
    EXPECT_EQ(window.control("?Progress:UserString").text, "");
    ASSERT_FALSE(printed.empty());  // pages were printed before Cancel
    // The window must close from the press itself; time is not advanced again before the checks.
    host.press(window, "?Progress:Cancel");
    EXPECT_FALSE(host.isOpen("Progress..."));
    EXPECT_EQ(response, classlib::RequestCancelled);
    EXPECT_TRUE(preview.shown.empty());
    for (const std::string& file : printed) EXPECT_FALSE(std::filesystem::exists(file)) << file;
    // The folder that held the page files has to go too, not just the files in it.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(printed.front()).parent_path()));
}

TEST(ReportProgressWindow, AnEmptyViewEndsAtOpenWithTheManagersNotice) {
    long number = 0;
    classlib::ViewTable table{{classlib::UseBinding::of(number)}};
    Report report;
    report.detail("Line", 7000, 156);
    KeepingPreview preview;
    HeadlessHost host;
    int response = 0, notices = 0;
    host.start([&] {
        struct Noticing : ReportManager {
            int* notices = nullptr;
            // Replaces the manager's own notice with a counter, so the test can require that it
            // comes exactly once.
            void TakeNoRecords() override { ++*notices; }
        } manager;
        manager.notices = &notices;
        ViewProcess process(table);
        manager.Init(process, report, &preview);
        ReportProgressWindow progress("PrintNothing", manager);
        progress.Run();
        response = classlib::GlobalResponse();
    });
    runToTheEnd(host);
    EXPECT_EQ(notices, 1);
    // An empty view ends with the same response as Cancel, so a caller cannot tell the two apart
    // by it.
    EXPECT_EQ(response, classlib::RequestCancelled);
    EXPECT_TRUE(preview.shown.empty());
}

}  // namespace
