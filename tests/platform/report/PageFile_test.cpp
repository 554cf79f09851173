// Page files on disk: round trip, damaged files, deletion, the private run
// folder, and that a report run leaves no page behind whatever happens.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "HerdReport.h"
#include "platform/report/PageFile.h"
#include "platform/report/PageFolder.h"

namespace report::testing {
namespace {

namespace fs = std::filesystem;

// Points the page root into a fresh temporary folder for the test.
class PageFolderTest : public ::testing::Test {
protected:
    // The final 1 makes setenv replace a value that is already there, so a test never works in the
    // real runtime folder of whoever runs it.
    void SetUp() override { ::setenv("XDG_RUNTIME_DIR", base_.c_str(), 1); }
    void TearDown() override { ::unsetenv("XDG_RUNTIME_DIR"); }
    // Counts regular files at any depth, so a page left inside a run folder is found too. The page
    // root must exist already: the iterator throws on a missing folder, so call this only after a
    // run has created it.
    std::size_t filesUnderRoot() const {
        std::size_t n = 0;
        for (const auto& entry : fs::recursive_directory_iterator(base_ / "kovantra" / "pages"))
            if (entry.is_regular_file()) ++n;
        return n;
    }
    // Keep folder_ declared above base_, which is a reference into it. Its destructor removes the
    // whole tree after TearDown, including what a failed test left behind.
    TempFolder folder_;
    const fs::path& base_ = folder_.path;
};

// A page with unusual values, so that a field lost or shortened by the file format shows up in the
// comparison: landscape size, accented UTF-8 text, combined font flags, a negative x and an item
// without a font of its own.
Page samplePage() {
    Page page;
    page.size = {11693, 8268};
    page.orientation = Orientation::Landscape;
    page.number = 7;
    page.title = "Lêer";
    PageItem text;
    text.band = BandRole::PageHeader;
    text.rect = {500, 510, 6969, 208};
    text.font = {"MS Sans Serif", 10, FontBold | FontItalic, 0x112233};
    text.align = Align::Right;
    text.text = "Tatoeëer Šoma";
    PageItem box;
    box.kind = ItemKind::Box;
    box.band = BandRole::PageFooter;
    box.rect = {-10, 10, 100, 50};
    box.filled = true;
    box.fillColor = 0xC0C0C0;
    box.penWidth = 20;
    PageItem image;
    image.kind = ItemKind::Image;
    // The length 6 has to be given: without it the string would end at the zero byte and hold 4
    // bytes, and the test would no longer cover binary data.
    image.text = std::string("\x89PNG\0\x01", 6);
    page.items = {text, box, image};
    return page;
}

TEST_F(PageFolderTest, PageFileRoundTripsAndDamagedFilesReadAsNothing) {
    PageRun run;
    ASSERT_TRUE(run.ok());
    // The same path is used for the whole test: first the good file, then each damaged one written
    // over it.
    const fs::path file = run.pageFile(1);
    const Page page = samplePage();
    ASSERT_TRUE(writePageFile(file, page));
    const auto back = readPageFile(file);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->size, page.size);
    EXPECT_EQ(back->orientation, Orientation::Landscape);
    EXPECT_EQ(back->number, 7);
    EXPECT_EQ(back->title, "Lêer");
    EXPECT_EQ(back->items, page.items);

    // The text of a page is searchable in its raw bytes.
    std::ifstream in(file, std::ios::binary);
    // The whole file is kept in memory, because the damaged versions below are cut from these
    // bytes after the file itself has been overwritten.
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(bytes.find("Tatoeëer Šoma"), std::string::npos);

    // Cut short, wrong kind, or not a page file at all.
    for (std::size_t cut : {bytes.size() - 1, std::size_t{20}, std::size_t{3}}) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is read back. Each cut starts from the full original bytes, not from
        // the previous cut.
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(cut));
        EXPECT_FALSE(readPageFile(file).has_value()) << cut;
    }
    EXPECT_FALSE(readPageFile(run.folder() / "missing.kvp").has_value());
}

