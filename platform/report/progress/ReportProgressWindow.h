// The window "Progress..." that runs a report: a thermometer, a user string,
// the percentage done as text and a Cancel button, on the window model.
//
// Once the window is open it runs the report manager's Init and Open (the
// procedure's own steps: files, layout, first record); an Open that finds no
// record ends the run there. Each tick of the window's timer then processes
// one portion of records (ReportManager::TakeTimer), fitted to the time it
// takes, and shows the percentage; the other windows of the program stay
// usable between portions. At the end of the records the manager shows its
// preview (inside the last tick), the window out of sight while it shows and
// the portion's read locks let go (another program's save does not wait for
// the preview), and the window closes with the manager's response. Cancel
// ends the run at once as cancelled: no preview opens, and the manager's Kill
// removes every page file printed so far.
//
// The percentage is the rows read over the record count (SetTotal), or the
// place of the last row read in the order: a text step on a field (the sort
// key's first field, letters and digits, case ignored) or a number step
// between two limits. Steps need the rows: Follow the report's ViewProcess.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/classlib/ProcessWindow.h"
#include "platform/classlib/WindowManager.h"
#include "platform/report/ReportManager.h"
#include "platform/report/progress/ViewProcess.h"

namespace storage {
class ReadPass;
}

namespace report {

class ReportProgressWindow : public classlib::ProgressWindowBase {
  public:
    ReportProgressWindow(std::string procedureName, ReportManager& manager);

    void SetTotal(std::uint64_t records) { meter_.SetTotal(records); }
    void SetTextStep(int field) { meter_.SetTextStep(field); }
    void SetNumberStep(int field, double low, double high) { meter_.SetNumberStep(field, low, high); }
    // The process whose rows the steps read.
    void Follow(const ViewProcess& process) { follow_ = &process; }

    classlib::Level Init() override;
    classlib::Level Kill() override;
    classlib::Level TakeEvent() override;
    classlib::Level TakeAccepted() override;

    int Percent() const { return meter_.Percent(); }
    int RecordsPerCycle = 25;  // the first portion
    int MaxRecordsPerCycle = 5000;

  private:
    void takePortion();
    void showProgress();

    ReportManager& manager_;
    const ViewProcess* follow_ = nullptr;
    classlib::ProgressMeter meter_;
    bool running_ = false;
    storage::ReadPass* portion_ = nullptr;  // the read pass of the portion under way
};

}  // namespace report
