/*
 * Both the preview and the deletion of page files are looked up by procedure name at run time, and
 * each call is made only when its lookup with the same signature succeeds. Without a registered
 * procedure the step is simply left out.
 */
#include "shared/PreviewedReport.h"

#include "platform/classlib/Procedures.h"
#include "platform/report/preview/Premiere.h"

namespace shared {

namespace {
constexpr const char* kPreview = "Premiere";
constexpr const char* kDeletePages = "PREMIEREDELETEFILESINPRINTPREVIEWQUEUE";
}  // namespace

PreviewedReportManager::PreviewedReportManager(report::Report& layout, std::string procedure)
    : layout_(layout), procedure_(std::move(procedure)) {}

bool PreviewedReportManager::Display(const report::PageQueue& pages) {
    report::PremierePreviewerOptions options;
    // Clearing comes first; done later it would wipe the names set below.
    options.clear();
    options.REPORTNAME = procedure_;
    options.PDFFILENAME = procedure_ + ".pdf";
    options.EXCELFILENAME = procedure_ + ".xlsx";
    options.WORDFILENAME = procedure_ + ".docx";
    options.REPORT = &layout_;
    if (classlib::findProcedure<report::PremiereSignature>(kPreview))
        classlib::callProcedure<report::PremiereSignature>(kPreview, pages, &layout_, options);
    return true;
}

void PreviewedReportManager::deletePages() {
    if (classlib::findProcedure<report::PremiereDeleteFilesSignature>(kDeletePages))
        classlib::callProcedure<report::PremiereDeleteFilesSignature>(kDeletePages, pages());
}

}  // namespace shared
