// Checks on the pictures the on-screen tests save of their windows.
#pragma once

#include <QImage>
#include <set>

namespace testsupport {

// Not blank: many colours, and at least `darkPixels` dark ones (of every
// second row and column) where text is drawn.
inline bool looksDrawn(const QImage& image, int darkPixels = 200) {
    std::set<QRgb> colours;
    int dark = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb pixel = image.pixel(x, y);
            colours.insert(pixel);
            if (qGray(pixel) < 80) ++dark;
        }
    return colours.size() >= 16 && dark >= darkPixels;
}

}  // namespace testsupport
