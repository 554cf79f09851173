/*
 * Runs one complete print job per copy: a fresh QPrinter is set up, a painter opened on it, and
 * the queued page files are read and drawn in turn. A job counts once its painter has both begun
 * and ended successfully.
 */
#include "platform/report/output/PagePrinter.h"

#include <QPainter>
#include <QPrinter>

#include "platform/report/output/PageRenderer.h"
#include "platform/runtime/Text.h"

namespace report {

int printPages(const PageQueue& pages, const PrintJob& job) {
    if (pages.empty()) return 0;
    ensureGuiApplication();
    const int copies = job.copies < 1 || job.copies > 1000 ? 1 : job.copies;
    int jobs = 0;
    for (int copy = 0; copy < copies; ++copy) {
        QPrinter printer(QPrinter::HighResolution);
        if (!job.printerName.empty()) printer.setPrinterName(QString::fromStdString(job.printerName));
        if (!job.outputFile.empty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(job.outputFile));
        }
        printer.setDocName(QString::fromStdString(job.title));
        // Puts the origin at the paper's corner instead of the printable area's, to match the full
        // page rectangle used as the drawing target below.
        printer.setFullPage(true);
        printer.setPageOrientation(job.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
        QPainter painter;
        if (!painter.begin(&printer)) continue;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            // Beginning the painter has already opened the first page. The break comes before the
            // read, so an unreadable page still takes up its sheet.
            if (i > 0) printer.newPage();
            if (auto page = readPageFile(rt::clip(pages[i])))
                renderPage(painter, *page, printer.pageLayout().fullRectPixels(printer.resolution()));
        }
        if (painter.end()) ++jobs;
    }
    return jobs;
}

}  // namespace report