TEST_F(PageFolderTest, RunFoldersArePrivateUniqueAndGoWithTheRun) {
    fs::path first;
    {
        // Both runs are alive at once in one process, so the process id alone could not tell their
        // folders apart.
        PageRun a, b;
        ASSERT_TRUE(a.ok() && b.ok());
        EXPECT_NE(a.folder(), b.folder());
        struct stat info {};
        ASSERT_EQ(::stat((base_ / "kovantra" / "pages").c_str(), &info), 0);
        // The mask drops the file type bits; 0700 leaves access to the owner only.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        first = a.folder();
        // With a page inside, the folder is not empty when the run ends, so removing it has to
        // take the contents along.
        ASSERT_TRUE(writePageFile(a.pageFile(1), samplePage()));
    }
    // Both runs ended with the block above; the path was copied out because a no longer exists
    // here.
    EXPECT_FALSE(fs::exists(first));
}

TEST_F(PageFolderTest, SweepRemovesFoldersOfDeadProcessesOnly) {
    const fs::path root = pageRoot();
    ASSERT_FALSE(root.empty());
    const fs::path dead = root / "999999999-1";  // beyond any pid
    fs::create_directory(dead);
    std::ofstream(dead / "page-0001.kvp") << "x";
    // This run belongs to the living test process, so its folder is the one the sweep has to leave
    // alone.
    PageRun mine;
    sweepPageFolders();
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(mine.folder()));
}

TEST_F(PageFolderTest, ForeignOrLinkedRootIsRefused) {
    // The link stands where the first folder of the page root would be and leads to a folder that
    // does exist, so the refusal is about the link and not about a missing target.
    fs::create_directory_symlink("/tmp", base_ / "kovantra");
    EXPECT_TRUE(pageRoot().empty());
    PageRun run;
    EXPECT_FALSE(run.ok());
}

TEST_F(PageFolderTest, DeletingPageFilesSkipsMissingOnesAndKeepsTheQueue) {
    PageRun run;
    ASSERT_TRUE(writePageFile(run.pageFile(1), samplePage()));
    ASSERT_TRUE(writePageFile(run.pageFile(2), samplePage()));
    // The first name carries trailing spaces, which must be clipped for the file to be found. The
    // missing one stands in the middle to show that deletion goes on to the third.
    const PageQueue queue{run.pageFile(1).string() + "   ", (run.folder() / "gone.kvp").string(), run.pageFile(2).string()};
    PREMIEREDELETEFILESINPRINTPREVIEWQUEUE(queue);
    PREMIEREDELETEFILESINPRINTPREVIEWQUEUE(queue);  // a second time: nothing left, nothing reported
    EXPECT_EQ(queue.size(), 3u);
    EXPECT_FALSE(fs::exists(run.pageFile(1)));
    EXPECT_FALSE(fs::exists(run.pageFile(2)));
}

// The report procedure's own roads: preview closed, Cancel, empty source.
class FrameManager : public ReportManager {
public:
    // The pages are counted before the base class does its own Kill, so the number tells what the
    // run still held at that moment.
    int Kill() override {
        pagesAtKill = pages().size();
        return ReportManager::Kill();
    }
    // Deletes the files itself, as a report procedure does, and counts the calls.
    void CancelPrintReport() override {
        ++cancelPrint;
        PREMIEREDELETEFILESINPRINTPREVIEWQUEUE(pages());
    }
    void TakeNoRecords() override { ++noRecords; }
    std::size_t pagesAtKill = 0;
    int cancelPrint = 0;
    int noRecords = 0;
};

