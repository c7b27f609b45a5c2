// What a filter works on and the rules every kernel follows: it reads a copy of the layer's
// image (so no result feeds back into the same pass) and writes the layer's image, only within
// the region (the layer, or the part of it the selection's tiles cover), each pixel weighted by
// the selection and written with the layer's write mode. Work is cut into bands of whole tile
// rows, so the threads never share a tile and the bytes do not depend on their number.
#pragma once

#include "platform/Workers.h"
#include "raster/CBlockVMTC.h"
#include "raster/PixelMath.h"
#include "selection/CMaskData.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace pv::filters {

struct FilterTarget {
    const CBlockVMTC &source; // the layer's image before the filter
    CBlockVMTC &layer;        // where the results go
    // The selection, only when it has content.
    const CMaskData *selection = nullptr;
    // A layer pixel is the paper pixel plus these.
    int32_t offsetX = 0, offsetY = 0;
    // The layer keeps its alpha (protect transparency).
    bool protectAlpha = false;
    const Workers &workers;
};

// The layer-image rectangle a filter works in: the whole image, or the selection's tiles moved
// into layer coordinates and cut to the image; nothing when the selection misses the layer.
std::optional<SExtent> FilterRegion(const FilterTarget &target);

// How much of a filter's result a layer pixel takes: the selection's value at its paper
// position, 255 without a selection.
inline uint8_t SelectionWeight(const FilterTarget &target, int32_t x, int32_t y)
{
    return target.selection ? target.selection->ValueAt(x - target.offsetX, y - target.offsetY) : 255;
}

// A result r into the pixel with weight w: the colour mixed exactly and the alpha kept when the
// alpha is protected (or the kernel keeps it always); otherwise the alpha is mixed first and the
// colour follows when the new alpha is not 0.
inline void WriteResult(uint32_t &pixel, uint32_t result, uint32_t weight, bool keepAlpha)
{
    if (weight == 0)
        return;
    if (!keepAlpha) {
        const uint32_t alpha = ExactMix(result >> 24, pixel >> 24, weight);
        if (alpha == 0) {
            pixel &= 0x00FFFFFF;
            return;
        }
        pixel = (pixel & 0x00FFFFFF) | alpha << 24;
    }
    pixel = ExactMixColour(result, pixel, weight);
}

// WriteResult, with the full weight's case written out: the exact mix of weight 255 is the
// result itself (c x 8388735 >> 23 is c for every byte), and most pixels of a filter without a
// selection take it.
inline void PutResult(uint32_t &pixel, uint32_t result, uint32_t weight, bool keepAlpha)
{
    if (weight != 255)
        WriteResult(pixel, result, weight, keepAlpha);
    else if (keepAlpha)
        pixel = (pixel & 0xFF000000) | (result & 0x00FFFFFF);
    else
        pixel = (result >> 24) != 0 ? result : pixel & 0x00FFFFFF;
}

// Calls band(top, bottom) for rows [top, bottom) of the rectangle in bands of whole tile rows,
// spread over the target's workers, after allocating the layer's tiles the rectangle covers
// (which the bands then only write). False when a tile cannot be allocated.
bool ForEachBand(const FilterTarget &target, SExtent rect, const std::function<void(int32_t top, int32_t bottom)> &band);

// Sums for the alpha-weighted average of the blurs: each colour weighted by its alpha, the
// alpha by the number of samples.
struct AlphaAverage {
    uint64_t red = 0, green = 0, blue = 0, alpha = 0;
    uint32_t count = 0;
    void Add(uint32_t pixel)
    {
        const uint32_t a = pixel >> 24;
        red += uint64_t((pixel >> 16) & 0xFF) * a;
        green += uint64_t((pixel >> 8) & 0xFF) * a;
        blue += uint64_t(pixel & 0xFF) * a;
        alpha += a;
        ++count;
    }
    // The average; nothing when every sample was transparent (the pixel is then left alone).
    std::optional<uint32_t> Result() const
    {
        if (alpha == 0 || count == 0)
            return std::nullopt;
        return uint32_t(alpha / count) << 24 | uint32_t(red / alpha) << 16 | uint32_t(green / alpha) << 8 |
               uint32_t(blue / alpha);
    }
};

} // namespace pv::filters
