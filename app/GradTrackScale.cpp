// The gradation track's scale.
#include "app/GradTrackScale.h"

#include <algorithm>

namespace pv {

// Converts between track pixels and 16.16 ramp positions over a span of width × zoom pixels
// shifted by left and scroll. With width 200, zoom 2 and scroll 100, column left + 100 maps to 200
// × 0x10000 / 400 = 0x8000, and XOf(0x8000) gives left + 100 again.
int32_t GradTrackScale::PositionAt(int32_t x) const
{
    const int64_t span = int64_t(std::max(width, 1)) * zoom;
    const int64_t along = int64_t(x) - left + scroll;
    return int32_t(std::clamp<int64_t>(along * kOne / span, 0, kOne));
}

int32_t GradTrackScale::XOf(int32_t position) const
{
    const int64_t span = int64_t(std::max(width, 1)) * zoom;
    return int32_t(left - scroll + (int64_t(position) * span + kOne / 2) / kOne);
}

std::string PositionPercent(int32_t position)
{
    const int64_t tenths = (int64_t(position) * 1000 + GradTrackScale::kOne / 2) / GradTrackScale::kOne;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

} // namespace pv
