// Opening a made file (PREMIERERUN) and the e-mail placeholder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HerdReport.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/report/output/PremiereRun.h"
#include "platform/report/preview/Premiere.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Program.h"

namespace report::testing {
namespace {

namespace fs = std::filesystem;

// A desktop that answers as told and remembers what it was asked to open.
class FixedShell : public rt::ShellService {
  public:
    explicit FixedShell(int answer) : answer(answer) {}
    // The file is noted before the answer is given, so refused openings are remembered as well.
    int openDocument(const fs::path& file) override {
        opened.push_back(file);
        return answer;
    }
    int answer;
    std::vector<fs::path> opened;
};

class PremiereRunTest : public ::testing::Test {
  protected:
    // The host is held by address, so TearDown has to take it away again before the fixture's
    // members are destroyed.
    void SetUp() override { rt::setMessageHost(&messages); }
    void TearDown() override {
        rt::setMessageHost(nullptr);
        // A shell set by a test is a local of that test and is gone by now; clearing the pointer
        // also lets the next test begin without one.
        rt::setShellService(nullptr);
    }
    // Joins all messages as "caption: text" lines. Comparing the whole string therefore also
    // proves that no further message was shown.
    std::string shown() const {
        std::string all;
        for (const auto& s : messages.shown()) all += s.box.caption + ": " + s.box.text + "\n";
        return all;
    }
    rt::ScriptedMessageHost messages;
    TempFolder temp;
};

TEST_F(PremiereRunTest, TheDesktopsAnswerDecidesWhatTheUserIsTold) {
    const std::string file = (temp.path / "Herd.pdf").string();
    // An answer of 33 counts as opened: result 0 and no message. With 2 the number is repeated in
    // the message, while 0 has a text of its own; both give result 1.
    struct Case {
        int desktop;
        std::uint8_t result;
        const char* told;
    } cases[] = {
        {33, 0, ""},
        {2, 1, "Error: Operating System is unable to start previewer for [<file>], Errorcode=2\n"},
        {0, 1, "Error: Operating System is unable to start program, System is out of resources.\n"},
    };
    for (const Case& c : cases) {
        FixedShell shell(c.desktop);
        rt::setShellService(&shell);
        messages.clear();
        EXPECT_EQ(PREMIERERUN().RUN(file + "   "), c.result) << c.desktop;
        // Each round has its own shell, so exactly one request is expected whatever the answer
        // was.
        ASSERT_EQ(shell.opened.size(), 1u);
        EXPECT_EQ(shell.opened[0], fs::path(file)) << "the name is clipped";
        std::string told = c.told;
        // The path is known only at run time, so the table holds a mark of 6 characters that is
        // replaced here. Rows without the mark are compared as they stand.
        if (const auto at = told.find("<file>"); at != std::string::npos) told.replace(at, 6, file);
        EXPECT_EQ(shown(), told);
    }
}

TEST_F(PremiereRunTest, AMissingFileOrViewerIsReported) {
    // The desktop's own opener: a file that is not there is never handed on.
    EXPECT_EQ(PREMIERERUN().RUN((temp.path / "missing.pdf").string()), 1);
    EXPECT_NE(shown().find("unable to start previewer for [" + (temp.path / "missing.pdf").string() +
                           "], Errorcode=2"),
              std::string::npos)
        << shown();

    const std::string file = (temp.path / "Herd.pdf").string();
    // The stream closes at once, so the file is complete before RUN looks for it. The content
    // hardly matters, as the viewer below does not read it.
    std::ofstream(file) << "%PDF";
    messages.clear();
    // The command true ignores its arguments and ends with status 0, so it stands for a viewer
    // that starts without trouble.
    EXPECT_EQ(PREMIERERUN().RUN(file, "true"), 0);
    EXPECT_EQ(shown(), "");
    // The file exists this time, so the error concerns the viewer, and the message names both.
    EXPECT_EQ(PREMIERERUN().RUN(file, "/no/such/viewer"), 1);
    EXPECT_NE(shown().find("Error: Operating System is unable to start previewer for [" + file +
                           "] using [/no/such/viewer], Errorcode=2 "),
              std::string::npos)
        << shown();
}

// A made file is opened when the report asks for it, and not otherwise.
TEST_F(PremiereRunTest, OpenDocumentOpensTheMadeFileOnly) {
    FixedShell shell(33);
    rt::setShellService(&shell);
    classlib::HeadlessHost host;
    PremierePreviewerOptions options;
    // Given without an extension; the file made and opened is expected to be Opened.pdf.
    options.PDFFILENAME = (temp.path / "Opened").string();
    options.OPENDOCUMENT = 1;
    // Declared outside the lambda, because everything inside it is gone when the results are
    // checked.
    WriteResult made, failed;
    host.start([&] {
        HerdReport herd(generateAnimals(10, 50));
        ReportManager manager;
        HerdProcess process(herd, manager);
        // The files are made inside Display, while the report still has its page files.
        CallbackPreview showing([&](const PageQueue& queue) {
            made = PremiereCreateFromQueue(SaveFormat::Pdf, queue, options);
            // Only the name differs, so OPENDOCUMENT stays 1. The folder in the new name does not
            // exist, so making the file fails and there is nothing to open.
            PremierePreviewerOptions elsewhere = options;
            elsewhere.PDFFILENAME = (temp.path / "no-folder" / "Failed.pdf").string();
            failed = PremiereCreateFromQueue(SaveFormat::Pdf, queue, elsewhere);
        });
        manager.Init(process, herd.report, &showing);
        manager.Run();
    });
    EXPECT_TRUE(made.ok()) << made.message;
    EXPECT_FALSE(failed.ok());
    // Two files were asked for, one was made: a single request shows that the failed one was not
    // handed to the desktop.
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], temp.path / "Opened.pdf");
    EXPECT_FALSE(host.isOpen("Save As PDF File")) << "closes by itself after opening";
    // EXPECT does not stop a test, so a window that stayed open is closed here, before the locals
    // used by the lambda go out of scope.
    if (host.isOpen("Save As PDF File")) host.close(host.window("Save As PDF File"));
}

TEST_F(PremiereRunTest, SendEmailIsAPlaceholder) {
    classlib::HeadlessHost host;
    int response = 0;
    host.start([&] {
        // Set beforehand to show that the placeholder answers with RequestCancelled whatever was
        // requested.
        classlib::GlobalRequest() = 1;
        SendEmail();
        response = classlib::GlobalResponse();
    });
    EXPECT_EQ(response, classlib::RequestCancelled);
    EXPECT_EQ(shown(), "Procedure not defined: The Procedure SendEmail has not been defined.\n");
}

}  // namespace
}  // namespace report::testing
