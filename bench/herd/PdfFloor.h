// The floor of a report's PDF: the same page items painted from memory into
// one PDF in memory with Qt, no page files read. Returns the PDF's size.
#pragma once

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <vector>

#include "platform/report/PageFile.h"
#include "platform/report/output/PageRenderer.h"

namespace herd {

inline qint64 paintPdf(const std::vector<report::Page>& pages, bool landscape = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    if (landscape) writer.setPageOrientation(QPageLayout::Landscape);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) writer.newPage();
        report::renderPage(painter, pages[i], QRectF(0, 0, writer.width(), writer.height()));
    }
    painter.end();
    return bytes.size();
}

}  // namespace herd
