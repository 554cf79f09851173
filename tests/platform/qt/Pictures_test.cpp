// The newer controls on screen: spin boxes that step through the model, keys
// mapped to buttons, pictures at their natural size, and the report
// preview's page views drawn from their page files.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSpinBox>
#include <QWheelEvent>
#include <filesystem>

#include "QtTesting.h"
#include "platform/classlib/WindowManager.h"
#include "platform/report/preview/Premiere.h"

using namespace classlib;
namespace fs = std::filesystem;

namespace {

struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("kovantra-qt-pictures-" + std::to_string(::getpid()));
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() { fs::remove_all(path); }
};

// Counts how often each picture's pixels differ from its first pixel.
int inkedPixels(const QPixmap& picture) {
    const QImage image = picture.toImage();
    int inked = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (qGray(image.pixel(x, y)) < 96) ++inked;
    return inked;
}

class Counter : public WindowManager {
  public:
    explicit Counter(std::string picture) : WindowManager("Counter", "Counter") {
        window.add(ControlType::Prompt, "?CountPrompt", "&Count:");
        count = window.add(ControlType::Spin, "?Count");
        window[count].rangeLow = 1;
        window[count].rangeHigh = 6;
        window[count].step = 2;
        window[count].picture = "@n3";
        window[count].use = UseBinding::of(value);
        photo = window.add(ControlType::Image, "?Photo");
        window.setImage(photo, std::move(picture));
        insert = window.add(ControlType::Button, "?Insert", "&Insert");
        window.mapKey(count, Key::Insert, insert);
        SetCloseControl(window.add(ControlType::Button, "?Close", "&Close"));
    }
    Level TakeAccepted() override {
        if (window.field() == insert) ++inserts;
        return WindowManager::TakeAccepted();
    }
    long value = 1;
    int count = 0, photo = 0, insert = 0, inserts = 0;
};

class QtPictures : public qttest::HostFixture {
  protected:
    // The preview over `pages` on a thread of its own; `ended` turns true when it returns.
    Window& openPreview(const report::PageQueue& pages, bool& ended) {
        host.start([&pages, &ended] {
            report::PremierePreviewerOptions options;
            options.REPORTNAME = "HerdList";
            report::Premiere(pages, nullptr, options);
            ended = true;
        });
        return window("Report Preview");
    }
};

TEST_F(QtPictures, SpinStepsThroughTheModelMappedKeyPressesItsButtonPictureAtNaturalSize) {
    TempFolder temp;
    const fs::path png = temp.path / "cow.png";
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(QString::fromStdString(png.string())));

    Counter* counter = nullptr;
    host.start([&] {
        Counter window(png.string());
        counter = &window;
        window.Run();
        counter = nullptr;
    });
    Window& w = window("Counter");
    auto* spin = qobject_cast<QSpinBox*>(widget(w, "?Count"));
    ASSERT_NE(spin, nullptr);
    spin->setFocus();
    host.settle();
    // Up steps by the model's step, and stops at the top of the range.
    key(w, "?Count", Qt::Key_Up);
    EXPECT_EQ(rt::trim(w[counter->count].screen), "3");
    EXPECT_EQ(spin->value(), 3);
    key(w, "?Count", Qt::Key_Up);
    key(w, "?Count", Qt::Key_Up);
    EXPECT_EQ(spin->value(), 6);
    key(w, "?Count", Qt::Key_Down);
    EXPECT_EQ(spin->value(), 4);
    // Insert in the spin box presses the Insert button.
    key(w, "?Count", Qt::Key_Insert);
    EXPECT_EQ(counter->inserts, 1);

    auto* photo = qobject_cast<QLabel*>(widget(w, "?Photo"));
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->pixmap().size(), QSize(40, 30));
    click(w, "?Close");
    EXPECT_TRUE(host.waitUntil([&] { return counter == nullptr; }));
}

// Two pages, each a box and a heading naming its page.
report::PageQueue twoPages(const fs::path& folder) {
    report::PageQueue pages;
    for (int number = 1; number <= 2; ++number) {
        report::Page page;
        page.size = {8268, 11693};
        page.number = number;
        report::PageItem box;
        box.kind = report::ItemKind::Box;
        box.rect = {500, 500, 7000, 1000};
        box.penWidth = 40;
        box.filled = true;
        box.fillColor = 0;
        report::PageItem heading;
        heading.rect = {500, 2000, 7000, 400};
        heading.font.size = 24;
        heading.text = "Herd list page " + std::to_string(number);
        page.items = {box, heading};
        const fs::path file = folder / ("page" + std::to_string(number) + ".kpg");
        EXPECT_TRUE(report::writePageFile(file, page));
        pages.push_back(file.string());
    }
    return pages;
}

TEST_F(QtPictures, PreviewPagesAreDrawnFromTheirPageFilesAtTheZoom) {
    TempFolder temp;
    const report::PageQueue pages = twoPages(temp.path);
    bool ended = false;
    Window& w = openPreview(pages, ended);
    auto* view = qobject_cast<QLabel*>(widget(w, "?VIEWIMAGE1"));
    ASSERT_NE(view, nullptr);
    const QPixmap first = view->pixmap();
    ASSERT_FALSE(first.isNull());
    const int inkAtOne = inkedPixels(first);
    EXPECT_GT(inkAtOne, 0);  // the black box at least

    click(w, "?NEXTPAGE");
    const QPixmap second = view->pixmap();
    EXPECT_GT(inkedPixels(second), 0);
    EXPECT_NE(second.toImage(), first.toImage());  // its own heading

    click(w, "?ZOOMIN");
    EXPECT_EQ(view->pixmap().size(), second.size());   // the view keeps its size
    EXPECT_GT(inkedPixels(view->pixmap()), inkAtOne);  // the page drawn larger in it

    click(w, "?CLOSEBUTTON");
    EXPECT_TRUE(host.waitUntil([&] { return ended; }));
}

// A zoomed page is taller than its view: the wheel on the view scrolls it
// through the preview, which is told where the view stands, and the view
// shows the lower part of the page.
TEST_F(QtPictures, WheelScrollsAZoomedPageViewThroughThePreview) {
    TempFolder temp;
    const report::PageQueue pages = twoPages(temp.path);
    bool ended = false;
    Window& w = openPreview(pages, ended);
    auto* view = qobject_cast<QLabel*>(widget(w, "?VIEWIMAGE1"));
    ASSERT_NE(view, nullptr);
    click(w, "?ZOOMIN");
    const int image = w.find("?VIEWIMAGE1");
    const auto offset = [&] { return std::atoi(w.property(report::PageViewScroll, image).c_str()); };
    ASSERT_EQ(offset(), 0);
    const QImage top = view->pixmap().toImage();

    const auto wheel = [&](int delta) {
        const QPointF at(view->width() / 2.0, view->height() / 2.0);
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
        host.settle();
    };
    wheel(-120);
    const int lowered = offset();
    EXPECT_GT(lowered, 0);
    const QImage lower = view->pixmap().toImage();
    EXPECT_EQ(lower.size(), top.size());
    EXPECT_NE(lower, top);  // the box and heading moved up or out of the view

    wheel(120);
    EXPECT_EQ(offset(), 0);
    EXPECT_EQ(view->pixmap().toImage(), top);  // back at the top, drawn as before

    click(w, "?CLOSEBUTTON");
    EXPECT_TRUE(host.waitUntil([&] { return ended; }));
}

}  // namespace
