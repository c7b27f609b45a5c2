// The pieces the seed fills are assembled from: where the pixels come from (a layer's tiled
// image or a plain colour image), how far a pixel lies from the seed colour, and which
// pixels a selection mask shuts out. Each works on a pixel and on a run of a row; all inline.
#pragma once

#include "raster/CBlockImage.h"
#include "raster/CBlockVCH.h"
#include "raster/CBlockVMTC.h"
#include "raster/PixelMath.h"
#include "raster/TMTC.h"
#include "tools/SeedFillRows.h"

#include <algorithm>
#include <cstring>

#include <cstdint>

namespace pv {

// One row of a block-tiled image, read without going through the tile table's bounds checks.
template <class Pixel> class BlockRow {
public:
    BlockRow(const CBlockImage &image, int32_t y)
        : image_(image), base_((y >> image.TileShift()) * image.TilesAcross()),
          offset_((y & image.TileMask()) << image.TileShift())
    {
    }
    Pixel operator[](int32_t x) const
    {
        const int32_t tile = base_ + (x >> image_.TileShift());
        const uint8_t *memory = image_.TileMemory(tile);
        return memory ? reinterpret_cast<const Pixel *>(memory)[offset_ + (x & image_.TileMask())]
                      : Pixel(image_.Uniform(tile));
    }

private:
    const CBlockImage &image_;
    int32_t base_, offset_;
};

// A layer's pixels. Its outline pixels are judged as the pixel over white.
struct LayerPixels {
    const CBlockVMTC &image;

    int32_t Width() const { return image.Width(); }
    int32_t Height() const { return image.Height(); }
    BlockRow<uint32_t> Row(int32_t y) const { return {image, y}; }
    // Pixels x .. x + n - 1 of row y, copied a tile row at a time into scratch.
    const uint32_t *Run(int32_t y, int32_t x, int32_t n, uint32_t *scratch) const
    {
        const int shift = image.TileShift();
        const int32_t base = (y >> shift) * image.TilesAcross(), offset = (y & image.TileMask()) << shift;
        for (int32_t i = 0; i < n;) {
            const int32_t at = x + i, tile = base + (at >> shift), inTile = at & image.TileMask();
            const int32_t count = std::min(n - i, image.TileWidth() - inTile);
            if (const uint8_t *memory = image.TileMemory(tile))
                std::memcpy(scratch + i, reinterpret_cast<const uint32_t *>(memory) + offset + inTile, size_t(count) * 4);
            else
                std::fill_n(scratch + i, count, image.Uniform(tile));
            i += count;
        }
        return scratch;
    }
    static uint8_t EdgeGrey(uint32_t c) { return uint8_t(GreyOfColour(ExactMixColour(c, 0xFFFFFF, AlphaOf(c)))); }
};

// A plain colour image (the composite of the visible layers).
struct PlainPixels {
    const TMTC &image;

    int32_t Width() const { return image.Width(); }
    int32_t Height() const { return image.Height(); }
    const uint32_t *Row(int32_t y) const { return image.RowPixels(y); }
    const uint32_t *Run(int32_t y, int32_t x, int32_t, uint32_t *) const { return image.RowPixels(y) + x; }
    static uint8_t EdgeGrey(uint32_t c) { return uint8_t(GreyOfColour(c)); }
};

inline uint32_t SquaredRgbDistance(uint32_t a, uint32_t b)
{
    const int32_t db = int32_t(BlueOf(a)) - int32_t(BlueOf(b));
    const int32_t dg = int32_t(GreenOf(a)) - int32_t(GreenOf(b));
    const int32_t dr = int32_t(RedOf(a)) - int32_t(RedOf(b));
    return uint32_t(db * db + dg * dg + dr * dr);
}

// ΣΔ² of red, green and blue against the seed colour.
struct RgbDistance {
    uint32_t seed = 0;

    void Record(uint32_t colour) { seed = colour; }
    uint32_t operator()(uint32_t c) const { return SquaredRgbDistance(seed, c); }
    void Covers(const uint32_t *pixels, int32_t n, const SeedCoverage &coverage, uint8_t *cover) const
    {
        RgbCovers(pixels, n, seed, coverage, cover);
    }
};

// Alpha-aware: a transparent seed fills by alpha alone; any other seed is laid over a
// backdrop that contrasts with it (black under a light seed, white under a dark one), and so
// is every partly transparent pixel, so that what is compared is what shows.
struct AlphaDistance {
    static constexpr uint32_t kTransparent = 0x30000; // farther than any two colours
    uint32_t seed = 0;
    uint32_t backdrop = 0;
    bool alphaOnly = false;

    void Record(uint32_t colour)
    {
        alphaOnly = AlphaOf(colour) == 0;
        backdrop = GreyOfColour(colour) > 128 ? 0x000000u : 0xFFFFFFu;
        seed = ExactMixColour(colour, backdrop, AlphaOf(colour));
    }
    uint32_t operator()(uint32_t c) const
    {
        const uint32_t a = AlphaOf(c);
        if (alphaOnly)
            return 2 * a * a;
        if (a == 0)
            return kTransparent;
        return SquaredRgbDistance(seed, a < 255 ? ExactMixColour(c, backdrop, a) : c);
    }
    void Covers(const uint32_t *pixels, int32_t n, const SeedCoverage &coverage, uint8_t *cover) const
    {
        for (int32_t i = 0; i < n; ++i)
            cover[i] = coverage.Of((*this)(pixels[i]));
    }
};

// No mask: every pixel may be filled.
struct NoMask {
    struct Row {
        static bool Open(int32_t) { return true; }
    };
    Row At(int32_t) const { return {}; }
    // Bit i: whether pixel x + i of row y may be filled, i < n ≤ 64.
    static uint64_t Bits(int32_t, int32_t, int32_t) { return ~uint64_t(0); }
};

// A selection mask laid at an offset: pixel (x, y) may be filled only where the mask at
// (x, y) + offset is not 0 (outside the mask's image it is 0).
struct MaskGate {
    const CBlockVCH &mask;
    SPoint offset;

    class Row {
    public:
        Row(const CBlockVCH &mask, int32_t my, int32_t ox)
            : row_(mask, my), width_(my >= 0 && my < mask.Height() ? mask.Width() : 0), ox_(ox)
        {
        }
        bool Open(int32_t x) const
        {
            const int32_t mx = x + ox_;
            return mx >= 0 && mx < width_ && row_[mx] != 0;
        }

    private:
        BlockRow<uint8_t> row_;
        int32_t width_, ox_;
    };
    Row At(int32_t y) const { return {mask, y + offset.y, offset.x}; }
    uint64_t Bits(int32_t y, int32_t x, int32_t n) const
    {
        const Row row = At(y);
        uint64_t bits = 0;
        for (int32_t i = 0; i < n; ++i)
            bits |= uint64_t(row.Open(x + i)) << i;
        return bits;
    }
};

} // namespace pv
