// The font cell: the host's measure when one is installed, else a fixed one
// that grows with the size (6 x 13 pixel character cells at size 8).
#include "platform/classlib/WindowMetrics.h"

#include <algorithm>
#include <utility>

namespace classlib {

namespace {

std::function<CellSize(const FontSpec&)>& measure() {
    static std::function<CellSize(const FontSpec&)> installed;
    return installed;
}

CellSize fixedCell(const FontSpec& font) {
    const int size = font.size > 0 ? font.size : 8;
    const int charWidth = std::max(1, size * 3 / 4);
    const int lineHeight = std::max(1, size * 13 / 8);
    return {100 * charWidth / 4, 100 * lineHeight / 8};
}

}  // namespace

CellSize standardCell(const FontSpec& font) {
    if (measure()) {
        const CellSize cell = measure()(font);
        if (cell.width > 0 && cell.height > 0) return cell;
    }
    return fixedCell(font);
}

void setCellMeasure(std::function<CellSize(const FontSpec&)> measureFont) {
    measure() = std::move(measureFont);
}

}  // namespace classlib
