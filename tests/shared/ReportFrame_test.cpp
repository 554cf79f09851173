// The report frame: a small report over the work file run through the
// headless host and a recording preview — the page number in the user's
// language on every page, the default output names, the user's name from the
// program folder's settings (blank without them), the empty-source notices,
// Cancel between portions, the response left for the caller, and the page
// files deleted once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/report/PageFile.h"
#include "platform/report/PageFolder.h"
#include "platform/report/preview/Premiere.h"
#include "shared/FileListWindow.h"
#include "shared/ReportFrame.h"
#include "tests/shared/SharedFixture.h"

namespace {

using Texts = std::vector<std::string>;

// The page header carries the page number and the user's name, and each detail line one animal
// code. DETAILBREAK has no height and prints nothing; it is there for its page break.
struct TestLayout {
    // Takes the caller's pointer by reference, because the layout is built before the frame
    // exists. The user field follows the pointer when its value is asked for, so the pointer must
    // be set before the report runs and must outlive the layout's use.
    explicit TestLayout(const shared::ReportFrame*& frame) {
        report::Band& header = report.pageHeader({500, 500, 7000, 500});
        header.pageNumber("?PAGECOUNT", {5000, 0, 2000, 200}, "@pPage <<<#p");
        header.field("?LOC:USER", {0, 0, 4000, 200}, "@s40", [&frame] { return report::Value{frame->user}; });
        report.detail("Detail", 7000, 200).field("?W50:ANIMALCODE", {0, 0, 1500, 200}, "@s14", [] {
            return report::Value{dict::W50().ANIMALCODE.clipped()};
        });
        report.detail("DETAILBREAK", 7000, 0).pageBreak = true;
    }
    report::Report report;
};

class TestReport : public shared::ReportFrame {
  public:
    TestReport(report::Report& layout, bool ownCheck) : ReportFrame("vlk3a", "PrintTest", layout), own_(ownCheck) {}
    // True when the report makes its own check and the work file is empty. Without ownCheck it is
    // false even for an empty file, which leaves the notice to the general "no records" message.
    bool NoData() override { return own_ && dict::Access::ZTW50().Records() == 0; }

  private:
    bool own_;
};

class RowProcess : public report::ViewProcess {
  public:
    RowProcess(classlib::ViewSource& view, shared::ReportFrame& frame, report::Report& layout)
        : ViewProcess(view), frame_(frame), layout_(layout) {}
    int TakeRecord() override {
        frame_.Print(*layout_.band("Detail"));
        // A break goes between rows and not after the last one, or the report would end on an
        // empty page. Three rows need two breaks and give three pages.
        if (recordsProcessed() < frame_.workFileCount) frame_.Print(*layout_.band("DETAILBREAK"));
        return report::LevelBenign;
    }

  private:
    shared::ReportFrame& frame_;
    report::Report& layout_;
};

// The report procedure under test.
void PrintTest(bool ownCheck) {
    // Null until the manager exists. The layout holds a reference to this variable, so the
    // assignment further down reaches the header field.
    const shared::ReportFrame* frame = nullptr;
    TestLayout layout(frame);
    dict::FileRelateClass& rows = dict::Relate::ZTW50();
    // Opened before the view is built and closed after the inner block ends. The block destroys
    // the process, the manager and the view, in that order, while the file is still open.
    rows.Open();
    {
        classlib::RelationManagerView view(rows, {shared::fieldIndex("W50:ANIMALCODE")});
        view.setOrder({{0, false}});
        TestReport manager(layout.report, ownCheck);
        frame = &manager;
        // RowProcess compares its progress with workFileCount to place the page breaks, so the
        // count is asked for before Run.
        manager.countWorkFile = true;
        RowProcess process(view, manager, layout.report);
        manager.Run(process);
    }
    rows.Close();
}

// Runs the report on the headless host with two registered procedures: one records what the
// preview was given, the other counts the deletions. A test sets the rows, calls run() and then
// looks at previews, pageTexts and deletions.
class ReportFrameTest : public sharedtest::DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        // The settings file is looked for in the program folder, so a test supplies a user's name
        // by writing Tworx.Ini into folder_.
        shared::GLO().PROGRAMDIR = folder_.string();
        dict::names::W50 = (folder_ / "ZtW50").string();
        classlib::registerProcedure<report::PremiereSignature>(
            "Premiere",
            [this](const report::PageQueue& pages, report::Report*, report::PremierePreviewerOptions& options) {
                previews.push_back(options.REPORTNAME + " " + options.PDFFILENAME + " " + options.EXCELFILENAME +
                                   " " + options.WORDFILENAME);
                // Holds the pages of the latest preview, while previews grows with each call. The
                // page files are read here because they are deleted after the preview.
                pageTexts.clear();
                for (const std::string& file : pages) {
                    Texts texts;
                    // A page file that cannot be read still adds an empty list, so the page count
                    // stays equal to the queue's length.
                    if (const std::optional<report::Page> page = report::readPageFile(file))
                        for (const report::PageItem& item : page->items)
                            if (item.kind == report::ItemKind::Text) texts.push_back(rt::trim(item.text));
                    pageTexts.push_back(texts);
                }
                return 0;
            });
        classlib::registerProcedure<report::PremiereDeleteFilesSignature>(
            "PREMIEREDELETEFILESINPRINTPREVIEWQUEUE", [this](const report::PageQueue& pages) {
                // Counts the call and then passes it on to the real procedure, so the files do go
                // and runFoldersLeft() can check that.
                ++deletions;
                report::PREMIEREDELETEFILESINPRINTPREVIEWQUEUE(pages);
            });
    }
    void TearDown() override {
        // Both registered lambdas hold this fixture, so they are taken out before it is destroyed.
        classlib::unregisterProcedure("Premiere");
        classlib::unregisterProcedure("PREMIEREDELETEFILESINPRINTPREVIEWQUEUE");
        DataSetTest::TearDown();
    }
    // The work file is the thread's own: its rows are written on the report's thread.
    void rows(int count) { rowCount_ = count; }
    static void writeRows(int count) {
        // Codes run from A1001 upwards, so their sorted order is the order in which they were
        // added.
        for (int n = 1; n <= count; ++n) {
            dict::Access::ZTW50().ClearBuffer();
            dict::W50().ANIMALNUMBER = static_cast<std::uint32_t>(n);
            const std::string code = std::to_string(1000 + n);
            dict::W50().ANIMALCODE = std::string("A").append(code);
            ASSERT_EQ(dict::Access::ZTW50().Insert(), 0);
        }
    }
    // Runs the report to its end on the headless host; the caller's response.
    int run(bool ownCheck = false, bool cancel = false) {
        // Stays -1 if the report does not reach its end, which matches no expected response.
        int response = -1;
        host_.start([&] {
            // Cleared so that a response left by an earlier run cannot be taken for this one's.
            classlib::GlobalResponse() = 0;
            writeRows(rowCount_);
            PrintTest(ownCheck);
            response = classlib::GlobalResponse();
        });
        if (cancel && host_.isOpen("Progress...")) {
            host_.advance(std::chrono::milliseconds(100));  // the first portion
            host_.press(host_.window("Progress..."), "?Progress:Cancel");
        }
        // At most 400 steps of 100 ms, 40 seconds of host time, so a report that hangs fails its
        // test instead of looping for ever.
        for (int i = 0; i < 400 && host_.isOpen("Progress..."); ++i) host_.advance(std::chrono::milliseconds(100));
        return response;
    }
    static bool runFoldersLeft() {
        // Folder names start with the process number. The dash keeps process 12 from claiming a
        // folder of process 123, and other processes' folders are ignored.
        const std::string mine = std::to_string(::getpid()) + "-";
        std::error_code error;
        // With the error argument a missing root folder gives an empty listing instead of an
        // exception, and so counts as nothing left.
        for (const auto& entry : std::filesystem::directory_iterator(report::pageRoot(), error))
            if (entry.path().filename().string().rfind(mine, 0) == 0) return true;
        return false;
    }

    classlib::HeadlessHost host_;
    Texts previews;
    std::vector<Texts> pageTexts;
    int deletions = 0;
    int rowCount_ = 0;
};

