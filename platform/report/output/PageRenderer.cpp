/*
 * Turns a page's list of items into painter calls. Coordinates, pen widths and font sizes all stay
 * in thousandths of an inch, and a single transform set at the start of renderPage maps them to
 * the device, so the same drawing code serves any resolution. Fonts pass through the substitution
 * table before they reach Qt. A Qt GUI application has to exist before text is drawn, which
 * ensureGuiApplication provides.
 */
#include "platform/report/output/PageRenderer.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace report {

namespace {

// Red sits in bits 16 to 23, green in 8 to 15 and blue in the lowest eight: 0xFF8000 gives 255,
// 128, 0. Higher bits are ignored.
QColor rgb(std::uint32_t color) {
    return QColor(static_cast<int>((color >> 16) & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>(color & 0xFF));
}

struct Substitute {
    const char* named;
    const char* drawn;
};
// Keys must be lower case, because the lookup lowers the layout's name before comparing.
constexpr Substitute Substitutes[] = {
    {"arial", "Liberation Sans"},           {"ms sans serif", "Liberation Sans"},
    {"microsoft sans serif", "Liberation Sans"}, {"tahoma", "DejaVu Sans"},
    {"segoe ui", "DejaVu Sans"},            {"times new roman", "Liberation Serif"},
    {"courier new", "Liberation Mono"},     {"courier", "Liberation Mono"},
};

}  // namespace

// Trims the name and compares it without regard to case, so " Arial" finds "arial". A name not in
// the table comes back trimmed but in its own spelling, and a blank one becomes Liberation Sans.
QString substituteFamily(const std::string& family) {
    const QString named = QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size())).trimmed();
    const QString key = named.toLower();
    for (const Substitute& s : Substitutes)
        if (key == QLatin1String(s.named)) return QString::fromLatin1(s.drawn);
    return named.isEmpty() ? QStringLiteral("Liberation Sans") : named;
}

// The pixel size is really a size in page units, since the painter's scale applies to it later: 8
// points become 8 * 1000 / 72 = 111 units. A size of zero or less is taken as 8 points. Hinting is
// off because fitting glyphs to a pixel grid would shift their widths from one scale to another.
QFont pageFont(const Font& font) {
    QFont qfont(substituteFamily(font.name));
    // One point is 1000/72 thousandths of an inch.
    qfont.setPixelSize(std::max(1, static_cast<int>(std::lround((font.size > 0 ? font.size : 8) * 1000.0 / 72.0))));
    qfont.setBold(font.style & FontBold);
    qfont.setItalic(font.style & FontItalic);
    qfont.setUnderline(font.style & FontUnderline);
    qfont.setStrikeOut(font.style & FontStrikeOut);
    qfont.setHintingPreference(QFont::PreferNoHinting);
    return qfont;
}

void renderPage(QPainter& painter, const Page& page, const QRectF& target) {
    if (page.size.width <= 0 || page.size.height <= 0) return;
    painter.save();
    painter.translate(target.topLeft());
    // A page 8500 units wide drawn on 10200 device pixels gets a factor of 1.2. The size check
    // above keeps these divisions from dividing by zero.
    painter.scale(target.width() / page.size.width, target.height() / page.size.height);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PageItem& item : page.items) {
        const QRectF rect(item.rect.x, item.rect.y, item.rect.width, item.rect.height);
        switch (item.kind) {
            case ItemKind::Text: {
                painter.setFont(pageFont(item.font));
                painter.setPen(rgb(item.font.color));
                int flags = Qt::TextSingleLine | Qt::AlignTop;
                flags |= item.align == Align::Right ? Qt::AlignRight : item.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
                QRectF box = rect;
                // An item without a usable width or height would be clipped away entirely, so it
                // gets a box of at least one unit and may draw beyond it.
                if (box.width() <= 0 || box.height() <= 0) {
                    flags |= Qt::TextDontClip;
                    box.setSize({std::max<qreal>(box.width(), 1), std::max<qreal>(box.height(), 1)});
                }
                painter.drawText(box, flags, QString::fromUtf8(item.text.data(), static_cast<qsizetype>(item.text.size())));
                break;
            }
            case ItemKind::Line:
                // A pen of width 0 is cosmetic in Qt, one device pixel at any scale; the minimum
                // of 1 keeps lines in page units.
                painter.setPen(QPen(rgb(item.color), std::max(1, item.penWidth)));
                painter.drawLine(QPointF(rect.left(), rect.top()), QPointF(rect.right(), rect.bottom()));
                break;
            case ItemKind::Box:
                painter.setPen(QPen(rgb(item.color), std::max(1, item.penWidth)));
                painter.setBrush(item.filled ? QBrush(rgb(item.fillColor)) : QBrush(Qt::NoBrush));
                painter.drawRect(rect);
                painter.setBrush(Qt::NoBrush);
                break;
            case ItemKind::Image: {
                QImage image;
                // Image items carry the encoded picture in their text field. Data that does not
                // decode, or an empty rectangle, skips just this item.
                if (!image.loadFromData(reinterpret_cast<const uchar*>(item.text.data()),
                                        static_cast<int>(item.text.size())) ||
                    rect.isEmpty())
                    break;
                // Fitted into the control, keeping the picture's proportions.
                QSizeF size = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
                // Centred in the control: a 400 x 300 picture in a 1000 x 1000 rectangle is drawn
                // 1000 x 750, with 125 units free above and below.
                painter.drawImage(QRectF(rect.center() - QPointF(size.width() / 2, size.height() / 2), size), image);
                break;
            }
        }
    }
    painter.restore();
}

// An application that already exists is left as it is. The platform variable has to be set before
// construction, when Qt picks its platform plugin, and a value already in the environment wins.
void ensureGuiApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QGuiApplication keeps references to argc and argv, so these must live as long as the
    // application does.
    static int argc = 1;
    static char name[] = "kovantra";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QGuiApplication> application = std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace report
