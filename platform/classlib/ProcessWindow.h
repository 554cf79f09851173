// The process window ("ProgressWindow"): works through the rows of a view in
// portions on the window's timer, showing a thermometer and "n% Complete".
//
// Each timer event takes one portion of rows (TakeRecord per row) and then
// gives the thread back, so other procedures stay usable while a long process
// runs. The portion adapts to the time it takes: it grows while a portion
// takes less than half the timer interval and shrinks when it takes longer
// than the interval. Cancel is seen between portions and gives
// RequestCancelled; working through every row gives RequestCompleted.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/classlib/ViewSource.h"
#include "platform/classlib/WindowManager.h"

namespace classlib {

// The percentage a process shows: rows done over the rows expected, or where
// the last row read stands in the order: a text step over letters and digits
// (case ignored) or a number step between two limits, on one view field. It
// never goes back.
class ProgressMeter {
  public:
    void SetTextStep(int field);
    void SetNumberStep(int field, double low, double high);
    void SetTotal(std::uint64_t total) { total_ = total; }
    // The percentage after `done` rows, the last of them `last` (null: none yet).
    int Percent(std::uint64_t done, const ViewRow* last);
    int Percent() const { return percent_; }
    void Complete() { percent_ = 100; }

  private:
    enum class Step { Rows, Text, Number } step_ = Step::Rows;
    int field_ = 0;
    double low_ = 0, high_ = 0;
    std::uint64_t total_ = 0;
    int percent_ = 0;
};

// How many rows the next portion of a timer-driven process takes: it grows
// while a portion takes less than half the timer interval and shrinks when it
// takes longer than the interval.
int nextPortion(int portion, std::chrono::steady_clock::duration took, int timerHundredths, int maximum);

// What every "Progress..." window has: a thermometer, a user string, the
// percentage done as text ("n% Complete") and a Cancel button, on a timer of
// ten hundredths.
class ProgressWindowBase : public WindowManager {
  public:
    int Thermometer = 0, UserString = 0, PercentText = 0, CancelButton = 0;

  protected:
    explicit ProgressWindowBase(std::string procedureName);
    // Shows `percent` on the thermometer and as text.
    void showPercent(int percent);
};

class ProcessWindow : public ProgressWindowBase {
public:
    // `total`: rows expected (for the thermometer); 0 when unknown.
    ProcessWindow(std::string procedureName, ViewSource& source, std::uint64_t total);

    // Called with each row loaded into the record buffer; Notify skips the
    // row, Fatal ends the process (as cancelled).
    virtual Level TakeRecord() { return Level::Benign; }

    Level Init() override;
    Level TakeEvent() override;
    Level TakeAccepted() override;

    // Progress from where the last row read stands in the order instead of
    // from rows counted: a text step over letters and digits (case ignored)
    // or a number step between two limits, on one view field.
    void SetTextStep(int field);
    void SetNumberStep(int field, double low, double high);

    std::uint64_t RecordsProcessed() const { return processed_; }
    int RecordsPerCycle = 25;   // the first portion
    int MaxRecordsPerCycle = 5000;
    int Percent() const { return meter_.Percent(); }

private:
    void takePortion();
    void showProgress();

    ViewSource& source_;
    std::uint64_t processed_ = 0;
    std::optional<ViewRow> last_;
    ProgressMeter meter_;
    bool done_ = false;
};

}  // namespace classlib
