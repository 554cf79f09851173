// What the host does besides laying out windows: platform key codes from Qt
// keys, alert keys and timers reaching the procedure, window places kept in
// the settings object, and the dialogs a procedure asks for answered
// through real Qt dialogs while the asking thread waits.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMenu>
#include <filesystem>
#include <fstream>

#include "QtTesting.h"
#include "platform/classlib/WindowManager.h"
#include "platform/qt/KeyCodes.h"
#include "platform/runtime/Program.h"

using namespace classlib;

namespace {

// Each row gives a Qt key with its modifiers and the code it must become. Shift adds 256, Ctrl 512
// and Alt 1024 to the plain key's code: Shift+A is 65 + 256 = 321, and F8 lies five above F3's
// 114, so Ctrl+F8 is 119 + 512 = 631. A modifier pressed by itself gives 0.
TEST(QtKeyCodes, QtKeysBecomeThePlatformsCodes) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int code;
    };
    // Qt names the shifted character, so Shift+1 comes in as Key_Exclam and must lead back to '1'
    // + 256.
    const Case cases[] = {
        {Qt::Key_A, {}, 'A'},
        {Qt::Key_A, Qt::ShiftModifier, 321},
        {Qt::Key_Home, Qt::ControlModifier, 548},
        {Qt::Key_Apostrophe, Qt::ControlModifier, 734},  // field recall
        {Qt::Key_F8, Qt::ControlModifier, 631},
        {Qt::Key_F3, {}, 114},
        {Qt::Key_Plus, Qt::KeypadModifier, 107},
        {Qt::Key_Minus, Qt::KeypadModifier, 109},
        {Qt::Key_Backtab, Qt::ShiftModifier, Key::ShiftTab},
        {Qt::Key_Return, Qt::ControlModifier, Key::CtrlEnter},
        {Qt::Key_Enter, Qt::KeypadModifier, Key::Enter},
        {Qt::Key_Exclam, Qt::ShiftModifier, '1' + 256},
        {Qt::Key_E, Qt::AltModifier, 'E' + 1024},
        {Qt::Key_Shift, Qt::ShiftModifier, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qthost::platformKeyCode(c.key, static_cast<int>(c.modifiers)), c.code) << "Qt key " << c.key;
}

// Counts timer events, records alert keys, asks for dialogs on its buttons.
class Busy : public WindowManager {
public:
    // add() returns the number of the new control, which TakeAccepted later compares with
    // window.field() to see which button was pressed. F3 is the one alert key, so F4 can serve as
    // the counterexample.
    Busy() : WindowManager("Busy", "Busy window") {
        window.add(ControlType::Prompt, "?NamePrompt", "&Name:");
        name = window.add(ControlType::Entry, "?Name");
        window[name].picture = "@s20";
        open = window.add(ControlType::Button, "?Open", "&Open...");
        font = window.add(ControlType::Button, "?Font", "&Font...");
        menu = window.add(ControlType::Button, "?Menu", "&Menu");
        printer = window.add(ControlType::Button, "?Printer", "&Printer...");
        SetCloseControl(window.add(ControlType::Button, "?Close", "&Close"));
        window.addAlert(Key::F(3));
        window.setTimer(2);
    }
    // Records first and then passes every event on to the base class, whose level is the result,
    // so that watching does not alter how the window runs.
    Level TakeEvent() override {
        if (window.event() == Event::Timer) ++timers;
        if (window.event() == Event::AlertKey) alerts.push_back(window.keyCode());
        if (window.event() == Event::GainFocus && !window.field()) ++gains;
        if (window.event() == Event::Sized) ++sized;
        return WindowManager::TakeEvent();
    }
    // The dialog calls return their answer, so a member changes only after its dialog has been
    // answered. The tests rely on this: they poll the member until it differs from its start
    // value.
    Level TakeAccepted() override {
        if (window.field() == open) {
            FileDialogRequest request;
            request.kind = FileDialogRequest::Kind::Save;
            request.title = "Select File to Save As";
            request.filters = {{"Comma separated values", "*.csv"}};
            request.defaultExtension = "csv";
            if (typedFilters) {
                request.filters = {{"Comma separated values", "*.csv"}, {"Extensible Markup Language", "*.xml"},
                                   {"All files", "*.*"}};
                request.defaultExtension.clear();
            }
            request.startFolder = folder;
            chosenFile = fileDialog(window, request);
        }
        if (window.field() == font) chosenFont = fontDialog(window, "Select Font", FontSpec{"DejaVu Sans", 10, 0, 400, 0});
        // A leading plus makes an item checked, a lone minus is a separator, and the bracketed
        // icon is not part of the text shown.
        if (window.field() == menu) chosenItem = popupMenu(window, "Tag|+Tag All|-|[(x.ico)]Untag All");
        if (window.field() == printer) printerChosen = printerSetup(window, "Select Printer") ? 1 : 0;
        return WindowManager::TakeAccepted();
    }
    int name = 0, open = 0, font = 0, menu = 0, printer = 0;
    bool typedFilters = false;
    int timers = 0, gains = 0, sized = 0, printerChosen = -1;
    std::vector<int> alerts;
    std::string folder;
    // An empty optional can itself be an answer, so a text marks the state before the asking.
    std::optional<std::string> chosenFile = std::string("not asked");
    std::optional<FontSpec> chosenFont;
    int chosenItem = -1;
};

