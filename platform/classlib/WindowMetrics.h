// How large a font draws: the pixel size of a 100 x 100 dialog-unit cell
// (a dialog unit is a quarter of the font's average character width across
// and an eighth of its line height down). The host on screen measures the
// font itself; without one the measure is fixed, so headless runs and tests
// see the same figures on every machine.
#pragma once

#include <functional>

#include "platform/classlib/Window.h"

namespace classlib {

struct CellSize {
    int width = 0;
    int height = 0;
};

// The cell of `font` (a blank name or a size of 0 or less: the platform's
// "MS Sans Serif" 8, which measures 150 x 162 pixels without a host).
CellSize standardCell(const FontSpec& font);

// Installed by a host that can measure fonts; an empty function puts the
// fixed measure back.
void setCellMeasure(std::function<CellSize(const FontSpec&)> measure);

}  // namespace classlib