TEST_F(ReportFrameTest, EveryPageCarriesItsNumberInTheUsersLanguageAndTheUsersName) {
    rows(3);
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // the first run.
    std::ofstream(folder_ / "Tworx.Ini") << "[User]\r\nName=Karoo Stud\r\n";
    for (const auto& [language, page] : {std::pair{1, "Page    2"}, {2, "Bls.   2"}}) {
        shared::GLO().LANGUAGENO = language;
        // The fixture lives through both languages, so the records of the first run are cleared
        // before the second.
        previews.clear();
        deletions = 0;
        EXPECT_EQ(run(), report::ResponseCompleted);
        ASSERT_EQ(previews, Texts{"PrintTest PrintTest.pdf PrintTest.xlsx PrintTest.docx"});
        ASSERT_EQ(pageTexts.size(), 3u);  // one page per row, no empty last page
        for (const Texts& texts : pageTexts)
            EXPECT_NE(std::find(texts.begin(), texts.end(), "Karoo Stud"), texts.end());
        EXPECT_NE(std::find(pageTexts[1].begin(), pageTexts[1].end(), page), pageTexts[1].end()) << language;
        EXPECT_EQ(deletions, 1);
        EXPECT_FALSE(runFoldersLeft());
    }
}

TEST_F(ReportFrameTest, WithoutTheUsersNameItPrintsBlank) {
    rows(1);
    EXPECT_EQ(run(), report::ResponseCompleted);
    ASSERT_EQ(pageTexts.size(), 1u);
    EXPECT_EQ(pageTexts[0], (Texts{"Page    1", "A1001"}));  // no text for the blank name
}

TEST_F(ReportFrameTest, AnEmptySourceShowsItsNoticeAndOpensNoPreview) {
    struct Case {
        bool ownCheck;
        int language;
        const char* text;
        const char* caption;
    };
    for (const Case& c : {Case{false, 1, "There are no records available to process.", "No Records"},
                          Case{true, 1, "There is no data to print ...", "Data shortage"},
                          Case{true, 2, "Daar is geen data om te druk nie ...", "Data tekort"}}) {
        shared::GLO().LANGUAGENO = c.language;
        // Notices pile up over the cases, so each case checks that exactly one was added.
        const std::size_t before = host.shown().size();
        EXPECT_EQ(run(c.ownCheck), report::ResponseCancelled);
        EXPECT_TRUE(previews.empty());
        ASSERT_EQ(host.shown().size(), before + 1) << c.text;
        EXPECT_EQ(host.shown().back().box.text, c.text);
        if (c.ownCheck) {
            EXPECT_EQ(host.shown().back().box.caption, c.caption);
        }
        EXPECT_FALSE(runFoldersLeft());
    }
}

TEST_F(ReportFrameTest, CancelBetweenPortionsEndsWithoutAPreviewAndLeavesNoPages) {
    // Enough rows that the first portion does not finish the report and the Progress window is
    // still open to be cancelled.
    rows(60);
    EXPECT_EQ(run(false, true), report::ResponseCancelled);
    EXPECT_TRUE(previews.empty());
    // A cancelled run does not call the registered delete procedure, yet its page folder must
    // still be gone.
    EXPECT_EQ(deletions, 0);
    EXPECT_FALSE(runFoldersLeft());
}

}  // namespace
