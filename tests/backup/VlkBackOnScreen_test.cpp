// The backup program on the Qt host (offscreen unless the environment names
// another platform): the frame, the backup window and the restore list as a
// user opens them from the File menu. The pictures are kept beside the tests
// as "vlkback-backup.png" and "vlkback-restore.png".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "tests/support/Pictures.h"
#include "backup/vlkback/VlkBack.h"
#include "platform/classlib/Window.h"
#include "platform/qt/QtHost.h"
#include "platform/runtime/LogicalThread.h"
#include "tests/backup/BackupFolders.h"

namespace {

using namespace backuptest;
using namespace std::chrono_literals;
using classlib::Window;

// The limit handed to each wait of this file. A window or row count that has not come by then
// fails the test instead of hanging it.
constexpr auto kPatience = 20s;

// Qt allows one QApplication per process, so it is built at the first call and kept until the
// process ends. argc and argv are static because QApplication refers to them for as long as it
// lives.
QApplication& application() {
    static int argc = 1;
    static char name[] = "backup_tests";
    static char* argv[] = {name, nullptr};
    // This has to come before the constructor, which picks the platform plugin. A value already in
    // the environment is kept, so a run can be watched on a real screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class VlkBackOnScreen : public ::testing::Test {
  protected:
    // app is declared before host and members are built in that order, so the application exists
    // before the QtHost is made.
    VlkBackOnScreen() : app(application()) {}

    void SetUp() override {
        program = freshFolder("vlkback-screen");
        data = program / "Herd A";
        fs::create_directories(data);
        write(program / "Tworx.Ini", "[USER]\r\nProg=VLK\r\nDatadrive=" + data.string() + "\r\n");
        write(data / "Tworx.Ini", "[Specs]\r\nPath=" + program.string() + "\r\nVersion=4.0e\r\n");
        write(data / "VLK01.Zip", "an archive");
        previousFolder = rt::currentFolder();
        ASSERT_TRUE(rt::setCurrentFolder(data));
        host.useSettings(vlkback::settings());
    }
    void TearDown() override {
        // The data folder lies inside program, so the old folder is taken up again before the tree
        // is removed.
        rt::setCurrentFolder(previousFolder);
        fs::remove_all(program);
    }

    // Waits for an open window whose title starts with `title` and whose widgets are built, since
    // callers look up its actions and buttons straight away. Gives null when kPatience runs out.
    Window* shownWindow(const std::string& title) {
        Window* found = nullptr;
        host.waitUntil(
            [&] {
                for (Window* window : Window::openWindows())
                    if (window->title().starts_with(title) && host.find(*window) && host.find(*window)->built())
                        found = window;
                return found != nullptr;
            },
            kPatience);
        return found;
    }

    QImage picture(const char* file) {
        QMainWindow* frame = host.frame();
        // A fixed size, then settle, so that the layout has caught up before the picture is taken.
        frame->resize(900, 600);
        host.settle();
        QImage image = frame->grab().toImage();
        image.save(file);
        return image;
    }

    QApplication& app;
    qthost::QtHost host;
    fs::path program, data, previousFolder;
};

TEST_F(VlkBackOnScreen, TheFrameOpensTheBackupWindowAndTheRestoreList) {
    // Set once the program's main procedure returns, which is how the test sees that Exit really
    // ended it.
    bool ended = false;
    host.start([&] {
        vlkback::VlkBack();
        ended = true;
    });
    Window* frame = shownWindow("Fennick Works Backup / Restore");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(host.frame(), nullptr);

    host.action(*frame, "?FileBackup")->trigger();
    Window* backup = shownWindow("Make a Backup");
    ASSERT_NE(backup, nullptr);
    EXPECT_TRUE(testsupport::looksDrawn(picture("vlkback-backup.png")));
    QTest::mouseClick(host.widget(*backup, "?Cancel"), Qt::LeftButton);
    // One open window left means that only the frame remains, so the restore list starts from a
    // clean frame.
    ASSERT_TRUE(host.waitUntil([&] { return Window::openWindows().size() == 1; }, kPatience));

    host.action(*frame, "?FileRestore")->trigger();
    Window* restore = shownWindow("Restore a Backup");
    ASSERT_NE(restore, nullptr);
    auto* rows = qobject_cast<QTableView*>(host.widget(*restore, "?List"));
    ASSERT_NE(rows, nullptr);
    // The archive of the data folder, then the "Ext drive" row.
    ASSERT_TRUE(host.waitUntil([&] { return rows->model() && rows->model()->rowCount() == 2; }, kPatience));
    EXPECT_TRUE(testsupport::looksDrawn(picture("vlkback-restore.png")));
    QTest::mouseClick(host.widget(*restore, "?Cancel"), Qt::LeftButton);
    ASSERT_TRUE(host.waitUntil([&] { return Window::openWindows().size() == 1; }, kPatience));

    host.action(*frame, "?Exit")->trigger();
    EXPECT_TRUE(host.waitUntil([&] { return ended; }, kPatience));
}

}  // namespace
