// What the reports share: the report manager that hands
// the pages to the preview under the report's name and its three output
// names ("<name>.pdf", ".xlsx", ".docx"), and deletes the page files once
// they are printed or the print is cancelled; and the process that prints
// one detail band per record of its view.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/report/ReportManager.h"
#include "platform/report/progress/ViewProcess.h"

namespace shared {

class PreviewReportManager : public report::ReportManager, public report::PrintPreviewClass {
  public:
    PreviewReportManager(report::Report& layout, std::string name);
    bool Display(const report::PageQueue& pages) override;
    void PrintReport() override;
    void CancelPrintReport() override;

    // Copies the preview's print makes (0: the preview's own default of one).
    std::int32_t Copies = 0;

  protected:
    report::Report& layout() const noexcept { return layout_; }

  private:
    void deletePages();
    report::Report& layout_;
    std::string name_;
    bool pagesDeleted_ = false;
};

// Prints `detail` for each record of the view, after `prepare` (when given)
// has set the band's values from the record.
class DetailProcess : public report::ViewProcess {
  public:
    DetailProcess(classlib::ViewSource& view, report::ReportManager& manager, report::Band& detail,
                  std::function<void()> prepare = {});
    int TakeRecord() override;

  private:
    report::ReportManager& manager_;
    report::Band& detail_;
    std::function<void()> prepare_;
};

}  // namespace shared
