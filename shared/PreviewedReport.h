// The end every report of the system shares: its pages go to the preview
// ("Premiere", through the procedure registry) with the report's name and
// the default output names "<procedure>.pdf", ".xlsx" and ".docx", every
// other option cleared; printed or not, the page files are deleted afterwards.
#pragma once

#include <string>

#include "platform/report/ReportManager.h"

namespace shared {

class PreviewedReportManager : public report::ReportManager, public report::PrintPreviewClass {
  public:
    PreviewedReportManager(report::Report& layout, std::string procedure);
    bool Display(const report::PageQueue& pages) override;
    void PrintReport() override { deletePages(); }
    void CancelPrintReport() override { deletePages(); }

  private:
    void deletePages();
    report::Report& layout_;
    std::string procedure_;
};

}  // namespace shared
