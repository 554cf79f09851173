// The Qt host: shows the window model on screen and runs the logical threads
// from Qt's event loop.
//
// Guarantees:
// - One event loop: Qt's. Whenever a logical thread becomes ready (an event
//   was posted to it, a timer fell due) the host runs the scheduler from a
//   queued call, then brings every window's widgets up to date. A procedure
//   waiting in its window's accept() is a suspended fiber; Qt never waits for it.
// - A window is modal to its own logical thread only: while a thread shows a
//   dialog, a message box or a file, folder, font or printer dialog, that
//   thread's other windows take no input; every other thread's windows do.
// - Message boxes and dialogs never block the GUI thread: the asking thread
//   waits for the answer as an event; other threads run meanwhile.
// - Text crosses between Windows-1252 and Qt's Unicode only in this folder.
//
// Needs a QApplication; installs itself as the window host, the message host,
// the desktop's file opener and the scheduler's ready notifier and idle
// handler, and puts the previous ones back on destruction.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <any>
#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/classlib/WindowHost.h"
#include "platform/classlib/WindowServices.h"
#include "platform/qt/QtWindow.h"
#include "platform/runtime/IniClass.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Program.h"

class QAction;
class QDialog;
class QFileDialog;
class QMainWindow;
class QMdiArea;
class QMessageBox;
class QPrinter;
class QWidget;

namespace qthost {

class QtHost : public QObject, public classlib::WindowHost, public rt::MessageHost, public rt::ShellService {
    Q_OBJECT
  public:
    QtHost();
    ~QtHost() override;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    // Starts `procedure` on a new logical thread and runs Qt's event loop
    // until that thread has ended; a failure that escaped a procedure is
    // rethrown here.
    int exec(std::function<void()> procedure);
    // Starts a procedure on a new logical thread; it runs from the event loop.
    rt::ThreadId start(std::function<void()> procedure);
    // Handles Qt's pending events and runs the threads until neither has work
    // left (for tests and for code outside the event loop).
    void settle();
    // settle() until `done` answers true or the time is up; returns done().
    bool waitUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

    // Window positions and sizes kept in the settings object (section = the
    // procedure's name), restored on opening and stored on closing; lists
    // remember their header sort in it too.
    void useSettings(rt::IniClass& settings);

    // ---- what is on screen ---------------------------------------------------
    QtWindow* find(const classlib::Window& window) const;
    QWidget* widget(const classlib::Window& window, std::string_view equate) const;
    QAction* action(const classlib::Window& window, std::string_view equate) const;
    QMainWindow* frame() const;
    QMdiArea* mdiArea() const;
    // Where a thread's dialogs and boxes sit: over the frame, else over its window.
    QWidget* dialogParent(const classlib::Window& window) const;
    QWidget* dialogParent(rt::ThreadId thread) const;
    // The box or dialog a thread waits on now (null when none).
    QWidget* waitingOn(rt::ThreadId thread) const;
    QMessageBox* messageBox(rt::ThreadId thread) const;
    // Every message box answered so far, with the button pressed.
    const std::vector<rt::ScriptedMessageHost::Shown>& shownMessages() const { return shown_; }

    // The printer the set-up dialogs choose and printing uses.
    QPrinter& printer();
    // Page set-up (paper, orientation, margins); true when confirmed.
    bool pageSetup(classlib::Window& window, const std::string& title);

    // Runs the threads from the event loop soon (the scheduler calls this).
    void schedule();

    // WindowHost
    void windowOpened(classlib::Window& window) override;
    void windowClosed(classlib::Window& window) override;
    int popup(classlib::Window& window, const std::string& menu) override;
    std::optional<std::string> fileDialog(classlib::Window& window,
                                          const classlib::FileDialogRequest& request) override;
    std::optional<std::string> folderDialog(classlib::Window& window, const std::string& title,
                                            const std::string& startFolder) override;
    bool printerSetup(classlib::Window& window, const std::string& title) override;
    std::optional<classlib::FontSpec> fontDialog(classlib::Window& window, const std::string& title,
                                                 const classlib::FontSpec& initial) override;
    void busyChanged(classlib::Window& window, bool busy) override;
    // Copy puts the graph's picture on the clipboard; Save as picture and
    // Print open their dialogs without waiting for them.
    void graphCommand(classlib::Window& window, int graph, classlib::GraphCommand command) override;
    // Acts on the entry that has Qt's focus, through the system clipboard.
    void editCommand(classlib::EditCommand command) override;
    void arrangeWindows(classlib::Arrangement arrangement) override;
    void setClipboardText(const std::string& text) override;
    std::string clipboardText() override;
    // Qt's own dialogs and standard buttons follow the user's language.
    void setLanguage(const std::string& code) override;

    // MessageHost
    std::size_t showMessage(const rt::MessageBox& box) override;
    rt::StopChoice showStop(const std::string& text) override;
    void beep(unsigned frequency, unsigned duration) override;

    // ShellService
    int openDocument(const std::filesystem::path& file) override;

  private:
    void pump();
    void syncWindows();
    void armTimer();
    void rethrowFailure();
    // Shows `dialog` for the calling thread and waits (suspending the thread)
    // for the answer its handlers post with answer().
    std::any waitForAnswer(QWidget* dialog);
    void answer(rt::ThreadId thread, std::any value);
    // A dialog's OK as the answer; the chosen file of a file dialog.
    bool confirmDialog(QDialog* dialog, const std::string& title);
    std::optional<std::string> chooseFile(QFileDialog* dialog);

    classlib::WindowHost* previousHost_ = nullptr;
    classlib::WindowServices previousServices_;
    std::map<const classlib::Window*, std::unique_ptr<QtWindow>> windows_;
    const classlib::Window* frameWindow_ = nullptr;
    std::map<rt::ThreadId, QPointer<QWidget>> waiting_;
    std::vector<rt::ScriptedMessageHost::Shown> shown_;
    std::vector<std::exception_ptr> failures_;
    std::unique_ptr<QPrinter> printer_;
    QTimer timer_;
    rt::ThreadId execThread_ = rt::kNoThread;
    bool scheduled_ = false;
    bool pumping_ = false;
    bool sliced_ = false;  // the last pump stopped at its slice with threads still ready
};

}  // namespace qthost
