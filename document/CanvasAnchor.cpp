// The anchor table of a canvas-size change.
#include "document/CanvasAnchor.h"

#include <algorithm>
#include <limits>

namespace pv {
namespace {

// Place 0 is the start of the axis, 1 the middle, 2 the end, for a size change of change.
int32_t PlaceOnAxis(int place, int64_t change)
{
    const int64_t offset = place == 0 ? 0 : place == 1 ? change / 2 : change;
    return int32_t(std::clamp<int64_t>(offset, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

SPoint AnchorOffset(int anchor, int32_t oldWidth, int32_t oldHeight, int32_t newWidth, int32_t newHeight)
{
    if (anchor < 0 || anchor > 8)
        return {};
    // The sizes come from recorded commands and may hold any int32 value, negative ones too;
    // their difference can then need 33 bits, so it is taken in 64 (halving it stays exact)
    // and only the final offset is clamped into a point.
    const int64_t dx = int64_t(newWidth) - oldWidth, dy = int64_t(newHeight) - oldHeight;
    return {PlaceOnAxis(anchor / 3, dx), PlaceOnAxis(anchor % 3, dy)};
}

} // namespace pv
