// The Qt host (see QtHost.h).
#include "platform/qt/QtHost.h"

#include <fcntl.h>
#include <unistd.h>
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFontDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSocketNotifier>
#include <QUrl>
#include <csignal>
#include <filesystem>
#include <thread>

#include "platform/classlib/GraphPrint.h"
#include "platform/classlib/WindowMetrics.h"
#include "platform/classlib/WindowPopup.h"
#include "platform/qt/QtGraph.h"
#include "platform/qt/QtLook.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtTranslations.h"
#include "platform/runtime/HostPause.h"
#include "platform/runtime/Text.h"

namespace qthost {

namespace {

// The runtime event that carries a dialog's answer to the thread that asked.
constexpr int kDialogAnswerEvent = 7201;

// How long one pump runs threads that stay ready before Qt's loop has its turn.
constexpr std::chrono::milliseconds kPumpSlice(20);

// There is no default label, so a compiler's switch warning can point out a new rt::Icon value; a
// value not listed shows no icon.
QMessageBox::Icon iconOf(rt::Icon icon) {
    switch (icon) {
        case rt::Icon::Information:
            return QMessageBox::Information;
        case rt::Icon::Exclamation:
            return QMessageBox::Warning;
        case rt::Icon::Question:
            return QMessageBox::Question;
        case rt::Icon::Hand:
            return QMessageBox::Critical;
        case rt::Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Takes out the mnemonic marks, so that "&Cancel" compares equal to "Cancel". Every ampersand
// goes, doubled ones too.
std::string withoutAmpersands(std::string text) {
    std::erase(text, '&');
    return text;
}

// armTimer() subtracts this from a due time, so both have to count milliseconds of the same clock.
std::chrono::milliseconds steadyNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace

namespace {

// The print dialog, then the pictures on one page of the printer chosen.
void printPictures(QtHost& host, classlib::Window& window, std::vector<QPixmap> pictures) {
    // The dialog lives on the heap and deletes itself when closed, because open() returns at once
    // and this function ends while the dialog is still showing.
    auto* d = new QPrintDialog(&host.printer(), host.dialogParent(window));
    d->setAttribute(Qt::WA_DeleteOnClose);
    // The pictures move into the handler, as they have to last until the user accepts. The printer
    // is fetched only then, with the choices made in the dialog.
    QObject::connect(d, &QDialog::accepted, &host,
                     [&host, pictures = std::move(pictures)] { drawOnOnePage(host.printer(), pictures); });
    d->open();
}

// Several graphs of a window printed together, each as it is drawn now.
void printGraphsTogether(QtHost& host, classlib::Window& window, const std::vector<int>& graphs) {
    QtWindow* shown = host.find(window);
    if (!shown) return;
    std::vector<QPixmap> pictures;
    for (int graph : graphs) {
        GraphView* view = shown->graphView(graph);
        // A graph without a view is left out and the others still print.
        if (!view) continue;
        // A kind changed since the last sync is not on the screen yet, so the view is redrawn
        // before its picture is taken.
        if (view->shown().kind != window[graph].graph.kind) view->show(window[graph].graph);
        pictures.push_back(view->picture());
    }
    if (!pictures.empty()) printPictures(host, window, std::move(pictures));
    host.schedule();
}

}  // namespace

// Installs this host for windows, messages, shell calls and graph printing, and ties the runtime's
// scheduling to Qt's event loop. The previous host and services are saved in the initialiser list,
// before anything is replaced, so the destructor can put them back.
QtHost::QtHost() : previousHost_(classlib::windowHost()), previousServices_(classlib::windowServices()) {
    classlib::setWindowHost(this);
    classlib::setGraphPrinter([this](classlib::Window& window, const std::vector<int>& graphs) {
        printGraphsTogether(*this, window, graphs);
    });
    rt::setMessageHost(this);
    rt::setShellService(this);
    rt::setClock({});
    // A font's dialog-unit cell as the screen draws it.
    classlib::setCellMeasure([](const classlib::FontSpec& font) {
        const QFontMetrics metrics(toQFont(font, QApplication::font()));
        // Hundredths of a pixel, for a quarter of a character's width and an eighth of its height:
        // an average width of 7 gives 175 and a height of 16 gives 200.
        return classlib::CellSize{100 * metrics.averageCharWidth() / 4, 100 * metrics.height() / 8};
    });
    // A thread that becomes ready does not run inside this notification; schedule() queues a pump
    // for Qt's loop.
    rt::setReadyNotifier([this] { schedule(); });
    // A procedure on the main thread itself (outside any logical thread)
    // waits here: Qt's events are handled until one concerns it.
    rt::setIdleHandler([this] {
        // Windows and timer are brought up to date first, because processEvents() may then block
        // until the next event. Without the armed timer, a runtime timer falling due would not end
        // that wait.
        syncWindows();
        armTimer();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return true;
    });
    // While the main thread waits for another program, the windows show what
    // their threads last set and repaint; clicks and keys wait until it goes
    // on. A started thread's wait needs no pause: the pump hands Qt its own
    // loop between rounds.
    rt::setHostPause([this, last = std::chrono::steady_clock::time_point{}]() mutable {
        if (!rt::ThreadContext::current().isMain()) return;
        const auto now = std::chrono::steady_clock::now();
        // Calls less than 40 ms after the last refresh do nothing, however often the runtime asks.
        // The lambda is mutable so that last carries over from one call to the next.
        if (now - last < std::chrono::milliseconds(40)) return;
        last = now;
        syncWindows();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // Fires once for each arming; every pump works out the next due time afresh.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { pump(); });
}

QtHost::~QtHost() {
    // Windows still open are asked to close, so their procedures end with the host.
    for (int round = 0; round < 20 && !classlib::Window::openWindows().empty(); ++round) {
        // Goes through a copy, since closing a window may take it out of openWindows() during the
        // loop. The pump after each round lets the procedures act on the request, and the limit of
        // 20 rounds keeps a window that refuses to close from holding up the destructor for ever.
        for (classlib::Window* w : std::vector<classlib::Window*>(classlib::Window::openWindows()))
            w->userClose();
        pump();
    }
    windows_.clear();
    // The hooks installed by the constructor capture this, so they are emptied before the object
    // goes; a later call through one would reach a dead host.
    classlib::setGraphPrinter({});
    classlib::setCellMeasure({});
    rt::setReadyNotifier({});
    rt::setIdleHandler({});
    rt::setHostPause({});
    rt::setShellService(nullptr);
    rt::setMessageHost(nullptr);
    // Only the three services that useSettings() replaces are put back, since its lambdas capture
    // this as well. The other services keep their present values.
    classlib::windowServices().restorePosition = previousServices_.restorePosition;
    classlib::windowServices().storePosition = previousServices_.storePosition;
    classlib::windowServices().settings = previousServices_.settings;
    classlib::setWindowHost(previousHost_);
}

// ---- running the threads -------------------------------------------------------

rt::ThreadId QtHost::start(std::function<void()> procedure) {
    const rt::ThreadId id = rt::start(std::move(procedure));
    // The new thread gets its turn in a pump, so one is queued here.
    schedule();
    return id;
}

namespace {

// The end-of-session request (SIGTERM: the desktop session ending, the
// system shutting down) reaches the event loop through a pipe: a signal
// handler may do no more than write to it.
int endRequestPipe[2] = {-1, -1};

void requestEnd(int) {
    const char byte = 1;
    // The pipe does not block: when it is full the write fails and the byte is lost, which does no
    // harm because the bytes already waiting wake the reader just as well.
    [[maybe_unused]] const auto written = ::write(endRequestPipe[1], &byte, 1);
}

}  // namespace

// Runs procedure as a logical thread and stays in Qt's loop until that thread ends, which pump()
// notices through execThread_. SIGTERM is caught only while the loop runs. A failure stored in the
// meantime is rethrown to the caller at the end.
int QtHost::exec(std::function<void()> procedure) {
    execThread_ = start(std::move(procedure));
    // Asked to end, the program closes its frame as the frame's close box
    // does, so its windows close and its files are put away as they are
    // when the user ends it.
    std::unique_ptr<QSocketNotifier> endRequest;
    struct sigaction previous {};
    // An existing pipe belongs to an exec() further out. In that case, or when pipe2() fails, this
    // call installs no handler of its own and the loop runs all the same.
    const bool catching = endRequestPipe[0] < 0 && ::pipe2(endRequestPipe, O_CLOEXEC | O_NONBLOCK) == 0;
    if (catching) {
        endRequest = std::make_unique<QSocketNotifier>(endRequestPipe[0], QSocketNotifier::Read);
        QObject::connect(endRequest.get(), &QSocketNotifier::activated, this, [this] {
            char byte = 0;
            // Reads until the pipe is empty, so several requests close the frame once and leftover
            // bytes do not set off the notifier again.
            while (::read(endRequestPipe[0], &byte, 1) == 1) {
            }
            // Without a frame there is nothing to close, so the loop is ended directly.
            if (QMainWindow* main = frame())
                main->close();
            else
                QCoreApplication::exit(0);
        });
        struct sigaction ending {};
        ending.sa_handler = requestEnd;
        sigemptyset(&ending.sa_mask);
        // System calls interrupted by the signal are resumed where the system allows it, instead
        // of failing with EINTR in code that does not expect it.
        ending.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &ending, &previous);
    }
    const int code = QApplication::exec();
    if (catching) {
        ::sigaction(SIGTERM, &previous, nullptr);
        // The previous handler is back by now, so no signal can write to a closed descriptor. The
        // notifier goes before the pipe because it watches the read end.
        endRequest.reset();
        for (int& end : endRequestPipe) {
            ::close(end);
            // Marks the pipe as free, so a later exec() makes a new one.
            end = -1;
        }
    }
    // Cleared before the rethrow, so it is reset on both ways out and later pumps stop testing the
    // ended thread.
    execThread_ = rt::kNoThread;
    rethrowFailure();
    return code;
}

// Queues one pump for a coming turn of Qt's loop. scheduled_ merges the requests: ten calls before
// that pump runs still queue just one. pump() clears the flag as its first step, so a request made
// while threads are running queues another.
void QtHost::schedule() {
    if (scheduled_) return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        this, [this] { pump(); }, Qt::QueuedConnection);
}

// Runs the ready threads for one slice, then shows what they did: windows are synced, the timer is
// armed, and another pump is queued if the slice cut work off.
void QtHost::pump() {
    scheduled_ = false;
    // Events handled while a thread is running can bring a second pump here. It leaves at once,
    // and the outer one goes on with the ready threads.
    if (pumping_) return;
    pumping_ = true;
    sliced_ = false;
    try {
        // A thread that keeps yielding (one waiting for another program, a
        // long step letting the others in) would keep Qt's own loop from
        // delivering input and repainting: after a slice Qt has its turn, and
        // the threads go on in the next pump.
        const auto end = std::chrono::steady_clock::now() + kPumpSlice;
        // The clock is read after a round of threads, not during it. Each pump therefore gets at
        // least one round done, and a long round can run past the 20 ms.
        while (rt::runReady() > 0)
            if (std::chrono::steady_clock::now() >= end) {
                sliced_ = true;
                break;
            }
    } catch (const std::exception& failure) {
        // The thread whose procedure failed has ended; the others go on.
        rt::trace(std::string("a procedure ended with an error: ") + failure.what());
        // Stored rather than passed on, because an exception must not travel through Qt's event
        // loop. exec() and settle() rethrow it through rethrowFailure().
        failures_.push_back(std::current_exception());
        // The failure broke off the loop while other threads may still have been ready, so they
        // need another pump.
        schedule();
    } catch (...) {
        rt::trace("a procedure ended with an error");
        failures_.push_back(std::current_exception());
        schedule();
    }
    // Both handlers fall through to here. If a failure left pumping_ set, every later pump would
    // return without running a thread.
    pumping_ = false;
    syncWindows();
    armTimer();
    if (sliced_) schedule();
    // The end of the thread that exec() started ends the loop, even if other threads are still
    // alive.
    if (execThread_ != rt::kNoThread && !rt::isAlive(execThread_)) QCoreApplication::exit(0);
}

// Sets the timer for the runtime's next due time, at which pump() runs again. With nothing due the
// timer stops, so an idle program is not woken.
void QtHost::armTimer() {
    const auto due = rt::nextTimerDue();
    if (!due) {
        timer_.stop();
        return;
    }
    // A due time already past gives 0 instead of a negative wait. A distant one is cut to 60
    // seconds, which also keeps it within int: due in 90 seconds, the timer fires after 60, the
    // pump arms it again, and it fires after the other 30.
    const auto wait = std::max<std::int64_t>(0, (*due - steadyNow()).count());
    timer_.start(static_cast<int>(std::min<std::int64_t>(wait, 60'000)));
}

// Brings each Qt window up to date with its model and decides which ones take input. That is the
// last open window of each thread, and only while the thread waits for no dialog or program and
// input is not held.
void QtHost::syncWindows() {
    const auto& open = classlib::Window::openWindows();
    std::map<rt::ThreadId, const classlib::Window*> newest;
    // Later entries overwrite earlier ones. With A1, B1 and A2 open, thread A ends up with A2, so
    // A1 gets no input while B1 still does.
    for (const classlib::Window* w : open) newest[w->thread()] = w;
    for (classlib::Window* w : open) {
        auto it = windows_.find(w);
        // A model without an entry in windows_ has no Qt window to update.
        if (it == windows_.end()) continue;
        it->second->sync();
        const bool waiting =
            waitingOn(w->thread()) != nullptr || rt::waitsForProgram(w->thread()) || rt::inputHeld();
        it->second->setInputEnabled(newest[w->thread()] == w && !waiting);
    }
}

// Handles events and pumps in turn until a round neither found a pump waiting nor left one behind,
// then rethrows the oldest stored failure. The limit of 200 rounds ends it for threads that ask
// for a new pump every time.
void QtHost::settle() {
    for (int round = 0; round < 200; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Read before pump() clears the flag: a request seen here means this round had work, whose
        // results need another round.
        const bool pending = scheduled_;
        pump();
        // Threads cut off by a slice still had work: that round does not count.
        if (sliced_) {
            --round;
            continue;
        }
        if (!pending && !scheduled_) break;
    }
    // Delivers the events the last pump brought about before the caller looks at the windows.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    rethrowFailure();
}

// Asks done() before looking at the time, so a condition met in the last round still counts and a
// timeout of 0 gets one full settle(). A failure stored by a thread leaves through settle() as an
// exception. The short sleep keeps the wait from using a whole processor.
bool QtHost::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        settle();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Takes the failure off the list before throwing, so each is reported once. Several failures come
// out one per call, oldest first.
void QtHost::rethrowFailure() {
    if (failures_.empty()) return;
    std::exception_ptr failure = failures_.front();
    failures_.erase(failures_.begin());
    std::rethrow_exception(failure);
}

// ---- windows ------------------------------------------------------------------------

void QtHost::windowOpened(classlib::Window& window) {
    bool hasMenuBar = false;
    for (const classlib::Control& c : window.controls())
        if (c.type == classlib::ControlType::MenuBar) hasMenuBar = true;
    // The order of the tests matters. The first window with a menu bar becomes the frame; another
    // one opened while there is a frame goes by the later tests. A window opened over another of
    // its thread, or marked as a dialog, is a dialog. Others are children of an existing frame and
    // top level without one.
    WindowKind kind = WindowKind::TopLevel;
    if (hasMenuBar && !frameWindow_)
        kind = WindowKind::Frame;
    else if (classlib::Window::threadWindows().size() > 1 || window.property(classlib::Prop::Dialog) == "1")
        kind = WindowKind::Dialog;
    else if (frameWindow_)
        kind = WindowKind::Child;
    if (kind == WindowKind::Frame) frameWindow_ = &window;
    windows_[&window] = std::make_unique<QtWindow>(*this, window, kind);
    // The pump queued here gives the new window its sync().
    schedule();
}

void QtHost::windowClosed(classlib::Window& window) {
    if (frameWindow_ == &window) {
        frameWindow_ = nullptr;
        // Destroying a Qt widget destroys its children too, so every window is told to leave the
        // frame before the frame's own QtWindow goes below.
        for (auto& [model, w] : windows_) w->leaveFrame();
    }
    auto it = windows_.find(&window);
    if (it == windows_.end()) return;
    // Taken out of the map before it is destroyed, so a find() set off by the destruction cannot
    // return a half-destroyed window.
    std::unique_ptr<QtWindow> gone = std::move(it->second);
    windows_.erase(it);
    gone.reset();
    schedule();
}

QtWindow* QtHost::find(const classlib::Window& window) const {
    auto it = windows_.find(&window);
    return it == windows_.end() ? nullptr : it->second.get();
}

QWidget* QtHost::widget(const classlib::Window& window, std::string_view equate) const {
    QtWindow* w = find(window);
    // An id of 0 counts as not found. That, like a window without a Qt side, gives nullptr.
    const int id = window.find(equate);
    return w && id ? w->controlWidget(id) : nullptr;
}

QAction* QtHost::action(const classlib::Window& window, std::string_view equate) const {
    QtWindow* w = find(window);
    const int id = window.find(equate);
    return w && id ? w->controlAction(id) : nullptr;
}

QMainWindow* QtHost::frame() const {
    if (!frameWindow_) return nullptr;
    QtWindow* w = find(*frameWindow_);
    return w ? w->mainWindow() : nullptr;
}

QMdiArea* QtHost::mdiArea() const {
    if (!frameWindow_) return nullptr;
    QtWindow* w = find(*frameWindow_);
    // A frame that has just opened may not have had its sync yet; doing it here brings the area
    // into being for callers that need it now.
    if (w && !w->built()) w->sync();
    return w ? w->mdiArea() : nullptr;
}

// The frame serves as parent whenever there is one. Otherwise it is the thread's latest window
// that already has a widget, and with none the dialog gets no parent.
QWidget* QtHost::dialogParent(rt::ThreadId thread) const {
    if (QMainWindow* main = frame()) return main;
    const auto& open = classlib::Window::openWindows();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->thread() == thread)
            if (QtWindow* w = find(**it); w && w->topWidget()) return w->topWidget()->window();
    return nullptr;
}

QWidget* QtHost::dialogParent(const classlib::Window& window) const {
    if (QMainWindow* main = frame()) return main;
    // The window below this one in its thread.
    const auto& open = classlib::Window::openWindows();
    // Searches from the latest window back, passing over windows that have no widget yet.
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (*it != &window && (*it)->thread() == window.thread())
            if (QtWindow* w = find(**it); w && w->topWidget()) return w->topWidget()->window();
    return nullptr;
}

// syncWindows() takes a non-null result as the sign that the thread's windows must not accept
// input.
QWidget* QtHost::waitingOn(rt::ThreadId thread) const {
    auto it = waiting_.find(thread);
    return it == waiting_.end() ? nullptr : it->second.data();
}

QMessageBox* QtHost::messageBox(rt::ThreadId thread) const {
    // Null as well when the thread waits on another kind of dialog, such as a menu or a file
    // dialog.
    return qobject_cast<QMessageBox*>(waitingOn(thread));
}

void QtHost::useSettings(rt::IniClass& settings) {
    // Only the address of settings is kept, so the object has to live for as long as the services
    // point to it.
    classlib::WindowServices& services = classlib::windowServices();
    // Lists keep the user's header sort in the same settings object.
    services.settings = &settings;
    // Windows keep their places in the settings object their library names
    // (this one, unless a library keeps its own).
    services.restorePosition = [this](classlib::Window& window, const std::string& section,
                                      rt::IniClass& kept) {
        rt::WindowPlacement placement;
        // Nothing stored under this section: the window keeps the place it has.
        if (!kept.fetchWindow(section, placement)) return;
        if (QtWindow* w = find(window)) w->setPlacement(placement);
    };
    services.storePosition = [this](classlib::Window& window, const std::string& section,
                                    rt::IniClass& kept) {
        QtWindow* w = find(window);
        // A window that was never built has no place of its own yet; storing one would overwrite
        // the place kept from an earlier run.
        if (w && w->built()) kept.updateWindow(section, w->placement());
    };
}

// ---- dialogs --------------------------------------------------------------------------

std::any QtHost::waitForAnswer(QWidget* dialog) {
    // Blocks the calling logical thread only. The dialog is shown without an event loop of its
    // own, and the thread waits in the runtime until answer() posts the event to it. Callers
    // therefore connect the signals that call answer() before they come here.
    const rt::ThreadId thread = rt::ThreadContext::current().id();
    // Entered before the next sync, which then turns off input for this thread's windows.
    waiting_[thread] = dialog;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    schedule();
    rt::Event event = rt::waitForEventOfKind(kDialogAnswerEvent);
    waiting_.erase(thread);
    dialog->hide();
    // Leaves the deletion to Qt's loop, so signals and events still under way for the dialog do
    // not meet a deleted object.
    dialog->deleteLater();
    // With the waiting_ entry gone, the sync after this pump can give the windows their input
    // back.
    schedule();
    return std::move(event.payload);
}

// The value must have exactly the type the waiting function takes out with any_cast: std::size_t
// for a message, int for a menu, bool for a confirmation, an optional for files and fonts. Any
// other type, even a convertible one, throws std::bad_any_cast in the waiting thread.
void QtHost::answer(rt::ThreadId thread, std::any value) {
    rt::post(thread, rt::Event{kDialogAnswerEvent, std::move(value)});
}

namespace {

// A message box's standard button (Yes, No, Cancel …) in the user's language:
// as Qt's own standard buttons say it, with or without their mnemonic; any
// other label as given.
QString buttonText(const std::string& label) {
    const QString given = toQt(label);
    // Tries "Cancel" and then "&Cancel", as a translation may be filed under either spelling.
    // translate() returns its source text when it has no entry, so an unchanged result means not
    // found.
    for (const QString& source : {given, "&" + given}) {
        const QString translated = QCoreApplication::translate("QPlatformTheme", source.toUtf8().constData());
        if (translated != source) return translated;
    }
    return given;
}

}  // namespace

// Identifies buttons by their position in box.buttons, never by their text, which may be
// translated. The index of the button pressed is the result.
std::size_t QtHost::showMessage(const rt::MessageBox& box) {
    const rt::ThreadId thread = rt::ThreadContext::current().id();
    QStringList lines;
    for (const std::string& line : box.lines) lines << toQt(line);
    auto* mb = new QMessageBox(iconOf(box.icon), toQt(box.caption), lines.join('\n'), QMessageBox::NoButton,
                               dialogParent(thread));
    // Qt itself blocks no window here. syncWindows() holds back those of the asking thread, and
    // the windows of other threads stay usable.
    mb->setWindowModality(Qt::NonModal);
    std::vector<QAbstractButton*> buttons;
    for (const std::string& label : box.buttons)
        buttons.push_back(mb->addButton(buttonText(label), QMessageBox::ActionRole));
    // A box given without labels still needs a way out; its single OK answers 0.
    if (buttons.empty()) buttons.push_back(mb->addButton(QMessageBox::Ok));
    if (box.defaultButton < buttons.size())
        mb->setDefaultButton(qobject_cast<QPushButton*>(buttons[box.defaultButton]));
    // Chooses what Esc and the close box answer: a button labelled Cancel or No, or a lone OK. The
    // labels are compared untranslated. A later match replaces an earlier one, so Yes, No, Cancel
    // ends with Cancel.
    for (std::size_t i = 0; i < box.buttons.size(); ++i) {
        const std::string plain = withoutAmpersands(box.buttons[i]);
        if (rt::equalNoCase(plain, "Cancel") || rt::equalNoCase(plain, "No") ||
            (box.buttons.size() == 1 && rt::equalNoCase(plain, "OK")))
            mb->setEscapeButton(buttons[i]);
    }
    connect(mb, &QMessageBox::buttonClicked, this, [this, thread, buttons](QAbstractButton* pressed) {
        const auto at = std::find(buttons.begin(), buttons.end(), pressed);
        // Sent as std::size_t, the type taken out below; a button not in the list answers 0.
        answer(thread, static_cast<std::size_t>(at == buttons.end() ? 0 : at - buttons.begin()));
    });
    const auto answered = std::any_cast<std::size_t>(waitForAnswer(mb));
    shown_.push_back({box, answered});
    return answered;
}

rt::StopChoice QtHost::showStop(const std::string& text) {
    rt::MessageBox box;
    box.text = text;
    box.lines = rt::messageLines(text);
    box.caption = "Stop";
    box.icon = rt::Icon::Hand;
    box.buttons = {"&End Program", "&Continue"};
    // Continue is the default, so pressing Enter by habit does not end the program.
    box.defaultButton = 1;
    return showMessage(box) == 0 ? rt::StopChoice::EndProgram : rt::StopChoice::CarryOn;
}

// Both numbers are ignored, since Qt offers only the system's alert sound.
void QtHost::beep(unsigned, unsigned) {
    QApplication::beep();
}

int QtHost::openDocument(const std::filesystem::path& file) {
    std::error_code error;
    // Returns 2 for a file that is not there, 33 when the desktop accepted the request and 0 when
    // it did not. The error_code overload keeps exists() from throwing when the path cannot be
    // examined; that too counts as not there.
    if (!std::filesystem::exists(file, error)) return 2;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string()))) ? 33 : 0;
}

// Shows the menu at the mouse pointer and returns the number of the chosen item, or 0 when the
// menu closes without a choice.
int QtHost::popup(classlib::Window& window, const std::string& menu) {
    const rt::ThreadId thread = rt::ThreadContext::current().id();
    auto* m = new QMenu(dialogParent(window));
    for (const classlib::PopupItem& item : classlib::parsePopup(menu)) {
        if (item.separator) {
            m->addSeparator();
            continue;
        }
        QAction* action = m->addAction(toQt(item.text));
        if (!item.icon.empty()) action->setIcon(iconFor(item.icon));
        // Only items that carry a check mark are made checkable; the others get no empty box.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        action->setEnabled(!item.disabled);
        // The item's own number travels with its action, so separators and nesting do not affect
        // the result.
        action->setData(item.number);
    }
    // Shared by the two handlers below so that just one answer is posted. A second one would stay
    // in the thread's queue and be taken as the answer to its next dialog.
    auto answered = std::make_shared<bool>(false);
    connect(m, &QMenu::triggered, this, [this, thread, answered](QAction* action) {
        *answered = true;
        answer(thread, action->data().toInt());
    });
    // Hiding comes before the chosen item's signal: wait a turn before taking it as "nothing".
    connect(m, &QMenu::aboutToHide, this, [this, thread, answered] {
        QTimer::singleShot(0, this, [this, thread, answered] {
            if (!*answered) {
                *answered = true;
                answer(thread, 0);
            }
        });
    });
    // popup() returns at once, unlike exec(); the waiting is done by waitForAnswer(), which also
    // disposes of the menu.
    m->popup(QCursor::pos());
    return std::any_cast<int>(waitForAnswer(m));
}

namespace {
// A save dialog whose chosen file type gives a name typed without extension its extension.
constexpr const char* kTypeSuffix = "kovantraTypeSuffix";
}  // namespace

// Shared by the file and folder dialogs. It takes over a heap-allocated dialog, which
// waitForAnswer() deletes, so the caller must not use it afterwards. An empty optional means the
// user cancelled.
std::optional<std::string> QtHost::chooseFile(QFileDialog* dialog) {
    const rt::ThreadId thread = rt::ThreadContext::current().id();
    connect(dialog, &QFileDialog::finished, this, [this, thread, dialog](int result) {
        const QStringList chosen = dialog->selectedFiles();
        if (result != QDialog::Accepted || chosen.isEmpty()) {
            answer(thread, std::optional<std::string>());
            return;
        }
        QString name = chosen.front();
        if (dialog->property(kTypeSuffix).toBool() && QFileInfo(name).suffix().isEmpty()) {
            // Matches a file type that ends in one plain pattern: "Text (*.txt)" gives txt, so
            // "report" becomes "report.txt". "(*.txt *.csv)" and "(*.*)" do not match and leave
            // the name as typed.
            static const QRegularExpression single(R"(\(\*\.([A-Za-z0-9_]+)\)$)");
            const QRegularExpressionMatch type = single.match(dialog->selectedNameFilter());
            if (type.hasMatch()) name += "." + type.captured(1);
        }
        answer(thread, std::optional<std::string>(fromQt(name)));
    });
    return std::any_cast<std::optional<std::string>>(waitForAnswer(dialog));
}

std::optional<std::string> QtHost::fileDialog(classlib::Window& window,
                                              const classlib::FileDialogRequest& request) {
    auto* d = new QFileDialog(dialogParent(window), toQt(request.title), toQt(request.startFolder));
    d->setOption(QFileDialog::DontUseNativeDialog);
    const bool save = request.kind == classlib::FileDialogRequest::Kind::Save;
    d->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A save may name a file that does not exist yet; opening asks for one that does.
    d->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters;
    for (const classlib::FileFilter& f : request.filters) {
        QString pattern = toQt(f.pattern);
        // Qt separates patterns with spaces: "*.txt;*.csv" with the description Text becomes "Text
        // (*.txt *.csv)".
        pattern.replace(';', ' ');
        filters << toQt(f.description) + " (" + pattern + ")";
    }
    if (!filters.isEmpty()) d->setNameFilters(filters);
    // As the system's own save dialog does: a name typed without an
    // extension takes the extension of the file type chosen.
    if (save && !filters.isEmpty()) d->setProperty(kTypeSuffix, true);
    if (!request.fileName.empty()) d->selectFile(toQt(request.fileName));
    return chooseFile(d);
}

std::optional<std::string> QtHost::folderDialog(classlib::Window& window, const std::string& title,
                                                const std::string& startFolder) {
    auto* d = new QFileDialog(dialogParent(window), toQt(title), toQt(startFolder));
    d->setOption(QFileDialog::DontUseNativeDialog);
    d->setFileMode(QFileDialog::Directory);
    d->setOption(QFileDialog::ShowDirsOnly);
    // kTypeSuffix is not set on this dialog, so chooseFile() returns the folder's name unchanged.
    return chooseFile(d);
}

// Made at first use and kept, so the paper and margins chosen in the page set-up hold for later
// printing.
QPrinter& QtHost::printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

// Takes over the dialog, which waitForAnswer() deletes once it is answered. An empty title keeps
// the dialog's own.
bool QtHost::confirmDialog(QDialog* dialog, const std::string& title) {
    const rt::ThreadId thread = rt::ThreadContext::current().id();
    if (!title.empty()) dialog->setWindowTitle(toQt(withoutAmpersands(title)));
    connect(dialog, &QDialog::finished, this,
            [this, thread](int result) { answer(thread, result == QDialog::Accepted); });
    return std::any_cast<bool>(waitForAnswer(dialog));
}

// The printer's set-up (paper, orientation, margins), never a dialog that prints.
bool QtHost::printerSetup(classlib::Window& window, const std::string& title) {
    return pageSetup(window, title);
}

bool QtHost::pageSetup(classlib::Window& window, const std::string& title) {
    return confirmDialog(new QPageSetupDialog(&printer(), dialogParent(window)), title);
}

std::optional<classlib::FontSpec> QtHost::fontDialog(classlib::Window& window, const std::string& title,
                                                     const classlib::FontSpec& initial) {
    const rt::ThreadId thread = rt::ThreadContext::current().id();
    auto* d = new QFontDialog(toQFont(initial, QApplication::font()), dialogParent(window));
    d->setOption(QFontDialog::DontUseNativeDialog);
    if (!title.empty()) d->setWindowTitle(toQt(title));
    // Qt's font dialog offers no colour, so the caller's colour is carried past it into the
    // result.
    const long colour = initial.colour;
    connect(d, &QDialog::finished, this, [this, thread, d, colour](int result) {
        answer(thread, result == QDialog::Accepted
                           ? std::optional<classlib::FontSpec>(fromQFont(d->selectedFont(), colour))
                           : std::optional<classlib::FontSpec>());
    });
    return std::any_cast<std::optional<classlib::FontSpec>>(waitForAnswer(d));
}

// ---- services ----------------------------------------------------------------------------

void QtHost::busyChanged(classlib::Window&, bool) {
    // Neither argument is used; the pump queued here ends with a sync that updates the windows.
    schedule();
}

void QtHost::setClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(toQt(text));
}

std::string QtHost::clipboardText() {
    return fromQt(QGuiApplication::clipboard()->text());
}

void QtHost::editCommand(classlib::EditCommand command) {
    // The entry with the cursor: Qt's focus widget in the active window.
    QWidget* focused = QApplication::focusWidget();
    // Only these two kinds of widget take the command, and nothing happens when another has the
    // focus. A command other than Cut or Copy pastes.
    if (auto* edit = qobject_cast<QLineEdit*>(focused)) {
        if (command == classlib::EditCommand::Cut)
            edit->cut();
        else if (command == classlib::EditCommand::Copy)
            edit->copy();
        else
            edit->paste();
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(focused)) {
        if (command == classlib::EditCommand::Cut)
            text->cut();
        else if (command == classlib::EditCommand::Copy)
            text->copy();
        else
            text->paste();
    }
}

void QtHost::arrangeWindows(classlib::Arrangement arrangement) {
    QMdiArea* mdi = mdiArea();
    // Without a frame there is no area whose windows could be arranged.
    if (!mdi) return;
    switch (arrangement) {
        case classlib::Arrangement::Tile:
            mdi->tileSubWindows();
            break;
        case classlib::Arrangement::Cascade:
            mdi->cascadeSubWindows();
            break;
        case classlib::Arrangement::ArrangeIcons: {
            // Minimised windows in a row along the bottom of the frame.
            int x = 0;
            for (QMdiSubWindow* sub : mdi->subWindowList()) {
                if (!sub->isMinimized()) continue;
                const QSize size = sub->size();
                if (x > 0 && x + size.width() > mdi->viewport()->width()) x = 0;
                sub->move(x, mdi->viewport()->height() - size.height());
                x += size.width();
            }
            break;
        }
    }
}

void QtHost::graphCommand(classlib::Window& window, int graph, classlib::GraphCommand command) {
    QtWindow* shown = find(window);
    GraphView* view = shown ? shown->graphView(graph) : nullptr;
    if (!view) return;
    // Copying, saving and printing take their picture from the view, so a change of kind not yet
    // drawn is drawn first, as in printGraphsTogether().
    if (view->shown().kind != window[graph].graph.kind) view->show(window[graph].graph);
    const QString title = toQt(window[graph].graph.title);
    switch (command) {
        case classlib::GraphCommand::Copy:
            QGuiApplication::clipboard()->setPixmap(view->picture());
            break;
        case classlib::GraphCommand::SavePicture: {
            auto* d = new QFileDialog(dialogParent(window), title, QString(), "PNG (*.png)");
            d->setOption(QFileDialog::DontUseNativeDialog);
            d->setAcceptMode(QFileDialog::AcceptSave);
            d->setDefaultSuffix("png");
            d->setAttribute(Qt::WA_DeleteOnClose);
            // Taken now and held by the handler, so the file shows the chart as it was at the
            // command, even if it is redrawn while the dialog is open.
            const QPixmap picture = view->picture();
            connect(d, &QFileDialog::fileSelected, this,
                    [picture](const QString& file) { picture.save(file, "PNG"); });
            // Does not go through waitForAnswer(): the calling thread carries on, the picture is
            // saved when a file is chosen, and the dialog deletes itself on closing.
            d->open();
            break;
        }
        case classlib::GraphCommand::Print:
            printPictures(*this, window, {view->picture()});
            break;
        default:
            break;  // a new kind: drawn at the next sync
    }
    schedule();
}

void QtHost::setLanguage(const std::string& code) {
    useLanguage(code);
}

}  // namespace qthost
