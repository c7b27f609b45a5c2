// The colour-range dialog's samples, their coverage and the boxes' pictures.
#include "app/ColourRangePreview.h"

#include "document/TPaper.h"
#include "raster/PixelMath.h"
#include "selection/ColorRangeCoverage.h"

#include <algorithm>

namespace pv {
namespace {

// Builds the colour-range preview once from the paper and then recolours it. The constructor picks
// the source: the active layer in its own coordinates, or the visible layers composed with their
// alpha forced opaque. It cuts that source to the rectangle ColorRangeSourceRect gives and samples
// it nearest-pixel into width_ × height_ pixels_, with an open_ flag per sample taken from the
// selection mask. Recompute or Apply then fill coverage_ from those samples, and SourcePicture and
// CoveragePicture turn pixels_ and coverage_ into the boxes' pictures. All three vectors share one
// row-major index.
constexpr int32_t kSquare = 32;
constexpr uint32_t kLightSquare = 0xFFFFFFFF, kDarkSquare = 0xFFD0D0D0;
constexpr uint32_t kOpaque = 0xFF000000;

} // namespace

ColourRangePreview::ColourRangePreview(const TPaper &paper, ColorRangeTarget target, int32_t boxSide)
{
    const CLayerData *layer = paper.ActiveLayer();
    // Returning here leaves width_ and height_ at 0 and every vector empty. Every later method
    // then does nothing, and PixelAt gives nothing.
    if (!layer || !layer->Image() || boxSide < 1)
        return;
    const bool displayed = target == ColorRangeTarget::DisplayedImage;
    TMTC composite;
    // The composite is filled only for the displayed image; if composing fails there are no
    // samples.
    if (displayed && !paper.ComposeVisible(composite))
        return;
    const CMaskData *mask = paper.CurrentMask();
    // A mask that is not present counts as no selection, so every sample stays open.
    const CMaskData *selection = mask && mask->IsPresent() ? mask : nullptr;
    // origin is added to a source coordinate to look the mask up. The displayed image uses the
    // paper's own coordinates, so its origin is zero.
    const SPoint origin = displayed ? SPoint{0, 0} : SPoint{-layer->offsetX, -layer->offsetY};
    const int32_t width = displayed ? paper.Width() : layer->Image()->Width();
    const int32_t height = displayed ? paper.Height() : layer->Image()->Height();
    const SExtent part = ColorRangeSourceRect(width, height, origin, selection);
    if (part.width <= 0 || part.height <= 0)
        return;
    // The longer side fills the box; a small part is enlarged to it.
    const int32_t longer = std::max(part.width, part.height);
    // For example, a 300×150 part in a 200 box gives 200×100, and a 50×20 part is enlarged to
    // 200×80. The max with 1 keeps a thin part such as 1000×1 from getting a zero side, and the
    // int64 product cannot overflow.
    width_ = std::max<int32_t>(1, int32_t(int64_t(part.width) * boxSide / longer));
    height_ = std::max<int32_t>(1, int32_t(int64_t(part.height) * boxSide / longer));
    const auto sourceAt = [&](int32_t x, int32_t y) {
        return displayed ? kOpaque | composite.At(x, y) : layer->Image()->Pixel(x, y);
    };
    const size_t count = size_t(width_) * size_t(height_);
    pixels_.reserve(count);
    open_.reserve(count);
    for (int32_t j = 0; j < height_; ++j) {
        // Since j < height_, the row stays below part.height: part height 150 with height_ 100
        // maps j = 99 to row 148.
        const int32_t y = part.y + int32_t(int64_t(j) * part.height / height_);
        for (int32_t i = 0; i < width_; ++i) {
            const int32_t x = part.x + int32_t(int64_t(i) * part.width / width_);
            pixels_.push_back(sourceAt(x, y));
            // Only a nonzero mask value at the shifted position counts as open.
            open_.push_back(!selection || selection->ValueAt(origin.x + x, origin.y + y) != 0);
        }
    }
    // Coverage stays 0 until Recompute or Apply runs.
    coverage_.assign(count, 0);
}

std::optional<uint32_t> ColourRangePreview::PixelAt(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return std::nullopt;
    return pixels_[size_t(y) * size_t(width_) + size_t(x)];
}

void ColourRangePreview::Recompute(std::span<const SColorRangeEntry> entries)
{
    // Each sample starts again from 0 with every entry applied; closed samples are forced to 0.
    for (size_t i = 0; i < coverage_.size(); ++i)
        coverage_[i] = open_[i] ? ApplyColorRange(entries, pixels_[i], 0) : 0;
}

void ColourRangePreview::Apply(const SColorRangeEntry &entry)
{
    // Each open sample's current coverage is the starting value for the one-entry span; closed
    // samples are left at 0.
    for (size_t i = 0; i < coverage_.size(); ++i)
        if (open_[i])
            coverage_[i] = ApplyColorRange({&entry, 1}, pixels_[i], coverage_[i]);
}

std::vector<uint32_t> ColourRangePreview::SourcePicture() const
{
    std::vector<uint32_t> picture(pixels_.size());
    for (int32_t y = 0; y < height_; ++y)
        for (int32_t x = 0; x < width_; ++x) {
            const size_t at = size_t(y) * size_t(width_) + size_t(x);
            // The squares alternate every 32 pixels: x = 40, y = 10 gives 1 + 0, which is odd, so
            // dark.
            const uint32_t ground = ((x / kSquare + y / kSquare) % 2) != 0 ? kDarkSquare : kLightSquare;
            // The sample's own alpha is passed as the mix amount against the checkerboard ground.
            picture[at] = ExactMixColour(pixels_[at], ground, AlphaOf(pixels_[at]));
        }
    return picture;
}

std::vector<uint32_t> ColourRangePreview::CoveragePicture(ColourRangeDisplay display) const
{
    std::vector<uint32_t> picture(pixels_.size());
    for (size_t i = 0; i < picture.size(); ++i) {
        const uint32_t c = coverage_[i];
        switch (display) {
        // Multiplying by 0x010101 copies the coverage byte into all three colour bytes: c = 0x80
        // gives 0xFF808080.
        case ColourRangeDisplay::Greyscale: picture[i] = kOpaque | c * 0x010101; break;
        // Coverage is the mix amount between the sample and opaque white.
        case ColourRangeDisplay::OverWhite: picture[i] = ExactMixColour(pixels_[i], 0xFFFFFFFF, c); break;
        // kOpaque alone is opaque black, mixed the same way.
        case ColourRangeDisplay::OverBlack: picture[i] = ExactMixColour(pixels_[i], kOpaque, c); break;
        }
    }
    return picture;
}

} // namespace pv
