// The pixel height of the text tool's font.
#include "tools/TextFont.h"

#include <algorithm>

namespace pv {

namespace {

constexpr int32_t kDotsPerInch = 96, kPointsPerInch = 72;

} // namespace

int32_t TextPixelHeight(int32_t point)
{
    // Rounded as the system's own conversion rounds.
    return int32_t((int64_t(std::max(point, 0)) * kDotsPerInch + kPointsPerInch / 2) / kPointsPerInch);
}

} // namespace pv
