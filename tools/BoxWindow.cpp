// Box-window sums over a layer's stored pixels.
#include "tools/BoxWindow.h"

#include "raster/TVMTC.h"

#include <algorithm>

namespace pv {

// The region is the rectangle grown by half on every side, so every pixel of the rectangle has a
// full window inside it; for example rect.x 10, width 5, half 2 gives left_ 8 and width_ 9.
// Setting row_ to -1 makes the first Row after a load rebuild the column sums rather than slide
// sums left from an earlier load.
void BoxWindow::Load(const CBlockVMTC &source, SExtent rect, int32_t half, bool premultiply)
{
    half_ = half;
    left_ = rect.x - half;
    top_ = rect.y - half;
    width_ = rect.width + 2 * half;
    height_ = rect.height + 2 * half;
    row_ = -1;
    pixels_.resize(size_t(width_) * size_t(height_));
    columns_.resize(size_t(width_) * 4);
    ReadRegion(source, premultiply);
}

// The part inside the layer tile by tile, packed, then the edge pixels repeated outward.
void BoxWindow::ReadRegion(const CBlockVMTC &source, bool premultiply)
{
    uint32_t *region = pixels_.data();
    const auto row = [&](int32_t y) { return region + size_t(y - top_) * size_t(width_); };
    const int32_t x0 = std::max(left_, 0), x1 = std::min(left_ + width_, source.Width());
    const int32_t y0 = std::max(top_, 0), y1 = std::min(top_ + height_, source.Height());
    uint32_t alphas = 0;
    source.ForEachPiece({x0, y0, x1 - x0, y1 - y0}, [&](int32_t tile, SExtent piece, int32_t lx, int32_t ly) {
        uint32_t *to = row(piece.y) + (piece.x - left_);
        // A tile with no stored pixels holds one value, so it is packed once and that packed value
        // fills the whole piece.
        if (!source.IsAllocated(tile)) {
            const uint32_t value = source.Uniform(tile);
            uint32_t packed;
            alphas |= PackWindowPixels(&value, 1, &packed, premultiply);
            for (int32_t y = 0; y < piece.height; ++y, to += width_)
                std::fill_n(to, piece.width, packed);
            return;
        }
        TVMTC view;
        source.ShowTile(view, tile);
        for (int32_t y = 0; y < piece.height; ++y, to += width_)
            alphas |= PackWindowPixels(view.RowPixels(ly + y) + lx, piece.width, to, premultiply);
    });
    // Only pixels inside the layer feed this; the edge copies below repeat those same pixels, so
    // they cannot add alpha.
    anyAlpha_ = alphas != 0;
    // The margins left and right of each inside row are filled first, so that the row copies above
    // and below carry filled margins and the corners take the corner pixel.
    for (int32_t y = y0; y < y1; ++y) {
        uint32_t *r = row(y);
        std::fill(r, r + (x0 - left_), r[x0 - left_]);
        std::fill(r + (x1 - left_), r + width_, r[x1 - 1 - left_]);
    }
    for (int32_t y = top_; y < y0; ++y)
        std::copy_n(row(y0), width_, row(y));
    for (int32_t y = y1; y < top_ + height_; ++y)
        std::copy_n(row(y1 - 1), width_, row(y));
}

// Adds one region row to the column sums, byte by byte.
void BoxWindow::AddRow(int32_t regionRow)
{
    // pixels_ and columns_ share the byte order alpha, red, green, blue, so byte k of a row adds
    // straight into sum k.
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(pixels_.data() + size_t(regionRow) * size_t(width_));
    uint32_t *sums = columns_.data();
    const size_t n = size_t(width_) * 4;
    for (size_t k = 0; k < n; ++k)
        sums[k] += bytes[k];
}

void BoxWindow::Row(int32_t j)
{
    // Because the region is grown by half, the window rows centre - half to centre + half always
    // lie inside it.
    const int32_t centre = j - top_;
    // With half 1 and centre 6 after 5, region row 4 leaves and row 7 enters. The uint32_t
    // differences may wrap, but the column sums stay non-negative, so the modular result is exact.
    // Any other jump in rows rebuilds the sums from scratch.
    if (row_ >= 0 && centre == row_ + 1) {
        // The row leaving the window and the row entering it, in one pass.
        const uint8_t *out = reinterpret_cast<const uint8_t *>(pixels_.data() + size_t(centre - half_ - 1) * size_t(width_));
        const uint8_t *in = reinterpret_cast<const uint8_t *>(pixels_.data() + size_t(centre + half_) * size_t(width_));
        uint32_t *sums = columns_.data();
        const size_t n = size_t(width_) * 4;
        for (size_t k = 0; k < n; ++k)
            sums[k] += uint32_t(in[k]) - uint32_t(out[k]);
    } else {
        std::fill(columns_.begin(), columns_.end(), 0u);
        for (int32_t r = centre - half_; r <= centre + half_; ++r)
            AddRow(r);
    }
    row_ = centre;
}

void BoxWindow::RowSums(int32_t first, int32_t count, Sums *out) const
{
    // Pixel first sits in region column first - left_, and its window starts half_ columns before
    // that; with left_ 8, half_ 2 and first 10, the slide starts at column 0 with span 5.
    SlideWindowSums(columns_.data() + size_t(first - left_ - half_) * 4, 2 * half_ + 1, count, out);
}

} // namespace pv
