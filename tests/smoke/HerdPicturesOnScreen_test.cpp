// The windows that draw rather than list, on the Qt host (offscreen) over a
// small data set: the diary's month grid with the selected day marked, the
// family tree's fifteen boxes joined by lines, the herd and cycle graphs. Each
// test checks where the cells and boxes stand, not pixels, and keeps its
// picture beside the tests (diary.png, family-tree.png, herd-graphs.png,
// cycle-graphs.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <QChartView>
#include <QFrame>
#include <QImage>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/Window.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtWindow.h"
#include "platform/runtime/Date.h"
#include "records/Vlk05.h"
#include "register/Vlk04.h"
#include "tests/shared/SharedFixture.h"
#include "tests/support/OnScreenMavroTest.h"

namespace smoke {
namespace {

using classlib::Window;

class HerdPicturesOnScreen : public sharedtest::DataSetTest {
  protected:
    void TearDown() override {
        rt::fixNow(std::nullopt);
        DataSetTest::TearDown();
    }
    // The newest open window titled `title`, once it is on screen.
    Window& shown(const std::string& title) {
        Window* found = nullptr;
        qt.waitUntil([&] {
            for (Window* window : Window::openWindows())
                if (window->title().starts_with(title) && qt.find(*window) && qt.find(*window)->built())
                    found = window;
            return found != nullptr;
        });
        if (!found) throw std::logic_error("no window " + title);
        return *found;
    }
    QRect at(Window& w, const std::string& equate) {
        QWidget* widget = qt.widget(w, equate);
        if (!widget) throw std::logic_error("no widget for " + equate);
        return widget->geometry();
    }
    void close(Window& w) {
        w.userClose();
        qt.settle();
    }
    // The pixels of a picture that differ from its most common colour.
    static int inked(const QImage& picture) {
        std::map<QRgb, int> colours;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) ++colours[picture.pixel(x, y)];
        int background = 0;
        for (const auto& [colour, count] : colours) background = std::max(background, count);
        return picture.width() * picture.height() - background;
    }
    static std::string cell(int number) {
        return number == 1 ? "?FirstDay" : number == 42 ? "?LastDay" : "?DV:LocDay_" + std::to_string(number);
    }

    QApplication& app = testsupport::onScreenApplication("smoke_tests");
    qthost::QtHost qt;
};

TEST_F(HerdPicturesOnScreen, TheDiaryDrawsItsMonthAsSevenBySixCellsWithTheDayMarked) {
    rt::fixNow(rt::dayNumber(2024, 6, 15));
    std::int32_t date = static_cast<std::int32_t>(rt::dayNumber(2024, 6, 15));
    qt.start([&date] { vlk05::DiaryCalendar(date); });
    Window& w = shown("Calendar");
    // Seven columns and six rows: a cell stands under the first row's cell of its
    // column and beside the first column's cell of its row, rows and columns
    // in order and apart, every cell (to the pixel) the same size.
    const QRect first = at(w, cell(1));
    for (int number = 1; number <= 42; ++number) {
        SCOPED_TRACE(number);
        const int column = (number - 1) % 7, row = (number - 1) / 7;
        const QRect r = at(w, cell(number));
        EXPECT_NEAR(r.width(), first.width(), 1);
        EXPECT_NEAR(r.height(), first.height(), 1);
        EXPECT_EQ(r.left(), at(w, cell(column + 1)).left());
        EXPECT_EQ(r.top(), at(w, cell(row * 7 + 1)).top());
        if (column > 0) {
            EXPECT_GE(r.left(), at(w, cell(number - 1)).right());
        }
        if (row > 0) {
            EXPECT_GE(r.top(), at(w, cell(number - 7)).bottom());
        }
    }
    // 1 June 2024 is a Saturday: the seventh cell; the 15th the 21st, framed by the marker.
    EXPECT_EQ(w.control(cell(6)).text, "");
    EXPECT_EQ(w.control(cell(7)).text, "1");
    EXPECT_EQ(w.control(cell(21)).text, "15");
    QWidget* marker = qt.widget(w, "?Ellipse");
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->isVisible());
    EXPECT_TRUE(marker->geometry().contains(at(w, cell(21))));
    const QImage picture = qt.find(w)->topWidget()->grab().toImage();
    EXPECT_GT(inked(picture), 1000);
    EXPECT_TRUE(picture.save("diary.png"));
    close(w);
}

