// PercentTables: the conversions between a byte value and the percentage a window shows
// for it, so that a percentage typed back gives the byte the window showed.
#pragma once

#include <cstdint>

namespace pv {

// b × 100 / 255, truncated.
int ByteToPercent(uint8_t value);
// The largest byte that shows as the percentage; 100 gives 255. Percentages are clamped to
// 0..100.
uint8_t PercentToByte(int percent);

} // namespace pv
