// The records library's report manager and detail process.
#include "shared/PreviewReport.h"

#include "platform/classlib/Procedures.h"
#include "platform/report/preview/Premiere.h"

namespace shared {

namespace {
// Shows a report's pages in the Premiere previewer, deletes the page files when the run ends, and
// prints one detail band per record of a view. The previewer's procedures are called by name
// through classlib, so these names must match the registered ones.
constexpr const char* kPreview = "Premiere";
constexpr const char* kDeletePages = "PREMIEREDELETEFILESINPRINTPREVIEWQUEUE";
}  // namespace

PreviewReportManager::PreviewReportManager(report::Report& layout, std::string name)
    : layout_(layout), name_(std::move(name)) {}

bool PreviewReportManager::Display(const report::PageQueue& pages) {
    report::PremierePreviewerOptions options;
    options.clear();
    options.REPORTNAME = name_;
    options.PDFFILENAME = name_ + ".pdf";
    options.EXCELFILENAME = name_ + ".xlsx";
    options.WORDFILENAME = name_ + ".docx";
    options.REPORT = &layout_;
    options.COPIES = Copies;
    classlib::callProcedure<report::PremiereSignature>(kPreview, pages, &layout_, options);
    // True is returned whatever the user did in the preview.
    return true;
}

void PreviewReportManager::PrintReport() {
    deletePages();
}

void PreviewReportManager::CancelPrintReport() {
    deletePages();
}

void PreviewReportManager::deletePages() {
    // Printed or cancelled, a run's page files are deleted exactly once.
    if (pagesDeleted_) return;
    // Set before the look-up, so a later call does nothing even when the delete procedure was not
    // found.
    pagesDeleted_ = true;
    if (classlib::findProcedure<report::PremiereDeleteFilesSignature>(kDeletePages))
        classlib::callProcedure<report::PremiereDeleteFilesSignature>(kDeletePages, pages());
}

DetailProcess::DetailProcess(classlib::ViewSource& view, report::ReportManager& manager, report::Band& detail,
                             std::function<void()> prepare)
    : ViewProcess(view), manager_(manager), detail_(detail), prepare_(std::move(prepare)) {}

int DetailProcess::TakeRecord() {
    // Runs before printing, so that values it works out for this record are ready when the band is
    // printed.
    if (prepare_) prepare_();
    manager_.Print(detail_);
    return report::LevelBenign;
}

}  // namespace shared
