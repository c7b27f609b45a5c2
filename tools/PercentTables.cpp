// PercentTables: the percent-to-byte table, built once at compile time.
#include "tools/PercentTables.h"

#include <algorithm>
#include <array>

namespace pv {

namespace {
constexpr std::array<uint8_t, 101> MakePercentToByte()
{
    std::array<uint8_t, 101> table{};
    // Ascending bytes leave each percentage with the largest byte that shows as it.
    for (int b = 0; b < 256; ++b)
        table[b * 100 / 255] = static_cast<uint8_t>(b);
    return table;
}
constexpr std::array<uint8_t, 101> kPercentToByte = MakePercentToByte();
} // namespace

int ByteToPercent(uint8_t value)
{
    return value * 100 / 255;
}

uint8_t PercentToByte(int percent)
{
    return kPercentToByte[std::clamp(percent, 0, 100)];
}

} // namespace pv
