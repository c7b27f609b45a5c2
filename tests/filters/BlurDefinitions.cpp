// The blur family by its definitions, a pixel and a sample at a time.
#include "BlurDefinitions.h"

#include "filters/GaussianTaps.h"

#include <cmath>
#include <functional>
#include <optional>
#include <random>

namespace pv::filters::test {
namespace {

using Result = std::function<std::optional<uint32_t>(int32_t x, int32_t y)>;

// The layer after result(x, y) is written into every pixel of the region whose weight is above
// 0 (nothing: the pixel is left alone).
std::vector<uint32_t> Written(FilterFixture &f, const Result &result)
{
    const FilterTarget target = f.Target();
    std::vector<uint32_t> pixels = f.Pixels();
    // With no region to filter the layer comes back unchanged.
    const std::optional<SExtent> region = FilterRegion(target);
    if (!region)
        return pixels;
    for (int32_t y = region->y; y < region->y + region->height; ++y)
        for (int32_t x = region->x; x < region->x + region->width; ++x)
            if (const uint8_t weight = SelectionWeight(target, x, y))
                if (const std::optional<uint32_t> r = result(x, y))
                    WriteResult(pixels[size_t(y) * size_t(f.layer.Width()) + size_t(x)], *r, weight, f.protectAlpha);
    return pixels;
}

// 16.16 position to the nearest pixel.
int32_t Nearest(int64_t position) { return int32_t((position + 0x8000) >> 16); }

// The weighted sums of one Gaussian pass at a pixel.
struct WeightedSums {
    // colour and weightedAlpha carry tap weight times alpha, while alpha and samples are plain
    // totals, so the result's alpha ignores the taps.
    int64_t colour[3] = {0, 0, 0}, weight = 0, weightedAlpha = 0, alpha = 0, samples = 0;
    void Add(uint32_t pixel, int64_t t)
    {
        const int64_t a = pixel >> 24;
        for (int c = 0; c < 3; ++c)
            colour[c] += t * a * ((pixel >> (8 * c)) & 0xFF);
        weight += t;
        weightedAlpha += t * a;
        alpha += a;
        ++samples;
    }
    // No value when any total is zero. Otherwise alpha is the plain mean and each channel is sum(t
    // × a × c) / sum(t × a): for taps 1 and 3 on an opaque pixel and a transparent one, alpha is
    // 255 / 2 = 127 and the colour is the opaque pixel's.
    std::optional<uint32_t> Result() const
    {
        if (weight == 0 || alpha == 0 || samples == 0 || weightedAlpha == 0)
            return std::nullopt;
        uint32_t pixel = uint32_t(alpha / samples) << 24;
        for (int c = 0; c < 3; ++c)
            pixel |= uint32_t(colour[c] / weightedAlpha) << (8 * c);
        return pixel;
    }
};

} // namespace

uint32_t AverageOf(const std::vector<uint32_t> &pixels, std::initializer_list<int> listed)
{
    AlphaAverage average;
    for (const int i : listed)
        average.Add(pixels[size_t(i)]);
    // A set with no alpha gives 0.
    return average.Result().value_or(0);
}

std::vector<uint32_t> RandomPixels(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint32_t> pixels(count);
    for (uint32_t &p : pixels) {
        // A quarter of the pixels are transparent, a quarter opaque and half get a random alpha,
        // so each kind appears.
        const uint32_t kind = random() % 4, colour = random() & 0x00FFFFFF;
        const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : random() & 0xFF;
        p = alpha << 24 | colour;
    }
    return pixels;
}

void FillRandomly(FilterFixture &f, uint32_t seed)
{
    CBlockVMTC &layer = f.layer;
    // Every tile starts with one uniform colour; tiles whose column and row indices sum to a
    // multiple of 3 are never written and keep it.
    layer.SetEveryTile(0x80336699);
    const std::vector<uint32_t> pixels = RandomPixels(size_t(layer.Width()) * size_t(layer.Height()), seed);
    for (int32_t y = 0; y < layer.Height(); ++y)
        for (int32_t x = 0; x < layer.Width(); ++x)
            if ((x / layer.TileWidth() + y / layer.TileHeight()) % 3 != 0)
                layer.WritePixel(x, y, pixels[size_t(y) * size_t(layer.Width()) + size_t(x)]);
    // The source is copied after the writes, so the definitions read the same pixels the kernel
    // will.
    ASSERT_TRUE(f.source.CreateAsCopy(layer));
}

std::vector<uint32_t> BoxBlurred(FilterFixture &f, int32_t reach)
{
    // Each result averages the (2 × reach + 1)² square around the pixel, with positions past the
    // edge clamped to the border.
    return Written(f, [&](int32_t x, int32_t y) {
        AlphaAverage average;
        for (int32_t j = -reach; j <= reach; ++j)
            for (int32_t i = -reach; i <= reach; ++i)
                average.Add(f.source.ClampedPixel(x + i, y + j));
        return average.Result();
    });
}

std::vector<uint32_t> MotionBlurred(FilterFixture &f, float angle, int32_t distance)
{
    // Samples start distance pixels along the angle and step back 2/3 of a pixel each time:
    // distance 7 gives 22 samples from +7 to -7. Positions are 16.16 values truncated toward zero.
    const double c = std::cos(double(angle)), s = std::sin(double(angle));
    const int64_t startX = int64_t(distance * c * 65536), startY = int64_t(distance * s * 65536);
    const int64_t stepX = int64_t(-2.0 / 3.0 * c * 65536), stepY = int64_t(-2.0 / 3.0 * s * 65536);
    return Written(f, [&](int32_t x, int32_t y) {
        AlphaAverage average;
        for (int64_t i = 0; i <= 3 * distance; ++i)
            average.Add(f.source.ClampedPixel(Nearest((int64_t(x) << 16) + startX + i * stepX),
                                              Nearest((int64_t(y) << 16) + startY + i * stepY)));
        return average.Result();
    });
}

std::vector<uint32_t> GaussianBlurred(FilterFixture &f, float strength)
{
    const FilterTarget target = f.Target();
    const std::optional<SExtent> region = FilterRegion(target);
    if (!region)
        return f.Pixels();
    const int32_t width = f.source.Width(), height = f.source.Height();
    const int32_t right = region->x + region->width, bottom = region->y + region->height;
    // The vertical taps are built from the height and the horizontal ones from the width.
    const GaussianTaps down(height, strength), across(width, strength);
    // The scratch from (0, 0) to the region's right and bottom, white and transparent outside it.
    std::vector<uint32_t> scratch(size_t(right) * size_t(bottom), 0x00FFFFFF);
    for (int32_t y = region->y; y < bottom; ++y)
        for (int32_t x = region->x; x < right; ++x) {
            WeightedSums sums;
            for (int32_t k = -down.reach; k <= down.reach; ++k)
                if (y + k >= 0 && y + k < height)
                    sums.Add(f.source.Pixel(x, y + k), down.At(k));
            if (const std::optional<uint32_t> pixel = sums.Result())
                scratch[size_t(y) * size_t(right) + size_t(x)] = *pixel;
        }
    return Written(f, [&](int32_t x, int32_t y) {
        WeightedSums sums;
        for (int32_t k = -across.reach; k <= across.reach; ++k)
            if (x + k >= 0 && x + k < right)
                sums.Add(scratch[size_t(y) * size_t(right) + size_t(x + k)], across.At(k));
        return sums.Result();
    });
}

std::vector<uint32_t> Mosaicked(FilterFixture &f, int32_t cell)
{
    // Every cell's average once, the cells being large.
    const int32_t across = (f.source.Width() + cell - 1) / cell, down = (f.source.Height() + cell - 1) / cell;
    std::vector<std::optional<uint32_t>> averages;
    for (int32_t j = 0; j < down; ++j)
        for (int32_t i = 0; i < across; ++i) {
            AlphaAverage average;
            for (int32_t y = j * cell; y < (j + 1) * cell; ++y)
                for (int32_t x = i * cell; x < (i + 1) * cell; ++x)
                    average.Add(f.source.ClampedPixel(x, y));
            averages.push_back(average.Result());
        }
    // Each pixel takes its cell's precomputed average; a cell with no alpha leaves its pixels
    // alone.
    return Written(f, [&](int32_t x, int32_t y) { return averages[size_t(y / cell * across + x / cell)]; });
}

} // namespace pv::filters::test
