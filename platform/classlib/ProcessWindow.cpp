// The process window (see ProcessWindow.h).
#include "platform/classlib/ProcessWindow.h"

#include <algorithm>
#include <cctype>

#include "platform/runtime/Decimal.h"

namespace classlib {

ProcessWindow::ProcessWindow(std::string procedureName, ViewSource& source, std::uint64_t total)
    : WindowManager(std::move(procedureName), "Progress..."), source_(source), total_(total) {
    Thermometer = window.add(ControlType::Progress, "?Progress:Thermometer");
    UserString = window.add(ControlType::String, "?Progress:UserString");
    PercentText = window.add(ControlType::String, "?Progress:PctText");
    CancelButton = window.add(ControlType::Button, "?Progress:Cancel", "Cancel");
    window.setTimer(10);
    UseFontAdapter = false;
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
        ++processed_;
        if (level == Level::Fatal) {
            done_ = true;
            CloseWith(RequestCancelled);
            return;
        }
    }
    showProgress();
    if (static_cast<int>(rows.size()) < RecordsPerCycle) {
        done_ = true;
        percent_ = 100;
        window.setProgress(Thermometer, 100);
        window.setText(PercentText, "100% Complete");
        CloseWith(RequestCompleted);
        return;
    }
    // Fit the next portion to the timer.
    const auto took = std::chrono::steady_clock::now() - started;
    const auto interval = std::chrono::milliseconds(window.timer() * 10);
    if (took < interval / 2) RecordsPerCycle = std::min(MaxRecordsPerCycle, RecordsPerCycle * 2);
    else if (took > interval) RecordsPerCycle = std::max(1, RecordsPerCycle / 2);
}

void ProcessWindow::SetTextStep(int field) {
    step_ = Step::Text;
    stepField_ = field;
}

void ProcessWindow::SetNumberStep(int field, double low, double high) {
    step_ = Step::Number;
    stepField_ = field;
    stepLow_ = low;
    stepHigh_ = high;
}

namespace {
// Where a text stands among texts of letters and digits, 0..1, from its first two characters.
double textPlace(const std::string& text) {
    static const std::string symbols = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    double place = 0, scale = 1;
    for (std::size_t i = 0; i < 2 && i < text.size(); ++i) {
        const auto at = symbols.find(static_cast<char>(std::toupper(static_cast<unsigned char>(text[i]))));
        scale /= static_cast<double>(symbols.size());
        place += static_cast<double>(at == std::string::npos ? 0 : at) * scale;
    }
    return place;
}
}  // namespace

void ProcessWindow::showProgress() {
    if (step_ == Step::Rows) {
        if (total_) percent_ = static_cast<int>(std::min<std::uint64_t>(100, processed_ * 100 / total_));
    } else if (last_ && static_cast<std::size_t>(stepField_) < last_->fields.size()) {
        const std::string& value = last_->fields[static_cast<std::size_t>(stepField_)];
        double place = 0;
        if (step_ == Step::Text) place = textPlace(value);
        else if (stepHigh_ > stepLow_)
            place = (rt::Decimal::fromText(value).toDouble() - stepLow_) / (stepHigh_ - stepLow_);
        percent_ = std::clamp(static_cast<int>(place * 100), percent_, 100);  // never goes back
    }
    window.setProgress(Thermometer, percent_);
    window.setText(PercentText, std::to_string(percent_) + "% Complete");
}

}  // namespace classlib
