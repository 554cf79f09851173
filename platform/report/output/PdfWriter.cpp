#include "platform/report/output/PdfWriter.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <exception>
#include <random>

#include "platform/report/output/PageRenderer.h"
#include "platform/report/output/PremierePdfOptions.h"

namespace report {

namespace {

QPageLayout layoutOf(const Page& page) {
    const double shortSide = std::min(page.size.width, page.size.height) / 1000.0;
    const double longSide = std::max(page.size.width, page.size.height) / 1000.0;
    const bool landscape = page.size.width > page.size.height;
    return QPageLayout(
        QPageSize(QSizeF(shortSide, longSide), QPageSize::Inch, QString(), QPageSize::ExactMatch),
        landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

bool paint(QPdfWriter& writer, const std::vector<Page>& pages) {
    writer.setResolution(1200);
    writer.setCreator(QString());
    writer.setTitle(QString());
    writer.setPageLayout(layoutOf(pages.front()));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            if (pages[i].size != pages[i - 1].size) writer.setPageLayout(layoutOf(pages[i]));
            if (!writer.newPage()) return false;
        }
        renderPage(painter, pages[i], QRectF(0, 0, writer.width(), writer.height()));
    }
    return painter.end();
}

std::string randomSecret() {
    std::random_device random;
    static const char hex[] = "0123456789abcdef";
    std::string secret;
    for (int i = 0; i < 32; ++i) secret += hex[random() & 15];
    return secret;
}

QByteArray encrypt(const QByteArray& pdf, const PdfOptions& options) {
    QPDF document;
    document.processMemoryFile("report", pdf.constData(), static_cast<size_t>(pdf.size()));
    QPDFWriter writer(document);
    writer.setOutputMemory();
    const std::int32_t bits = GETPERMISSIONS(PdfEngineKeyword, options.permissions);
    const bool change = bits & 8, copy = bits & 16, annotate = bits & 32;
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
    std::vector<Page> pages;
    if (!loadPages(queue, pages, result)) return result;
    ensureGuiApplication();

    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        if (!paint(writer, pages))
            return writeFailure(WriteError::CannotWrite, fileName, "drawing the pages failed");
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