TEST_F(HerdPicturesOnScreen, TheFamilyTreeDrawsFifteenBoxesInFourColumnsJoinedByLines) {
    dict::Access::ZTC10().Open();
    animal(1, "TR1");
    changeAnimal(1, [](dict::ZTC10Record& c) {
        c.SIRENUMBER = 2;
        c.DAMCODE = "DAM1";
    });
    animal(2, "SIRE2", 0, 2);
    dict::Access::ZTC10().Close();
    qt.start([] {
        dict::Access::ZTC10().ClearBuffer();
        dict::C10().ANIMALNUMBER = 1;
        vlk05::ViewFamilyTree();
    });
    Window& w = shown("View Family Tree");
    std::map<int, QRect> box;
    for (int number = 1; number <= 15; ++number) box[number] = at(w, "?Naam" + std::to_string(number));
    // Box 1 at the left, halfway down; to its right columns of 2, 4 and 8 boxes,
    // each sire above and dam below its child, halfway between them.
    for (int child = 1; child <= 7; ++child) {
        SCOPED_TRACE(child);
        const QRect sire = box[2 * child], dam = box[2 * child + 1];
        EXPECT_LT(box[child].right(), sire.left());
        EXPECT_EQ(sire.left(), dam.left());
        EXPECT_LT(sire.bottom(), dam.top());
        EXPECT_NEAR(box[child].center().y(), (sire.center().y() + dam.center().y()) / 2.0, 4);
    }
    EXPECT_EQ(box[4].left(), box[7].left());
    EXPECT_EQ(box[8].left(), box[15].left());
    EXPECT_LE(box[8].top(), box[1].top());
    EXPECT_GE(box[15].bottom(), box[1].bottom());
    int lines = 0;
    for (int number = 1; qt.widget(w, "?Line" + std::to_string(number)); ++number)
        if (auto* line = qobject_cast<QFrame*>(qt.widget(w, "?Line" + std::to_string(number)));
            line && (line->frameShape() == QFrame::HLine || line->frameShape() == QFrame::VLine))
            ++lines;
    EXPECT_EQ(lines, 7 * 4);  // per child: out of it, up and down between its parents, into each parent
    const QImage picture = qt.find(w)->topWidget()->grab().toImage();
    EXPECT_GT(inked(picture), 1000);
    EXPECT_TRUE(picture.save("family-tree.png"));
    close(w);
}

TEST_F(HerdPicturesOnScreen, TheHerdGraphsAreDrawn) {
    dict::Access::ZTC10().Open();
    for (std::uint32_t number = 1; number <= 12; ++number) {
        const std::string code = std::to_string(number);
        animal(number, code.c_str(), static_cast<std::int32_t>(rt::today()) - 400, number % 3 == 0 ? 2 : 1);
    }
    dict::Access::ZTC10().Close();
    qt.start([] { vlk04::AnimalGraphs(); });
    Window& w = shown("Herd Analysis");
    for (const char* graph : {"?HerdRatio", "?ExpectedCalvings", "?HerdAnalysis"}) {
        SCOPED_TRACE(graph);
        QWidget* view = qt.widget(w, graph);
        ASSERT_NE(view, nullptr);
        EXPECT_GT(view->width(), 100);
        EXPECT_GT(inked(view->grab().toImage()), 500);
    }
    EXPECT_TRUE(qt.find(w)->topWidget()->grab().toImage().save("herd-graphs.png"));
    close(w);
}

TEST_F(HerdPicturesOnScreen, TheCycleGraphsAreDrawn) {
    dict::Access::ZTC10().Open();
    const auto today = static_cast<std::int32_t>(rt::today());
    for (std::uint32_t number = 1; number <= 12; ++number) {
        animal(number, std::to_string(number).c_str(), today - 1500);
        // Inter-calving periods from 300 to 520 days, expected calvings over several months.
        changeAnimal(number, [&](dict::ZTC10Record& c) {
            c.LASTCALVINGDATE = today - 200;
            c.EXPECTEDCALVINGDATE = today - 200 + 280 + static_cast<std::int32_t>(number) * 20;
        });
    }
    dict::Access::ZTC10().Close();
    qt.start([] { vlk05::CyclesGraphs(); });
    Window& w = shown("Cycle Graphs");
    for (const char* graph : {"?INSIGHT", "?INSIGHT:3"}) {
        SCOPED_TRACE(graph);
        QWidget* view = qt.widget(w, graph);
        ASSERT_NE(view, nullptr);
        EXPECT_GT(view->width(), 100);
        EXPECT_GT(inked(view->grab().toImage()), 500);
    }
    EXPECT_TRUE(qt.find(w)->topWidget()->grab().toImage().save("cycle-graphs.png"));
    close(w);
}

}  // namespace
}  // namespace smoke
