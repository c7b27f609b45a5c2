// Colour-range coverage: how strongly a list of picked colours selects a pixel, and the same
// over a plain or tiled colour image into an 8-bit channel, limited by the selection.
#pragma once

#include "raster/CBlockVMTC.h"
#include "raster/TChannel.h"
#include "raster/TMTC.h"
#include "selection/CMaskData.h"
#include "selection/ColorRangeRecord.h"

#include <span>

namespace pv {

// What one entry gives a pixel of colour c (alpha ignored) before any alpha growth: 255
// within squared distance 2·range² of the entry's colour, fading to 0 at 1.5 times that.
uint8_t ColorRangeWeight(const SColorRangeEntry &entry, uint32_t pixel);

// The entries applied in order to a pixel, starting from coverage: add entries raise it,
// subtract entries lower it. Pixels with alpha 0 or 1 keep their coverage.
uint8_t ApplyColorRange(std::span<const SColorRangeEntry> entries, uint32_t pixel, uint8_t coverage);

// Where a pass reads its source and what limits it.
struct SColorRangeArea {
    SExtent rect;                         // the source part read; its corner is coverage (0, 0)
    SPoint origin;                        // the paper position of source pixel (0, 0)
    const CMaskData *selection = nullptr; // where it is present, unselected pixels are left alone
};

// The source part the dialog reads: the whole source without a selection, else the part under
// the selection's content; empty when they do not meet.
SExtent ColorRangeSourceRect(int32_t width, int32_t height, SPoint origin, const CMaskData *selection);

// The entries applied to every pixel of area.rect into the coverage channel, which keeps what
// it holds where nothing applies (clear it first for a fresh result; keep it to apply only
// entries added since). False when the rectangle is not inside the source, the channel is
// smaller than the rectangle or memory runs out.
bool ApplyColorRange(const TMTC &source, const SColorRangeArea &area, std::span<const SColorRangeEntry> entries,
                     TChannel &coverage);
bool ApplyColorRange(const CBlockVMTC &source, const SColorRangeArea &area,
                     std::span<const SColorRangeEntry> entries, TChannel &coverage);

// Some pixel's coverage is above 1: the result is worth a selection.
bool HasColorRangeCoverage(const TChannel &coverage);

} // namespace pv
