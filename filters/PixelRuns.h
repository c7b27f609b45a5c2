// How the per-pixel filters walk their pixels: every row of a rectangle cut at tile borders
// into runs, each run giving the source's pixels beside the layer's pixels they become and the
// selection's weight of each. A row is always walked whole by one thread (the bands of
// ForEachBand), its runs left to right, so a kernel may keep state along a row.
#pragma once

#include "filters/FilterTarget.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace pv::filters {

// The longest run: a colour tile's width (runs are cut at this length too, so buffers of it
// always suffice).
inline constexpr int32_t kRunLength = 32;

struct PixelRun {
    int32_t x, y, count;
    const uint32_t *source; // count pixels of the source
    uint32_t *layer;        // the count layer pixels the results go into
    const uint8_t *weight;  // count selection weights (0: leave the pixel alone)
};

// count pixels (at most kRunLength) of a source row from (x, y), which must lie within one
// tile: the tile's own memory, or buffer filled with the uniform colour of an unallocated tile.
const uint32_t *SourceRow(const CBlockVMTC &source, int32_t x, int32_t y, int32_t count, uint32_t *buffer);

// The part of rect where the source has some alpha (whole tiles); nothing when it has none.
// Filters that leave transparent pixels alone need not visit, nor allocate, the rest.
std::optional<SExtent> VisiblePart(const CBlockVMTC &source, SExtent rect);

// Calls run(const PixelRun &) over rect (which must lie within the image); false when a layer
// tile cannot be allocated. Within a band the runs go tile by tile, left to right, and down
// each tile's rows: a row's runs come left to right, though not right after one another.
template <class Run> bool ForEachRun(const FilterTarget &target, SExtent rect, Run &&run)
{
    const int32_t tileSize = target.layer.TileWidth();
    return ForEachBand(target, rect, [&](int32_t top, int32_t bottom) {
        std::array<uint32_t, kRunLength> uniform;
        std::array<uint8_t, kRunLength> weights;
        weights.fill(255);
        for (int32_t x = rect.x, right = rect.x + rect.width; x < right;) {
            const int32_t count = std::min({tileSize - x % tileSize, right - x, kRunLength});
            const uint32_t *source = SourceRow(target.source, x, top, count, uniform.data());
            // Rows of a tile lie a tile's width apart; a uniform tile's one row serves them all.
            const ptrdiff_t sourceStep = source == uniform.data() ? 0 : tileSize;
            uint32_t *layer = target.layer.PixelAddress(x, top);
            for (int32_t y = top; y < bottom; ++y, source += sourceStep, layer += tileSize) {
                if (target.selection)
                    for (int32_t i = 0; i < count; ++i)
                        weights[size_t(i)] = SelectionWeight(target, x + i, y);
                run(PixelRun{x, y, count, source, layer, weights.data()});
            }
            x += count;
        }
    });
}

} // namespace pv::filters
