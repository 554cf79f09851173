// The query catalogue and a run window with its result on the Qt host
// (offscreen), driven by real Qt events, in English and in Afrikaans, as
// children of a frame: the catalogue's place was kept narrower than its
// buttons need (as when it closed in English and opens in Afrikaans), yet
// every button shows its whole text inside the window; "View the Query" runs
// the highlighted format over the highlighted selection and the run window
// lists the rows. Pictures of both are kept beside the test
// program ("query-catalogue-en.png", "query-run-en.png", and "-af" in
// Afrikaans) and, when KOVANTRA_QUERY_PICTURES names a folder, there too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QMainWindow>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowServices.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtWindow.h"
#include "platform/runtime/IniClass.h"
#include "queries/Queries.h"
#include "shared/Globals.h"
#include "shared/ProTaalClass.h"
#include "tests/platform/qt/QtTesting.h"
#include "tests/queries/QueriesTest.h"

namespace {

using classlib::ControlType;
using classlib::Window;

// The program's frame as far as its children need one: a menu with Exit.
class Frame : public classlib::WindowManager {
  public:
    Frame() : WindowManager("Main", "Kovantra") {
        const int bar = window.add(ControlType::MenuBar, "?MenuBar");
        const int file = window.add(ControlType::Menu, "?FileMenu", "&File", bar);
        exit_ = window.add(ControlType::Item, "?Exit", "E&xit", file);
    }
    classlib::Level TakeAccepted() override {
        if (window.field() == exit_) CloseWith(classlib::RequestCompleted);
        return WindowManager::TakeAccepted();
    }

  private:
    int exit_ = 0;
};

class QueriesOnScreen : public queriestest::QueriesTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        QueriesTest::SetUp();
        translator_.INIT("VLK", folder_.string(), 1, GetParam(), true, true);
        shared::installTranslator("mavro");
        shared::GLO().LANGUAGENO = static_cast<std::uint8_t>(GetParam());
        std::filesystem::remove(ini_);
        qt.useSettings(settings_);
        // The library's own forms and sorting window, as its start-up registers them.
        classlib::registerProcedure("EditQueryFormats", vlk06::EditQueryFormats);
        classlib::registerProcedure("EditQueryDetail", vlk06::EditQueryDetail);
        classlib::registerProcedure("QuerySort", vlk06::QuerySort);
    }
    void TearDown() override {
        for (const char* name : {"EditQueryFormats", "EditQueryDetail", "QuerySort"})
            classlib::unregisterProcedure(name);
        classlib::windowServices().translate = nullptr;
        classlib::windowServices().translateText = nullptr;
        shared::PROTAALCLASS().KILL();
        shared::GLO().LANGUAGENO = 1;
        std::filesystem::remove(ini_);
        QueriesTest::TearDown();
    }

    Window& shown(const std::string& title) {
        Window* found = nullptr;
        qt.waitUntil(
            [&] {
                for (Window* w : Window::openWindows())
                    if (w->title() == title && qt.find(*w) && qt.find(*w)->built()) found = w;
                return found != nullptr;
            },
            kPatience);
        if (!found) throw std::logic_error("no window " + title);
        return *found;
    }
    bool closed(const Window& window) {
        return qt.waitUntil(
            [&] {
                const auto& open = Window::openWindows();
                return std::find(open.begin(), open.end(), &window) == open.end();
            },
            kPatience);
    }
    void click(const Window& window, const char* equate) {
        QWidget* button = qt.widget(window, equate);
        ASSERT_NE(button, nullptr) << equate;
        QTest::mouseClick(button, Qt::LeftButton);
        qt.settle();
    }
    void keepPicture(const Window& window, const std::string& name) {
        const std::string file = name + (GetParam() == 2 ? "-af.png" : "-en.png");
        const QImage picture = qt.find(window)->topWidget()->grab().toImage();
        EXPECT_TRUE(picture.save(QString::fromStdString(file))) << file;
        if (const QString docs = qEnvironmentVariable("KOVANTRA_QUERY_PICTURES"); !docs.isEmpty())
            picture.save(docs + "/" + QString::fromStdString(file));
    }
    static constexpr std::chrono::milliseconds kPatience{30000};  // the machine may be busy

    shared::PROTAALCLASS translator_;
    const std::filesystem::path ini_ = std::filesystem::temp_directory_path() /
                                       ("kovantra-queries-screen-" + std::to_string(::getpid()) + ".ini");
    rt::IniClass settings_{ini_.string()};
    QApplication& app = qttest::application();
    qthost::QtHost qt;  // after the fixture's headless host, so it is the one in use
};

