// The cow-card set-up and its card on the Qt host (offscreen), driven by real
// Qt events: the cow tagged in the tag list, Print, the card run on
// its progress window and shown in the report preview, whose page is drawn
// (not blank). Pictures of both are kept beside the test program
// ("cow-card-setup.png", "cow-card-preview.png").
#include <gtest/gtest.h>

#include <QImage>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <set>

#include "cards/Vlk3a.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtWindow.h"
#include "tests/cards/CardsTest.h"
#include "tests/platform/qt/QtTesting.h"

namespace {

using classlib::Window;

class CowCardOnScreen : public cardstest::CardsTest {
  protected:
    void SetUp() override {
        CardsTest::SetUp();
        // The real preview, shown on screen, in place of the recording one.
        classlib::unregisterProcedure("Premiere");
        classlib::registerProcedure<report::PremiereSignature>("Premiere", report::Premiere);
    }

    Window* shown(const std::string& title) {
        Window* found = nullptr;
        host.waitUntil(
            [&] {
                for (Window* w : Window::openWindows())
                    if (w->title().starts_with(title) && host.find(*w) && host.find(*w)->built()) found = w;
                return found != nullptr;
            },
            kPatience);
        return found;
    }
    bool closed(const Window* window) {
        return host.waitUntil(
            [&] {
                const auto& open = Window::openWindows();
                return std::find(open.begin(), open.end(), window) == open.end();
            },
            kPatience);
    }
    static constexpr std::chrono::milliseconds kPatience{30000};  // the machine may be busy
    // Colours of a widget's picture, up to a few: one colour is a blank picture.
    static std::size_t colours(const QImage& picture) {
        std::set<QRgb> seen;
        for (int y = 0; y < picture.height() && seen.size() < 3; y += 2)
            for (int x = 0; x < picture.width() && seen.size() < 3; x += 2) seen.insert(picture.pixel(x, y));
        return seen.size();
    }

    QApplication& app = qttest::application();
    qthost::QtHost host;  // after the fixture's headless host, so it is the one in use
};

TEST_F(CowCardOnScreen, ACowTaggedOnScreenPrintsACardThePreviewDraws) {
    herd();
    host.start([] { vlk3a::PrnCowCard(); });
    Window* setup = shown("Print Cow Cards");
    ASSERT_NE(setup, nullptr);
    auto* list = qobject_cast<QTableView*>(host.widget(*setup, "?LIST"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(host.waitUntil([&] { return list->model()->rowCount() > 0; }));
    // The first cow highlighted, and tagged with Toggle One.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 1)).center());
    host.settle();
    QTest::mouseClick(host.widget(*setup, "?TOGGLEONE"), Qt::LeftButton);
    host.settle();
    EXPECT_TRUE(host.find(*setup)->topWidget()->grab().toImage().save("cow-card-setup.png"));

    QTest::mouseClick(host.widget(*setup, "?PRINT"), Qt::LeftButton);
    Window* preview = shown("Report Preview");
    ASSERT_NE(preview, nullptr);
    QWidget* page = host.widget(*preview, "?VIEWIMAGE1");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(
        host.waitUntil([&] { return page->isVisible() && colours(page->grab().toImage()) > 1; }, kPatience));
    EXPECT_TRUE(host.find(*preview)->topWidget()->grab().toImage().save("cow-card-preview.png"));

    QTest::mouseClick(host.widget(*preview, "?CLOSEBUTTON"), Qt::LeftButton);
    EXPECT_TRUE(closed(preview));
    EXPECT_TRUE(closed(setup));  // the set-up window closes once its card is seen
}

}  // namespace
