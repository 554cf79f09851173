// Pictures as pages keep them: scaled down to their control at 300 dpi once,
// left alone when they already fit, and blank when they cannot be decoded
// within the decoder's limits (an oversized PNG, bytes that are no picture).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <string>

#include "platform/report/output/PageRenderer.h"
#include "platform/report/output/PreparedPictures.h"
#include "tests/support/OversizedPng.h"

namespace {

std::string encoded(int width, int height, const char* format) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    picture.save(&out, format);
    return bytes.toStdString();
}

QSize decodedSize(const std::string& bytes) {
    QImage picture;
    picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
    return picture.size();
}

TEST(PreparedPictures, KeptAtTheControlsSizeAt300DpiOrBlankWhenTheyCannotBeDecoded) {
    report::ensureGuiApplication();
    const std::string camera = encoded(4000, 3000, "JPEG");
    const std::string portrait = encoded(1000, 3000, "PNG");
    const std::string small = encoded(100, 80, "PNG");
    // A control of 2 x 1.5 inches holds 600 x 450 pixels at 300 dpi.
    const std::string photo = report::preparePicture(camera, 2000, 1500);
    EXPECT_EQ(decodedSize(photo), QSize(600, 450));
    EXPECT_LT(photo.size() * 10, camera.size());
    EXPECT_EQ(decodedSize(report::preparePicture(portrait, 2000, 1500)), QSize(150, 450));  // proportions kept
    EXPECT_EQ(report::preparePicture(small, 2000, 1500), small);  // fits: the file's own bytes
    for (const std::string& hostile : {testsupport::oversizedPng(), std::string("\xFF\xD8\xFF"), std::string("no picture")})
        EXPECT_EQ(report::preparePicture(hostile, 2000, 1500), "");
}

}  // namespace
