/*
 * Builds the PDF completely in memory and touches the target file only at the end. QPdfWriter
 * draws the pages into a byte array, qpdf rewrites that array with encryption if a user password
 * is given, and the result goes to disk in one write. A failure while drawing or encrypting
 * therefore leaves a file already at that path as it was.
 */
#include "platform/report/output/PdfWriter.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <malloc.h>

#include <algorithm>
#include <exception>
#include <mutex>
#include <optional>
#include <random>

#include "platform/report/output/PageRenderer.h"
#include "platform/report/output/PremierePdfOptions.h"
#include "platform/runtime/Text.h"

namespace report {

namespace {

// QPageSize describes the upright sheet and the orientation turns it, so the shorter side goes
// first: a page of 11000 x 8500 becomes 8.5 x 11 inches, landscape. ExactMatch stops Qt from
// replacing the size with a standard one close to it.
QPageLayout layoutOf(const Page& page) {
    const double shortSide = std::min(page.size.width, page.size.height) / 1000.0;
    const double longSide = std::max(page.size.width, page.size.height) / 1000.0;
    const bool landscape = page.size.width > page.size.height;
    return QPageLayout(
        QPageSize(QSizeF(shortSide, longSide), QPageSize::Inch, QString(), QPageSize::ExactMatch),
        landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

// Pages are read one at a time as they are drawn, so a long report never
// holds all its pages in memory at once.
bool paint(QPdfWriter& writer, const PageQueue& queue, WriteResult& result) {
    writer.setResolution(1200);
    writer.setCreator(QString());
    writer.setTitle(QString());
    QPainter painter;
    std::optional<Page> previous;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        std::optional<Page> page = readPageFile(rt::clip(queue[i]));
        if (!page) {
            // The caller tells failures apart by this error code; the other failing returns leave
            // the result alone and are reported as a failure to write.
            result = writeFailure(WriteError::PageUnreadable, result.fileName, rt::clip(queue[i]));
            return false;
        }
        // The layout must be set before the page it applies to is opened: before begin for the
        // first page, before newPage for a later one. It is set again just when the size differs
        // from the previous page's.
        if (!previous) {
            writer.setPageLayout(layoutOf(*page));
            if (!painter.begin(&writer)) return false;
        } else {
            if (page->size != previous->size) writer.setPageLayout(layoutOf(*page));
            if (!writer.newPage()) return false;
        }
        // The writer's width and height follow the current layout, so they are read after the page
        // has been opened.
        renderPage(painter, *page, QRectF(0, 0, writer.width(), writer.height()));
        previous = std::move(page);
    }
    return painter.end();
}

// Drawing a page allocates and frees the same large blocks again and again;
// with the allocator's default trim threshold every page gives memory back to
// the system only to ask for it again, and a 2,000-page report ran at a third
// of the 200-page rate. A higher threshold keeps the freed memory for reuse.
void keepFreedMemoryForReuse() {
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        // Blocks below 32 MiB now come from the heap, where the trim threshold applies; a block
        // mapped on its own goes back to the system as soon as it is freed.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
    });
}

// Each character takes four random bits, so the 32 hex digits carry 128 bits.
std::string randomSecret() {
    std::random_device random;
    static const char hex[] = "0123456789abcdef";
    std::string secret;
    for (int i = 0; i < 32; ++i) secret += hex[random() & 15];
    return secret;
}

// Any qpdf failure leaves here as an exception, which writePdf turns into a write failure.
QByteArray encrypt(const QByteArray& pdf, const PdfOptions& options) {
    QPDF document;
    // qpdf reads from this buffer without copying it, so pdf must stay alive and unchanged until
    // the writer is done.
    document.processMemoryFile("report", pdf.constData(), static_cast<size_t>(pdf.size()));
    QPDFWriter writer(document);
    writer.setOutputMemory();
    const std::int32_t bits = GETPERMISSIONS(PdfEngineKeyword, options.permissions);
    // Bit 4 is print, 8 change, 16 copy and 32 annotate. Option flags 10 (print and copy) arrive
    // as 4 + 16 = 20, which allows printing and text extraction but no changes or annotations.
    const bool change = bits & 8, copy = bits & 16, annotate = bits & 32;
    // Accessibility access stays on whatever the flags say. Change covers both assembling pages
    // and other modifications, annotate also covers filling in forms, and the last argument
    // encrypts the metadata too.
    writer.setR6EncryptionParameters(options.userPassword.c_str(), randomSecret().c_str(), true, copy, change,
                                     annotate, annotate, change, (bits & 4) ? qpdf_r3p_full : qpdf_r3p_none,
                                     true);
    writer.write();
    const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(out->getBuffer()),
                      static_cast<qsizetype>(out->getSize()));
}

}  // namespace

WriteResult writePdf(const PageQueue& queue, const std::string& fileName, const PdfOptions& options) {
    WriteResult result;
    result.fileName = fileName;
    if (queue.empty()) return writeFailure(WriteError::NoPages, fileName);
    ensureGuiApplication();
    keepFreedMemoryForReuse();

    QByteArray bytes;
    {
        // The inner scope closes the writer and its buffer before the bytes are used.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        if (!paint(writer, queue, result))
            return result.error == WriteError::PageUnreadable
                       ? result
                       : writeFailure(WriteError::CannotWrite, fileName, "drawing the pages failed");
    }
    if (!options.userPassword.empty()) {
        try {
            bytes = encrypt(bytes, options);
        } catch (const std::exception& error) {
            return writeFailure(WriteError::CannotWrite, fileName, error.what());
        }
    }
    return writeFileBytes(fileName, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace report