struct QtServices : qttest::HostFixture {
    Busy* busy = nullptr;
    rt::ThreadId thread = 0;
    // Starts the procedure and returns once its window is on screen. The window object lives
    // inside the started procedure, so busy may be used only between this call and the end of
    // Run().
    Window& openBusy() {
        thread = host.start([this] {
            Busy w;
            busy = &w;
            w.Run();
            // Tells the test that Run() has returned; without it the pointer would outlive the
            // object.
            busy = nullptr;
        });
        return window("Busy window");
    }
};

TEST_F(QtServices, AlertKeysAndTimersReachTheProcedure) {
    Window& w = openBusy();
    EXPECT_TRUE(host.waitUntil([&] { return busy->timers >= 3; }));
    EXPECT_GE(busy->gains, 1);  // the window gained the focus as it opened
    widget(w, "?Name")->setFocus();
    key(w, "?Name", Qt::Key_F3);
    key(w, "?Name", Qt::Key_F4);  // no alert key: Qt's
    // Comparing the whole list also proves that F4 left no entry and F3 just one.
    EXPECT_EQ(busy->alerts, std::vector<int>{Key::F(3)});
    click(w, "?Close");
}

// A name saved without an extension takes the one of the file type chosen
// in the dialog; a type of any extension adds none, and a typed one stays.
TEST_F(QtServices, ASavedNameTakesTheExtensionOfTheChosenFileType) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kovantra-qt-types";
    std::filesystem::create_directories(folder);
    Window& w = openBusy();
    busy->folder = folder.string();
    busy->typedFilters = true;
    const struct {
        int type;
        const char* typed;
        const char* saved;
    } cases[] = {{0, "herd", "herd.csv"}, {1, "herd", "herd.xml"}, {2, "herd", "herd"}, {1, "herd.txt", "herd.txt"}};
    for (const auto& c : cases) {
        // Without this reset the wait for the answer would end at once on that of the previous
        // round.
        busy->chosenFile = std::string("not asked");
        click(w, "?Open");
        ASSERT_TRUE(host.waitUntil([&] { return host.waitingOn(thread) != nullptr; }));
        auto* files = qobject_cast<QFileDialog*>(host.waitingOn(thread));
        ASSERT_NE(files, nullptr);
        files->selectNameFilter(files->nameFilters().at(c.type));
        // This is the object name Qt gives the name field of its own file dialog; a native dialog
        // would have no such child.
        auto* name = files->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->clear();
        QTest::keyClicks(name, c.typed);
        // QFileDialog declares accept() protected, so the call goes through the public one of
        // QDialog, which is virtual and still runs the file dialog's version.
        static_cast<QDialog*>(files)->accept();
        ASSERT_TRUE(host.waitUntil([&] { return busy->chosenFile != std::optional<std::string>("not asked"); }));
        EXPECT_EQ(busy->chosenFile, std::optional<std::string>((folder / c.saved).string())) << c.typed;
    }
    click(w, "?Close");
}