TEST_P(QueriesOnScreen, TheCatalogueShowsEveryButtonWholeAndViewTheQueryListsTheRows) {
    beast(1, "B1", 2, 0, "", {{"C10:NAME", "Bulldog"}});
    beast(2, "B2", 2, 1, "", {{"C10:NAME", "Tiny"}});
    beast(3, "C3", 1, 1, "D9", {{"C10:NAME", "Bella"}});
    format({{"Animal code", "C10:ANIMALCODE"}, {"Name", "C10:NAME"}, {"Sex", "C10:SEX", "@n1", "N"}});
    selection({{"C10:SEX= 2", ""}});
    // The code column sorted: the run window's tab names it.
    dict::FileAccessClass& columns = dict::Access::ZTQ11();
    columns.Open();
    columns.SetOrder(-1);
    columns.ClearBuffer();
    ASSERT_EQ(columns.TryNext(), 0);
    dict::Q11().SORTFIELD = 1;
    dict::Q11().SORTSEQUENCE = 1;
    ASSERT_EQ(columns.TryUpdate(), 0);
    columns.Close();
    const bool afrikaans = GetParam() == 2;

    qt.start([] {
        Frame frame;
        frame.Run();
    });
    Window& frame = shown("Kovantra");
    qt.frame()->resize(1000, 700);
    settings_.updateWindow("ViewMainQuery", {10, 10, 420, 300, false});
    qt.start([] { vlk06::ViewMainQuery(); });
    Window& catalogue = shown(afrikaans ? "Navrae" : "Queries");
    QWidget* top = qt.find(catalogue)->topWidget();
    for (const char* equate :
         {"?INSERT", "?CHANGE", "?DELETE", "?INSERT:2", "?CHANGE:2", "?DELETE:2", "?QUERY", "?CLOSE"}) {
        auto* button = qobject_cast<QAbstractButton*>(qt.widget(catalogue, equate));
        ASSERT_NE(button, nullptr) << equate;
        EXPECT_TRUE(button->isVisible()) << equate;
        // As wide as its text and icon ask, and inside the window.
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        const QRect placed(button->mapTo(top, QPoint(0, 0)), button->size());
        EXPECT_TRUE(top->rect().contains(placed)) << button->text().toStdString();
    }
    EXPECT_EQ(qobject_cast<QAbstractButton*>(qt.widget(catalogue, "?QUERY"))->text().toStdString(),
              afrikaans ? "Bekyk die &Navraag" : "View the &Query");
    keepPicture(catalogue, "query-catalogue");

    click(catalogue, "?QUERY");
    Window& run = shown(afrikaans ? "Navrae - Bulls" : "Queries - Bulls");
    auto* list = qobject_cast<QTableView*>(qt.widget(run, "?LIST"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(qt.waitUntil([&] { return list->model()->rowCount() == 2; }, kPatience));
    EXPECT_EQ(list->model()->data(list->model()->index(0, 0)).toString().trimmed(), "B1");
    EXPECT_EQ(list->model()->data(list->model()->index(1, 1)).toString().trimmed(), "Tiny");
    keepPicture(run, "query-run");

    click(run, "?CLOSE");
    EXPECT_TRUE(closed(run));
    click(catalogue, "?CLOSE");
    EXPECT_TRUE(closed(catalogue));
    qt.action(frame, "?Exit")->trigger();
    EXPECT_TRUE(closed(frame));
}

INSTANTIATE_TEST_SUITE_P(Languages, QueriesOnScreen, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 2 ? std::string("Afrikaans") : std::string("English");
                         });

}  // namespace
