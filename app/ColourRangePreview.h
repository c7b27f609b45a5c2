// The colour-range dialog's two boxes without their window: the part of the source the dialog
// reads (the active layer, or the visible layers made opaque; only under the selection's content
// when there is a selection), sampled to fit a square box; the coverage the picked colours give
// those samples; and the pictures the boxes show. The samples stand for the whole source: the
// coverage here is a preview of the one OK computes at full size.
#pragma once

#include "selection/ColorRangeRecord.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pv {

class TPaper;

// How the second box shows the coverage: as grey, or the source's colours laid over white or
// black as strongly as they are selected.
enum class ColourRangeDisplay { Greyscale = 0, OverWhite = 1, OverBlack = 2 };

class ColourRangePreview {
public:
    // One sample per box pixel, the nearest source pixel; no samples when the selection does not
    // meet the source or memory runs short.
    ColourRangePreview(const TPaper &paper, ColorRangeTarget target, int32_t boxSide);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // The source pixel a box point shows; nothing outside the samples.
    std::optional<uint32_t> PixelAt(int32_t x, int32_t y) const;

    // The coverage of every entry in order, from nothing.
    void Recompute(std::span<const SColorRangeEntry> entries);
    // The coverage with one more entry applied over what it holds (an entry just appended).
    void Apply(const SColorRangeEntry &entry);

    // The boxes' pictures, Width() x Height() opaque pixels, top row first: the source over a
    // checkerboard of 32-pixel squares, and the coverage as the display shows it.
    std::vector<uint32_t> SourcePicture() const;
    std::vector<uint32_t> CoveragePicture(ColourRangeDisplay display) const;

private:
    int32_t width_ = 0, height_ = 0;
    std::vector<uint32_t> pixels_;
    // Samples that a selection leaves unselected keep coverage 0 whatever the colours.
    std::vector<bool> open_;
    std::vector<uint8_t> coverage_;
};

} // namespace pv