TEST_F(PageFolderTest, NoPageFileRemainsAfterPreviewCancelOrEmptySource) {
    {  // completed, preview closed
        // 120 animals in three herds give 120 details, 3 headers, 3 footers and the closing band:
        // 127 lines at 54 to a page, so three pages.
        HerdReport herd(generateAnimals(120, 50));
        FrameManager manager;
        HerdProcess process(herd, manager);
        KeepingPreview preview;
        manager.Init(process, herd.report, &preview);
        EXPECT_EQ(manager.Run(), ResponseCompleted);
        EXPECT_EQ(preview.shown.size(), 3u);
        // KeepingPreview's Display returns false, which leads to CancelPrintReport once, even
        // though the run itself counts as completed.
        EXPECT_EQ(manager.cancelPrint, 1);
        for (const std::string& file : preview.shown) EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(filesUnderRoot(), 0u);
    }
    {  // Cancel between portions: no preview
        HerdReport herd(generateAnimals(500, 50));
        FrameManager manager;
        struct Cancelling : HerdProcess {
            using HerdProcess::HerdProcess;
            ReportManager* manager = nullptr;
            int TakeRecord() override {
                // Cancel is asked for in the middle of printing, and this record's line is still
                // sent. By then 300 details, 6 headers and 5 footers make 311 lines: five full
                // pages of 54 and a sixth begun, hence the 5 expected below.
                if (recordsProcessed() == 300) manager->Cancel();
                return HerdProcess::TakeRecord();
            }
        } process(herd, manager);
        // Must be set before Run, since TakeRecord uses the pointer. The manager_ of HerdProcess
        // is private and cannot be reached from here.
        process.manager = &manager;
        KeepingPreview preview;
        manager.Init(process, herd.report, &preview);
        manager.recordsPerPortion = 100;
        EXPECT_EQ(manager.Run(), ResponseCancelled);
        EXPECT_TRUE(preview.shown.empty());
        EXPECT_EQ(manager.pagesAtKill, 5u) << "the pages finished before Cancel existed until Kill";
        EXPECT_EQ(filesUnderRoot(), 0u);
    }
    {  // empty source: the no-records notice, no preview, no page
        HerdReport herd(generateAnimals(0, 1));
        FrameManager manager;
        HerdProcess process(herd, manager);
        KeepingPreview preview;
        manager.Init(process, herd.report, &preview);
        EXPECT_EQ(manager.Run(), ResponseCancelled);
        EXPECT_EQ(manager.noRecords, 1);
        EXPECT_TRUE(preview.shown.empty());
        EXPECT_EQ(filesUnderRoot(), 0u);
    }
}

TEST_F(PageFolderTest, AReadErrorEndsTheRunAsCancelledWithoutPreview) {
    HerdReport herd(generateAnimals(100, 50));
    FrameManager manager;
    HerdProcess process(herd, manager);
    std::size_t next = 0;
    // Takes the place of the reader that the HerdProcess constructor set. It refers to locals of
    // this test, which outlive the run.
    process.Init([&] {
        if (next == 70) {
            // Returning false alone means the end of the source, as in the reader of HerdProcess.
            // The error has to be set as well for the run to end as cancelled. At 70 records the
            // first page is already full, so there is a file to clean up.
            process.SetReadError();
            return false;
        }
        herd.current = herd.animals[next++];
        return true;
    });
    KeepingPreview preview;
    manager.Init(process, herd.report, &preview);
    EXPECT_EQ(manager.Run(), ResponseCancelled);
    EXPECT_TRUE(preview.shown.empty());
    // Records were read before the error, so the notice for an empty source must stay away.
    EXPECT_EQ(manager.noRecords, 0);
    EXPECT_EQ(filesUnderRoot(), 0u);
}

TEST_F(PageFolderTest, APageThatCannotBeWrittenEndsTheRunWithoutPreview) {
    HerdReport herd(generateAnimals(200, 50));
    ReportManager manager;
    struct FolderGone : HerdProcess {
        using HerdProcess::HerdProcess;
        ReportManager* manager = nullptr;
        int TakeRecord() override {
            // By record 60 more than 54 lines are out, so page 1 is on disk and page 2 is still
            // being filled. Removing the run folder now makes the writing of a later page fail.
            // The check on pages() also protects front(), which must not be called on an empty
            // queue.
            if (recordsProcessed() == 60 && !manager->pages().empty())
                fs::remove_all(fs::path(manager->pages().front()).parent_path());
            return HerdProcess::TakeRecord();
        }
    } process(herd, manager);
    process.manager = &manager;
    KeepingPreview preview;
    manager.Init(process, herd.report, &preview);
    EXPECT_EQ(manager.Run(), ResponseCancelled);
    EXPECT_TRUE(preview.shown.empty());
}

}  // namespace
}  // namespace report::testing
