// Paper sizes in thousandths of an inch.
#include "platform/report/Geometry.h"

namespace report {

PageSize pageSize(Paper paper, Orientation orientation) noexcept {
    // A4 is 210 x 297 mm; in thousandths of an inch, rounded.
    const PageSize portrait = paper == Paper::Letter ? PageSize{8500, 11000} : PageSize{8268, 11693};
    if (orientation == Orientation::Landscape) return {portrait.height, portrait.width};
    return portrait;
}

}  // namespace report
