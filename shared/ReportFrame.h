// The report frame every report procedure is built on: its manager opens the
// "Progress..." window (translated as "ProgressWindow" and placed under the
// procedure's name), fixes the report date and the user's name when the
// report opens, translates the layout as "report" and gives Afrikaans pages
// "Bls. " page numbers, runs the procedure's process on the window's timer,
// and hands the pages to the preview (PreviewReportManager) under the
// procedure's name and its three output names, deleting the page files once.
//
// Guarantees: an empty source opens no preview and shows either the shared
// error object's "No Records" notice or, for a report with its own check,
// "Data shortage"; Cancel ends the run with response 2 and no preview; the
// response (1 completed, 2 cancelled) is left in GlobalResponse.
#pragma once

#include <cstdint>
#include <string>

#include "platform/report/progress/ViewProcess.h"
#include "shared/PreviewReport.h"

namespace shared {

class ReportFrame : public PreviewReportManager {
  public:
    // `library`: the short name the layout's texts are kept under ("vlk3a").
    ReportFrame(std::string library, std::string procedure, report::Report& layout);

    // Runs the report over the process's view on the progress window and
    // returns the response (also left in GlobalResponse).
    int Run(report::ViewProcess& process);

    // A report with its own empty-source check answers true when its primary
    // file holds nothing: "Data shortage" is shown and no layout opens.
    virtual bool NoData() { return false; }
    // Titles built from the data, set as the report opens.
    virtual void OpenTitles() {}

    using report::ReportManager::Init;
    int Init() override;
    int Open() override;
    int OpenReport() override;
    void TakeNoRecords() override;

    // Report-level values the layouts print.
    std::int64_t today = 0;  // LOC:TODAY
    std::string user;        // LOC:USER
    // Reports over the work file ZTW50 keep its record count as they open
    // (the cards use it to know the last card).
    bool countWorkFile = false;
    std::int32_t workFileCount = 0;

    const std::string& library() const noexcept { return library_; }
    const std::string& procedure() const noexcept { return procedure_; }

  private:
    std::string library_;
    std::string procedure_;
};

// LOC:USER: [USER] "Name" of the program folder's "Tworx.Ini"; blank without it.
std::string reportUser();

}  // namespace shared
