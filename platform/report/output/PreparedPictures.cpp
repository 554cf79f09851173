// Pictures decoded once and kept at 300 dpi (see PreparedPictures.h).
#include "platform/report/output/PreparedPictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cmath>

#include "platform/report/ReportPrinter.h"

namespace report {

namespace {

// Rounds up, with at least one pixel: 2500 thousandths give 750 pixels, and 1 thousandth gives 1
// instead of 0.
int pixels(std::int32_t thousandths) {
    return std::max(1, static_cast<int>(std::ceil(static_cast<double>(thousandths) * kPictureDpi / 1000.0)));
}

}  // namespace

std::string preparePicture(const std::string& bytes, std::int32_t width, std::int32_t height) {
    if (bytes.empty() || width <= 0 || height <= 0) return {};
    // Wraps the caller's bytes without copying them, so they must outlive the reader.
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer in(&data);
    in.open(QIODevice::ReadOnly);
    QImageReader reader(&in);
    const QByteArray format = reader.format();
    const QSize natural = reader.size();
    const QSize room(pixels(width), pixels(height));
    // A picture that already fits is passed through without decoding or loss, and is never
    // enlarged.
    if (natural.isValid() && natural.width() <= room.width() && natural.height() <= room.height() &&
        reader.canRead())
        return bytes;
    // A 4000 x 3000 picture for a control of 2 x 2 inches has room for 600 x 600 pixels and
    // becomes 600 x 450.
    const QSize wanted = natural.isValid() ? natural.scaled(room, Qt::KeepAspectRatio) : QSize();
    // A JPEG decodes straight at the smaller size: the full picture is never in memory.
    if (wanted.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize)) reader.setScaledSize(wanted);
    QImage picture = reader.read();
    if (picture.isNull()) return {};
    // Catches formats that cannot scale while decoding and pictures whose size was unknown before
    // the read.
    if (picture.width() > room.width() || picture.height() > room.height())
        picture = picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray encoded;
    QBuffer out(&encoded);
    out.open(QIODevice::WriteOnly);
    const bool jpeg = format == "jpeg" || format == "jpg";
    // JPEG is saved at quality 90; -1 leaves PNG at Qt's default.
    if (!picture.save(&out, jpeg ? "JPEG" : "PNG", jpeg ? 90 : -1)) return {};
    return std::string(encoded.constData(), static_cast<std::size_t>(encoded.size()));
}

// Registers the function with the report printer.
void usePreparedPictures() {
    setImagePreparer(preparePicture);
}

}  // namespace report
