// The process window (see ProcessWindow.h).
#include "platform/classlib/ProcessWindow.h"

#include <algorithm>
#include <cctype>

#include "platform/runtime/Decimal.h"

namespace classlib {

// Works through a view's rows in timer-driven slices and shows how far it has got. Each timer
// event reads a portion on from the last row kept, loads each row and passes it to TakeRecord,
// then redraws the percentage and sizes the next portion by the time taken. A portion that comes
// back short completes the process, while Cancel or a fatal row cancels it; these endings set
// done_ so that later timer events read nothing.
ProgressWindowBase::ProgressWindowBase(std::string procedureName)
    : WindowManager(std::move(procedureName), "Progress...") {
    Thermometer = window.add(ControlType::Progress, "?Progress:Thermometer");
    UserString = window.add(ControlType::String, "?Progress:UserString");
    PercentText = window.add(ControlType::String, "?Progress:PctText");
    CancelButton = window.add(ControlType::Button, "?Progress:Cancel", "Cancel");
    window.setTimer(10);
    UseFontAdapter = false;
}

void ProgressWindowBase::showPercent(int percent) {
    window.setProgress(Thermometer, percent);
    window.setText(PercentText, std::to_string(percent) + "% Complete");
}

ProcessWindow::ProcessWindow(std::string procedureName, ViewSource& source, std::uint64_t total)
    : ProgressWindowBase(std::move(procedureName)), source_(source) {
    meter_.SetTotal(total);
}

Level ProcessWindow::Init() {
    const Level level = WindowManager::Init();
    window.setText(UserString, "");
    showProgress();
    return level;
}

Level ProcessWindow::TakeEvent() {
    if (window.event() == Event::Timer && !done_) takePortion();
    return WindowManager::TakeEvent();
}

Level ProcessWindow::TakeAccepted() {
    if (window.field() == CancelButton) {
        done_ = true;
        CloseWith(RequestCancelled);
        return Level::Benign;
    }
    return WindowManager::TakeAccepted();
}

void ProcessWindow::takePortion() {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<ViewRow> rows = source_.read(last_ ? &*last_ : nullptr, RecordsPerCycle, true);
    for (const ViewRow& row : rows) {
        last_ = row;
        source_.load(row);
        const Level level = TakeRecord();
        // Counts rows read, so one that TakeRecord skips with Notify still moves the percentage
        // on.
        ++processed_;
        if (level == Level::Fatal) {
            done_ = true;
            CloseWith(RequestCancelled);
            return;
        }
    }
    showProgress();
    // Fewer rows than asked for means the view is exhausted. With exactly 25 rows the first
    // portion is full, and the next read, returning none, completes the process. RecordsPerCycle
    // must keep its value until this test is done.
    if (static_cast<int>(rows.size()) < RecordsPerCycle) {
        done_ = true;
        meter_.Complete();
        window.setProgress(Thermometer, 100);
        window.setText(PercentText, "100% Complete");
        CloseWith(RequestCompleted);
        return;
    }
    RecordsPerCycle = nextPortion(RecordsPerCycle, std::chrono::steady_clock::now() - started, window.timer(),
                                  MaxRecordsPerCycle);
}

int nextPortion(int portion, std::chrono::steady_clock::duration took, int timerHundredths, int maximum) {
    // At a timer of 10 the interval is 100 ms: a portion of 25 becomes 50 after 30 ms, stays 25
    // after 70 ms and drops to 12 after 120 ms. The lower bound keeps the interval above zero when
    // the timer is 0.
    const auto interval = std::chrono::milliseconds(std::max(1, timerHundredths) * 10);
    if (took < interval / 2) return std::min(maximum, portion * 2);
    if (took > interval) return std::max(1, portion / 2);
    return portion;
}

void ProcessWindow::SetTextStep(int field) {
    meter_.SetTextStep(field);
}

void ProcessWindow::SetNumberStep(int field, double low, double high) {
    meter_.SetNumberStep(field, low, high);
}

void ProgressMeter::SetTextStep(int field) {
    step_ = Step::Text;
    field_ = field;
}

void ProgressMeter::SetNumberStep(int field, double low, double high) {
    step_ = Step::Number;
    field_ = field;
    low_ = low;
    high_ = high;
}

namespace {
// Where a text stands among texts of letters and digits, 0..1, from its first two characters.
double textPlace(const std::string& text) {
    static const std::string symbols = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Reads the text as a base-36 fraction: "B5" gives 11/36 + 5/1296, about 0.309, which shows as
    // 30 percent. A character outside the symbols counts as 0.
    double place = 0, scale = 1;
    for (std::size_t i = 0; i < 2 && i < text.size(); ++i) {
        const auto at = symbols.find(static_cast<char>(std::toupper(static_cast<unsigned char>(text[i]))));
        scale /= static_cast<double>(symbols.size());
        place += static_cast<double>(at == std::string::npos ? 0 : at) * scale;
    }
    return place;
}
}  // namespace

int ProgressMeter::Percent(std::uint64_t done, const ViewRow* last) {
    if (step_ == Step::Rows) {
        // Without a total the percentage stays where it is until Complete; 250 rows of 1000 give
        // 25.
        if (total_)
            percent_ =
                std::max(percent_, static_cast<int>(std::min<std::uint64_t>(100, done * 100 / total_)));
    } else if (last && static_cast<std::size_t>(field_) < last->fields.size()) {
        const std::string& value = last->fields[static_cast<std::size_t>(field_)];
        double place = 0;
        if (step_ == Step::Text) place = textPlace(value);
        else if (high_ > low_)
            place = (rt::Decimal::fromText(value).toDouble() - low_) / (high_ - low_);
        // The current percentage is the lower bound, so the display never goes back: between
        // limits 100 and 300, a value of 150 gives 25, and a later 120 still shows 25.
        percent_ = std::clamp(static_cast<int>(place * 100), percent_, 100);
    }
    return percent_;
}

void ProcessWindow::showProgress() {
    showPercent(meter_.Percent(processed_, last_ ? &*last_ : nullptr));
}

}  // namespace classlib
