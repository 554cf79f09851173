// What the Qt host tests share: one QApplication for the test program (on
// the offscreen platform unless the environment names another), a fixture
// with a Qt host, and small helpers that act on widgets with real Qt events.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <string>

#include "platform/classlib/Window.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtText.h"

namespace qttest {

inline QApplication& application() {
    static int argc = 1;
    static char name[] = "platform_qt_tests";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

struct HostFixture : ::testing::Test {
    QApplication& app = application();
    qthost::QtHost host;

    // The newest open window whose title starts with `title`, once it is on screen.
    classlib::Window& window(const std::string& title) {
        classlib::Window* found = nullptr;
        host.waitUntil([&] {
            const auto& open = classlib::Window::openWindows();
            for (auto it = open.rbegin(); it != open.rend(); ++it)
                if ((*it)->title().starts_with(title)) {
                    found = *it;
                    return host.find(*found) && host.find(*found)->built();
                }
            return false;
        });
        if (!found) throw std::logic_error("no window " + title);
        return *found;
    }
    QWidget* widget(classlib::Window& w, const std::string& equate) {
        QWidget* found = host.widget(w, equate);
        if (!found) throw std::logic_error("no widget for " + equate);
        return found;
    }
    void click(classlib::Window& w, const std::string& equate) {
        QTest::mouseClick(widget(w, equate), Qt::LeftButton);
        host.settle();
    }
    void key(classlib::Window& w, const std::string& equate, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(widget(w, equate), key, mods);
        host.settle();
    }
    // Types UTF-8 text; letters beyond ASCII arrive as keys that carry only their text.
    void typeInto(QWidget* target, const std::string& text) {
        for (const QChar ch : QString::fromStdString(text)) {
            if (ch.unicode() < 128) {
                QTest::keyClick(target, static_cast<char>(ch.unicode()));
            } else {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(target, &press);
                QApplication::sendEvent(target, &release);
            }
        }
        host.settle();
    }
    // Presses the button of the message box `thread` waits on.
    void answer(rt::ThreadId thread, const std::string& label) {
        ASSERT_TRUE(host.waitUntil([&] { return host.messageBox(thread) != nullptr; }));
        QMessageBox* box = host.messageBox(thread);
        for (QAbstractButton* b : box->buttons())
            if (b->text().remove('&') == QString::fromStdString(label)) {
                QTest::mouseClick(b, Qt::LeftButton);
                host.settle();
                return;
            }
        FAIL() << "no button " << label;
    }
};

}  // namespace qttest
