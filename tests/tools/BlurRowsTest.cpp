// The blur dab against its rules worked pixel by pixel, and its row machinery against plain sums
// and integer formulas: the window sums over a layer of written and never-written tiles, read
// through its edges, and the coverages and colours of rows of pixels from their sums, for both
// kinds of blur (alpha weighted, and plain under transparency protection).
#include "DabFixture.h"

#include "tools/BlurRows.h"
#include "tools/BoxWindow.h"

#include "raster/PixelMath.h"

#include "VectorPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace pv {
namespace {

// Pixels of every kind of alpha, or of none.
uint32_t TexturePixel(int32_t x, int32_t y, bool transparent = false)
{
    const uint32_t alpha = transparent ? 0 : uint32_t(x * 37 + y * 11) % 256;
    return alpha << 24 | uint32_t(x * 0x050307 + y * 0x0B0102) % 0x1000000u;
}

// Textures a 70 x 50 layer: the texture in the top-left tiles, a uniform tile of some alpha,
// and never-written tiles of the default colour.
void Texture(CBlockVMTC &layer)
{
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 45; ++x)
            layer.WritePixel(x, y, TexturePixel(x, y));
    layer.MaskedFill({64, 32, 6, 18}, 0xFFFFFFFF, 0x80336699);
}

WindowSums PlainSums(const CBlockVMTC &layer, int32_t i, int32_t j, int32_t half, bool premultiply)
{
    WindowSums s{};
    for (int32_t y = j - half; y <= j + half; ++y)
        for (int32_t x = i - half; x <= i + half; ++x) {
            const uint32_t p = layer.ClampedPixel(x, y), a = AlphaOf(p);
            s[0] += a;
            s[1] += premultiply ? mul255(RedOf(p), a) : RedOf(p);
            s[2] += premultiply ? mul255(GreenOf(p), a) : GreenOf(p);
            s[3] += premultiply ? mul255(BlueOf(p), a) : BlueOf(p);
        }
    return s;
}

struct BlurCase {
    float x, y, radius, effect, opacity;
    bool transparent; // the layer under the dab
};

// The blur dab by its rules, over the texture: each pixel of the box whose middle lies inside
// the radius (16.16 distances) takes the cone's coverage and the mean of its window of the
// layer, edges repeated, summed in full; with alpha weighting the colours by alpha, through
// alpha mixing, else plainly through the plain mix.
std::vector<uint32_t> PlainBlur(const CBlockVMTC &layer, const BlurCase &c, bool protect)
{
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < layer.Height(); ++y)
        for (int32_t x = 0; x < layer.Width(); ++x)
            pixels.push_back(TexturePixel(x, y, c.transparent));
    const int32_t half = std::max(1, int32_t(c.radius * c.effect / 100));
    const uint64_t count = uint64_t(2 * half + 1) * uint64_t(2 * half + 1);
    const uint32_t strength = uint32_t(std::clamp(c.opacity * 255.0f, 0.0f, 255.0f));
    const int64_t radius = int64_t(double(c.radius) * 65536.0);
    for (int32_t j = std::max(0, int32_t(std::floor(c.y - c.radius))); j < std::min(layer.Height(), int32_t(std::ceil(c.y + c.radius))); ++j)
        for (int32_t i = std::max(0, int32_t(std::floor(c.x - c.radius))); i < std::min(layer.Width(), int32_t(std::ceil(c.x + c.radius))); ++i) {
            const double dx = i + 0.5 - c.x, dy = j + 0.5 - c.y;
            const int64_t d = int64_t(std::sqrt(dx * dx + dy * dy) * 65536.0);
            if (d >= radius)
                continue;
            const uint32_t coverage = uint32_t(255 - d * 255 / radius) * strength / 255;
            const WindowSums s = PlainSums(layer, i, j, half, !protect);
            uint32_t &pixel = pixels[size_t(j * layer.Width() + i)];
            if (coverage == 0 || (!protect && s[0] == 0))
                continue;
            if (protect) {
                pixel = ExactMixColour(MakeColour(uint32_t(s[1] / count), uint32_t(s[2] / count), uint32_t(s[3] / count), 0),
                                       pixel, coverage);
                continue;
            }
            const auto channel = [&s](int k) { return uint32_t(std::min<uint64_t>(255, s[size_t(k)] * 255 / s[0])); };
            AlphaMix(pixel, coverage, MakeColour(channel(1), channel(2), channel(3), uint32_t(s[0] / count)));
        }
    return pixels;
}

TEST(BlurDab, SameAsThePlainBlur)
{
    test::NoteVectorPath();
    const BlurCase cases[] = {
        {20.5f, 17.25f, 6.3f, 40, 1, false},   {2.2f, 3.7f, 15, 100, 0.45f, false}, {44.1f, 37.9f, 9.8f, 0, 1, false},
        {24.0f, 20.0f, 1.7f, 60, 0.8f, false}, {30.3f, 8.6f, 25, 25, 1, false},
        {24.2f, 23.45f, 3, 0, 1, false}, // the top row's run: one pixel, right of the middle nearest x
        {20.5f, 17.25f, 6.3f, 40, 1, true},
    };
    for (const BlurCase &c : cases)
        for (const bool protect : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " r " << c.radius << " protect " << protect);
            test::DabFixture f(48, 40);
            CBlockVMTC &layer = *f.paper->ActiveLayer()->Image();
            for (int32_t y = 0; y < 40; ++y)
                for (int32_t x = 0; x < 48; ++x) {
                    layer.WritePixel(x, y, TexturePixel(x, y, c.transparent));
                    f.image.colour.At(x, y) = TexturePixel(x, y, c.transparent);
                }
            f.paper->ActiveLayer()->protectTransparency = protect;
            f.UsePen(kPenBlur);
            f.pen.SetEffect(c.effect);
            f.pen.SetDensity(1);
            DabContext dab = f.Context();
            f.BuildPipeline();
            BlurDab(dab, c.x, c.y, c.opacity, c.radius);
            EXPECT_EQ(PlainBlur(layer, c, protect), test::AllPixels(f.image.colour));
        }
}

