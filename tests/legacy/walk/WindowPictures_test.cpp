// The three working windows of the older programs as a user sees them on the
// Qt host (offscreen unless the environment names another platform): the
// Tarn Holt conversion, the merge's choice of data sets and the Ve3
// conversion. Their pictures stay in the build folder as
// "legconv-convert.png", "vlkmr-merge.png" and "rhcon-convert.png", each
// checked not blank.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>

#include "dictionary/SystemFiles.h"
#include "legacy/common/ProgramMain.h"
#include "legacy/legconv/Legconv.h"
#include "legacy/rhcon/Rhcon.h"
#include "legacy/vlkmr/Vlkmr.h"
#include "platform/classlib/Window.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtWindow.h"
#include "tests/codetables/CodeTableTest.h"
#include "tests/support/Pictures.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using classlib::Window;

QApplication& application() {
    static int argc = 1;
    static char name[] = "legacy_walk_tests";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class WindowPictures : public codetabletest::CodeTableTest {
  protected:
    WindowPictures() : app(application()) {}

    void SetUp() override {
        CodeTableTest::SetUp();
        fs::create_directories(folder_ / "tables");
        legacy::programState().dataFolder = folder_.string();
        legacy::programState().programFolder = folder_.string();
        legconv::sourceFolder() = (folder_ / "tables").string();
        dict::GLO::SYS90 = (folder_ / "JwS90").string();
        add(dict::file::JWS90, {{"S90:DATASETNUMBER", "1"}, {"S90:DATASETNAME", "Elsewhere"}});
        // Left-herd codes for the conversion's list to show.
        add(dict::file::ZTL10, {{"L10:LEFTHERDCODE", "1"}, {"L10:LEFTHERDDESCRIPTION", "Sold"}});
        add(dict::file::ZTL10, {{"L10:LEFTHERDCODE", "2"}, {"L10:LEFTHERDDESCRIPTION", "Died"}});
        dict::KillFileManagers();
    }

    // The window once the host has built it.
    Window* shown(const std::string& title) {
        Window* found = nullptr;
        host.waitUntil(
            [&] {
                for (Window* window : Window::openWindows())
                    if (window->title().starts_with(title) && host.find(*window) &&
                        host.find(*window)->built())
                        found = window;
                return found != nullptr;
            },
            20s);
        return found;
    }

    QApplication& app;
    qthost::QtHost host;
};

TEST_F(WindowPictures, TheConversionAndMergeWindowsAreDrawn) {
    struct Shown {
        std::function<void()> start;
        const char* title;
        const char* picture;
    };
    for (const Shown& s : {Shown{legconv::ConvertTarnholt, "Converting Tarn Holt", "legconv-convert.png"},
                           Shown{vlkmr::MergeDataSets, "Merge Data Sets", "vlkmr-merge.png"},
                           Shown{rhcon::ConvertData, "Convert Ve3 data to Kovantra", "rhcon-convert.png"}}) {
        SCOPED_TRACE(s.picture);
        bool ended = false;
        host.start([&] {
            s.start();
            ended = true;
        });
        Window* window = shown(s.title);
        ASSERT_NE(window, nullptr);
        host.settle();
        QWidget* drawn = host.find(*window)->topWidget();
        ASSERT_NE(drawn, nullptr);
        const QImage picture = drawn->grab().toImage();
        ASSERT_TRUE(picture.save(s.picture));
        EXPECT_TRUE(testsupport::looksDrawn(picture)) << s.picture;
        drawn->close();  // the close box
        EXPECT_TRUE(host.waitUntil([&] { return ended; }, 20s));
    }
}

// Each count of the Tarn Holt conversion stands right of its step's
// marker. The left-herd count comes before its marker in the window's
// controls, and by that order alone it stood under "Herds / Kuddes".
TEST_F(WindowPictures, EachCountOfTheTarnHoltConversionStandsBesideItsStep) {
    bool ended = false;
    host.start([&] {
        legconv::ConvertTarnholt();
        ended = true;
    });
    Window* window = shown("Converting Tarn Holt");
    ASSERT_NE(window, nullptr);
    const std::pair<const char*, const char*> steps[] = {{"?Herds", "?HerdCount"},
                                                         {"?MainFiles", "?AnimalCount"},
                                                         {"?Sires", "?BullCount"},
                                                         {"?Calvings", "?CalvingCount"},
                                                         {"?LeftHerd", "?LeftHerdCount"}};
    // Shown as the conversion shows them when their steps end.
    for (const auto& [marker, count] : steps) {
        window->unhide(window->control(marker).id);
        window->unhide(window->control(count).id);
    }
    host.settle();
    for (const auto& [marker, count] : steps) {
        const QRect m = host.widget(*window, marker)->geometry(), c = host.widget(*window, count)->geometry();
        EXPECT_GE(c.left(), m.right()) << count;
        EXPECT_LE(std::abs(c.center().y() - m.center().y()), m.height() / 2) << count;
    }
    host.find(*window)->topWidget()->close();
    EXPECT_TRUE(host.waitUntil([&] { return ended; }, 20s));
}

}  // namespace