TEST_F(QtServices, DialogsAnswerTheAskingThreadWithoutBlocking) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kovantra-qt-dialogs";
    std::filesystem::create_directories(folder);
    Window& w = openBusy();
    busy->folder = folder.string();

    click(w, "?Open");
    ASSERT_TRUE(host.waitUntil([&] { return host.waitingOn(thread) != nullptr; }));
    auto* files = qobject_cast<QFileDialog*>(host.waitingOn(thread));
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->windowTitle(), "Select File to Save As");
    EXPECT_FALSE(widget(w, "?Close")->isEnabled());  // its thread waits for the answer
    auto* name = files->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, "herd");
    static_cast<QDialog*>(files)->accept();  // as its Save button does
    ASSERT_TRUE(host.waitUntil([&] { return busy->chosenFile != std::optional<std::string>("not asked"); }));
    EXPECT_EQ(busy->chosenFile, std::optional<std::string>((folder / "herd.csv").string()));

    click(w, "?Font");
    ASSERT_TRUE(host.waitUntil([&] { return qobject_cast<QFontDialog*>(host.waitingOn(thread)) != nullptr; }));
    auto* fonts = qobject_cast<QFontDialog*>(host.waitingOn(thread));
    // Starts from the font the procedure proposed and alters the size alone, so the name check
    // shows that the proposal came through.
    QFont larger = fonts->currentFont();
    larger.setPointSize(14);
    fonts->setCurrentFont(larger);
    static_cast<QDialog*>(fonts)->accept();
    ASSERT_TRUE(host.waitUntil([&] { return busy->chosenFont.has_value(); }));
    EXPECT_EQ(busy->chosenFont->size, 14);
    EXPECT_EQ(busy->chosenFont->name, "DejaVu Sans");

    click(w, "?Menu");
    ASSERT_TRUE(host.waitUntil([&] { return qobject_cast<QMenu*>(host.waitingOn(thread)) != nullptr; }));
    auto* menu = qobject_cast<QMenu*>(host.waitingOn(thread));
    const auto actions = menu->actions();
    ASSERT_EQ(actions.size(), 4);  // three items and a separator
    EXPECT_TRUE(actions[1]->isChecked());
    EXPECT_EQ(actions[3]->text(), "Untag All");
    actions[3]->trigger();
    // trigger() reports the choice but does not close the menu, so the test closes it.
    menu->hide();
    ASSERT_TRUE(host.waitUntil([&] { return busy->chosenItem != -1; }));
    // Tag is 1, Tag All 2 and Untag All 3. The list position above is also 3, but only because it
    // counts from 0 and includes the separator.
    EXPECT_EQ(busy->chosenItem, 3);  // separators are not counted

    click(w, "?Printer");
    ASSERT_TRUE(host.waitUntil([&] { return host.waitingOn(thread) != nullptr; }));
    EXPECT_EQ(host.waitingOn(thread)->windowTitle(), "Select Printer");
    static_cast<QDialog*>(host.waitingOn(thread))->reject();
    ASSERT_TRUE(host.waitUntil([&] { return busy->printerChosen != -1; }));
    EXPECT_EQ(busy->printerChosen, 0);
    EXPECT_EQ(rt::openDocument((folder / "missing.pdf").string()), 2);
    click(w, "?Close");
    std::filesystem::remove_all(folder);
}

TEST_F(QtServices, WindowPlacesAreKeptInTheSettingsObject) {
    const std::filesystem::path ini = std::filesystem::temp_directory_path() / "kovantra-qt-places.ini";
    // A file left by an earlier run could give the first window a stored place.
    std::filesystem::remove(ini);
    rt::IniClass settings(ini.string());
    host.useSettings(settings);

    Window& first = openBusy();
    QWidget* top = host.find(first)->topWidget();
    // The host gets no chance to settle between these calls, so the procedure should hear of them
    // as one change.
    top->resize(500, 360);
    top->resize(520, 380);
    top->move(40, 30);
    host.settle();
    EXPECT_EQ(busy->sized, 1);  // one Sized for the burst
    click(first, "?Close");
    // Waits until the procedure has ended: the place is read next, and the second window carries
    // the same title, so the first must be gone before it is looked up.
    ASSERT_TRUE(host.waitUntil([&] { return busy == nullptr; }));
    rt::WindowPlacement stored;
    // The key is the name given to WindowManager first, not the title "Busy window".
    ASSERT_TRUE(settings.fetchWindow("Busy", stored));
    EXPECT_EQ(stored.width, 520);
    EXPECT_EQ(stored.height, 380);

    Window& again = openBusy();
    EXPECT_EQ(host.find(again)->topWidget()->size(), QSize(520, 380));
    click(again, "?Close");
    std::filesystem::remove(ini);
}

}  // namespace