TEST(BlurRows, WindowSumsAreTheClampedBoxes)
{
    CBlockVMTC layer(70, 50);
    Texture(layer);
    struct Case {
        SExtent rect;
        int32_t half;
        bool anyAlpha;
    };
    const Case cases[] = {
        {{10, 8, 20, 14}, 1, true},  // inside the written tiles
        {{0, 0, 12, 9}, 4, true},    // at the top-left corner: edges repeated
        {{50, 30, 20, 20}, 6, true}, // to the bottom-right corner, over the uniform tile
        {{46, 42, 10, 8}, 2, false}, // never-written tiles only, alpha 0 throughout
        {{20, 20, 40, 25}, 17, true},
    };
    BoxWindow window; // one window for every case, as one serves the dabs of a stroke
    for (const Case &c : cases)
        for (const bool premultiply : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.rect.x << "," << c.rect.y << " half " << c.half << " " << premultiply);
            window.Load(layer, c.rect, c.half, premultiply);
            EXPECT_EQ(c.anyAlpha, window.AnyAlpha());
            EXPECT_EQ(uint64_t(2 * c.half + 1) * uint64_t(2 * c.half + 1), window.Count());
            std::vector<WindowSums> sums(size_t(c.rect.width));
            // Rows one after another, then a row further down (the columns summed afresh).
            for (int32_t j : {c.rect.y, c.rect.y + 1, c.rect.y + 2, c.rect.y + c.rect.height - 1}) {
                window.Row(j);
                const int32_t from = c.rect.x + j % 3;
                window.RowSums(from, c.rect.x + c.rect.width - from, sums.data());
                for (int32_t i = from; i < c.rect.x + c.rect.width; ++i)
                    ASSERT_EQ(PlainSums(layer, i, j, c.half, premultiply), sums[size_t(i - from)]) << i << "," << j;
            }
        }
}

struct Pixel {
    uint8_t coverage;
    uint32_t colour;
};

Pixel ByIntegers(const BlurRow &row, int32_t i, const WindowSums &s)
{
    const double dx = i + 0.5 - row.x;
    const int64_t d = int64_t(std::sqrt(dx * dx + row.dy * row.dy) * 65536.0);
    const uint32_t coverage = uint32_t(255 - d * 255 / row.radius) * row.strength / 255;
    if (coverage == 0 || (row.withAlpha && s[0] == 0))
        return {0, 0};
    if (!row.withAlpha)
        return {uint8_t(coverage), MakeColour(uint32_t(s[1] / row.count), uint32_t(s[2] / row.count), uint32_t(s[3] / row.count), 0)};
    const auto channel = [&s](int c) { return uint32_t(std::min<uint64_t>(255, s[size_t(c)] * 255 / s[0])); };
    return {uint8_t(coverage), MakeColour(channel(1), channel(2), channel(3), uint32_t(s[0] / row.count))};
}

TEST(BlurRows, PixelsAsTheIntegerFormulas)
{
    test::NoteVectorPath();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int written = 0, empty = 0;
    for (const float radius : {1.3f, 6.0f, 31.7f, 200.0f})
        for (const int32_t half : {1, 4, 200})
            for (const uint32_t strength : {255u, 97u, 1u})
                for (const bool withAlpha : {true, false}) {
                    const float x = 100.0f + unit(random);
                    const float y = 50.0f + unit(random) * radius;
                    BlurRow row{x, 50 + 0.5 - y, int64_t(double(radius) * 65536.0), strength,
                                uint64_t(2 * half + 1) * uint64_t(2 * half + 1), withAlpha};
                    // The row's pixels inside the disc, from the rim to the rim.
                    int32_t first = int32_t(std::floor(x)), last = first;
                    while (BlurDistance(row, first - 1) < row.radius)
                        --first;
                    while (BlurDistance(row, last + 1) < row.radius)
                        ++last;
                    const int32_t n = last - first + 1;
                    std::vector<WindowSums> sums(static_cast<size_t>(n));
                    for (WindowSums &s : sums) {
                        // Every fourth window empty; colour sums up to the alpha sum.
                        s[0] = random() % 4 == 0 ? 0 : random() % (row.count * 255 + 1);
                        for (size_t c = 1; c < 4; ++c)
                            s[c] = withAlpha ? (s[0] ? random() % (s[0] + 1) : 0) : random() % (row.count * 255 + 1);
                    }
                    std::vector<uint8_t> coverages(static_cast<size_t>(n));
                    std::vector<uint32_t> colours(static_cast<size_t>(n));
                    BlurPixels(row, first, n, sums.data(), coverages.data(), colours.data());
                    for (int32_t k = 0; k < n; ++k) {
                        const Pixel want = ByIntegers(row, first + k, sums[size_t(k)]);
                        ASSERT_EQ(want.coverage, coverages[size_t(k)]) << radius << " pixel " << k;
                        ASSERT_EQ(want.colour, colours[size_t(k)]) << radius << " pixel " << k;
                        (want.coverage ? written : empty)++;
                    }
                }
    EXPECT_GT(written, 1000);
    EXPECT_GT(empty, 100);
}

} // namespace
} // namespace pv
