// The coverage bitmap of one glyph: the rasteriser's 65 grey levels turned into coverage
// 0..255, its padded rows checked against the black box, and bold glyphs widened by a column.
#pragma once

#include "tools/GlyphSource.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pv {

// Grey level v (0..64) to coverage v·255 >> 6.
inline constexpr std::array<uint8_t, 65> kGlyphGrey = [] {
    std::array<uint8_t, 65> table{};
    for (uint32_t v = 0; v < table.size(); ++v)
        table[v] = uint8_t(v * 255 >> 6);
    return table;
}();

// Rows of `width` bytes, top row first; no rows for a glyph without ink (a space).
struct GlyphBitmap {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> coverage;
    bool widened = false; // bold: one column wider, and the glyph advances one pixel further
};

inline constexpr const char *kGlyphSizeError = "ERROR!   X: %d, Y: %d, len: %d";

// Nothing, with the error text, when the levels do not fill whole padded rows; as many rows are
// drawn as they fill, whatever the box's height. A level above 64 counts as 64.
std::optional<GlyphBitmap> MakeGlyphBitmap(const GlyphImage &glyph, bool bold, std::string &error);

} // namespace pv
