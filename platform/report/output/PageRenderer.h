// Draws a page file's items with Qt at any scale: on screen at a zoom
// factor, on a printer at its resolution, into a PDF. Text is clipped to its
// control's rectangle, so a substitute font never spills into the next
// column. Fonts the layouts name are mapped to installed metric-compatible
// families (Arial → Liberation Sans, MS Sans Serif → Liberation Sans,
// Segoe UI → DejaVu Sans); fontconfig resolves the rest.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include "platform/report/PageFile.h"

class QPainter;

namespace report {

// The installed family drawn for a family a layout names.
QString substituteFamily(const std::string& family);
// The font in page units (thousandths of an inch).
QFont pageFont(const Font& font);
// Draws the page scaled into target (device coordinates of the painter).
void renderPage(QPainter& painter, const Page& page, const QRectF& target);
// Makes sure a Qt GUI application exists (writers called outside the Qt
// host, as tests and tools do, get an offscreen one).
void ensureGuiApplication();

}  // namespace report
