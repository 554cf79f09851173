// The progress window that runs a report (see ReportProgressWindow.h).
#include "platform/report/progress/ReportProgressWindow.h"

#include "platform/classlib/WindowRequests.h"
#include "platform/storage/ReadPass.h"

namespace report {

namespace Event = classlib::Event;
using classlib::Level;

ReportProgressWindow::ReportProgressWindow(std::string procedureName, ReportManager& manager)
    : ProgressWindowBase(std::move(procedureName)), manager_(manager) {}

Level ReportProgressWindow::Init() {
    const Level level = WindowManager::Init();
    if (level != Level::Benign) return level;
    window.setText(UserString, "");
    showProgress();
    // The preview opens inside the last portion, while this window is still
    // open: it is out of sight from then on until it closes.
    // The pages are all made: the portion's reads are done with, and the
    // files they hold are let go before the preview (which may take long, or
    // wait for the user) so that no other program waits on them meanwhile.
    manager_.beforePreview = [this] {
        window.setWindowHidden();
        if (portion_) portion_->letGo();
    };
    if (manager_.Init() != LevelBenign) return Level::Notify;
    // No first record (the manager has said so) or no layout: nothing to run.
    if (manager_.Open() != LevelBenign) return Level::Notify;
    running_ = true;
    return Level::Benign;
}

Level ReportProgressWindow::Kill() {
    running_ = false;
    manager_.beforePreview = nullptr;
    manager_.Kill();
    return WindowManager::Kill();
}

Level ReportProgressWindow::TakeEvent() {
    if (window.event() == Event::Timer && running_) takePortion();
    return WindowManager::TakeEvent();
}

Level ReportProgressWindow::TakeAccepted() {
    if (window.field() == CancelButton) {
        running_ = false;
        manager_.Cancel();
        CloseWith(classlib::RequestCancelled);
        return Level::Benign;
    }
    return WindowManager::TakeAccepted();
}

void ReportProgressWindow::takePortion() {
    const auto started = std::chrono::steady_clock::now();
    manager_.recordsPerPortion = RecordsPerCycle;
    bool more = false;
    {
        // The portion's reads keep each file's shared lock to its end (they
        // are let go when the thread waits, a preview's window included).
        storage::ReadPass pass;
        portion_ = &pass;
        more = manager_.TakeTimer();
        portion_ = nullptr;
    }
    if (more) {
        showProgress();
        RecordsPerCycle = classlib::nextPortion(RecordsPerCycle, std::chrono::steady_clock::now() - started,
                                                window.timer(), MaxRecordsPerCycle);
        return;
    }
    // The report has ended: completed (its preview has been shown) or stopped.
    running_ = false;
    if (manager_.response() == ResponseCompleted) {
        meter_.Complete();
        showProgress();
        CloseWith(classlib::RequestCompleted);
    } else {
        CloseWith(classlib::RequestCancelled);
    }
}

void ReportProgressWindow::showProgress() {
    const ProcessClass* process = manager_.process();
    const std::uint64_t done = process ? static_cast<std::uint64_t>(process->recordsProcessed()) : 0;
    showPercent(meter_.Percent(done, follow_ ? follow_->LastRow() : nullptr));
}

}  // namespace report
