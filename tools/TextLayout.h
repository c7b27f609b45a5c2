// The text tool's layout: a multi-line text placed glyph by glyph into a coverage channel,
// across in rows or, for fonts of vertical writing, down in columns from right to left.
#pragma once

#include "raster/ImageRect.h"
#include "raster/TChannel.h"
#include "tools/GlyphSource.h"

#include <cstdint>
#include <string>

namespace pv {

// What the text window hands the layout.
struct TextLayoutInput {
    SPoint start;            // the first glyph's pen position, in layer image coordinates
    int32_t charSpacing = 0; // "字間(&S)", may be negative
    int32_t lineSpacing = 0; // "行間(&L)"
    std::string text;        // UTF-8; CR, CR LF or a lone LF ends a line
};

// Glyphs whose bitmap did not fit their black box: skipped, gathered here so that a caller
// tells of them once, not once per character (a live preview runs on every key).
struct GlyphErrors {
    std::string first; // the first one's text
    int32_t count = 0;
};

struct TextLayoutResult {
    SEdgeRect rect;     // the union of the drawn glyphs, in channel coordinates
    int32_t glyphs = 0; // glyphs drawn; -1 when the font has no line height
    GlyphErrors errors;
};

// Clears the channel, then draws the glyphs into it with the weighted set of 255, each glyph's
// grey as the weight, only inside clip (cut to the channel).
TextLayoutResult LayoutText(const GlyphSource &font, const TextLayoutInput &input, TChannel &channel, SEdgeRect clip);

} // namespace pv
