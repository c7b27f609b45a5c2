// The slow pens' row paths against the pixel-by-pixel path that selections take: strokes of
// the blur, eraser, finger tip, darken and lighten pens over a textured layer, once plainly and
// once under a selection that holds everything (it screens nothing away, but sends every pixel
// through the writers), with and without transparency protection, thin and thick. And the
// finger tip's rows and the soft colour disc's rows, which the eraser paints, against their
// rules pixel by pixel.
#include "DabFixture.h"
#include "VectorPath.h"

#include "raster/Discs.h"
#include "raster/PixelMath.h"

#include <cmath>
#include <map>
#include <random>

namespace pv::test {
namespace {

constexpr int32_t kWidth = 64, kHeight = 48;

// Colours of every kind of alpha (none, some, full), few of them repeating.
uint32_t Texture(int32_t x, int32_t y)
{
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    const uint32_t band = uint32_t(x / 6 + y / 5) % 4;
    const uint32_t alpha = band == 0 ? 0 : band == 1 ? 255 : (h >> 24);
    return alpha << 24 | (h & 0xFFFFFF);
}

// The work image after one stroke of the pen across the textured layer.
std::vector<uint32_t> Stroke(int kind, float radius, bool protect, bool selectEverything)
{
    DabFixture f(kWidth, kHeight);
    CBlockVMTC &layer = *f.paper->ActiveLayer()->Image();
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            layer.WritePixel(x, y, Texture(x, y));
            f.image.colour.At(x, y) = Texture(x, y);
        }
    f.paper->ActiveLayer()->protectTransparency = protect;
    if (selectEverything) {
        CMaskMngr &masks = f.paper->Masks();
        if (!masks.Current())
            masks.Select(masks.Count());
        EXPECT_TRUE(masks.Current()->CreateImage(kWidth, kHeight));
        masks.Current()->Image()->FillRect({0, 0, kWidth, kHeight}, 255);
        f.paper->selectionEnabled = true;
    }
    f.UsePen(kind);
    f.pen.SetMaxRadius(radius);
    f.pen.SetEffect(60);
    f.pen.SetSmoothEdge(radius > 5);
    EXPECT_TRUE(f.paper->BeginStroke(f.image, f.pen, f.track, -3, 10, 0.4f, false));
    for (int i = 1; i <= 12; ++i)
        f.paper->AddStrokePoint(f.image, f.pen, f.track, -3 + 6.3f * float(i), 10 + 2.9f * float(i) + std::sin(float(i)) * 4,
                                0.3f + 0.05f * float(i), false);
    EXPECT_GT(f.track.dabs, 0);
    return AllPixels(f.image.colour);
}

TEST(DabRows, SameAsPixelByPixelThroughTheWriters)
{
    NoteVectorPath();
    std::vector<uint32_t> texture;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            texture.push_back(Texture(x, y));
    for (const int kind : {kPenBlur, kPenEraser, kPenFingerTip, kPenDarken, kPenLighten})
        for (const float radius : {2.5f, 7.0f, 19.0f})
            for (const bool protect : {false, true}) {
                SCOPED_TRACE(testing::Message() << PenKindOf(uint8_t(kind)).registryName << " r " << radius << " protect "
                                                << protect);
                const std::vector<uint32_t> rows = Stroke(kind, radius, protect, false);
                EXPECT_NE(texture, rows) << "the stroke changes the picture";
                const std::vector<uint32_t> pixels = Stroke(kind, radius, protect, true);
                for (size_t k = 0; k < rows.size(); ++k)
                    ASSERT_EQ(pixels[k], rows[k]) << "at " << k % kWidth << "," << k / kWidth;
            }
}

// A finger-tip dab by its rules: the copy taken at the tip's start position for a small radius
// (so that the dab reads past its edges, which repeat), transparent pixels of it carried as the
// neutral colour, each pixel of the box inside the radius mixed with the copy's pixel under it
// by the profile's coverage.
TEST(DabRows, FingerTipRowsFollowTheTipRules)
{
    NoteVectorPath();
    struct Case {
        float x, y, radius, opacity;
        bool protect;
    };
    const Case cases[] = {
        {20.3f, 17.8f, 9, 1, false}, {20.3f, 17.8f, 9, 0.6f, true}, {3.5f, 44.2f, 13.5f, 1, false}, {61.9f, 2.6f, 4, 1, true},
        {20.9f, 17.8f, 5.8f, 1, false}, // the rows end one column beyond the copy
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " r " << c.radius << " protect " << c.protect);
        DabFixture f(kWidth, kHeight);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                f.image.colour.At(x, y) = Texture(x, y);
        f.paper->ActiveLayer()->protectTransparency = c.protect;
        f.UsePen(kPenFingerTip);
        f.pen.SetMaxRadius(1.5f); // the start copy: R = 5, 11 x 11 pixels
        f.pen.SetDensity(1);
        const int32_t tipX = int32_t(c.x) - 1, tipY = int32_t(c.y) + 1, R = 5;
        DabContext dab = f.Context(float(tipX) + 0.5f, float(tipY) + 0.25f);
        f.BuildPipeline();
        std::vector<uint32_t> expected = AllPixels(f.image.colour);
        FingerTipDab(dab, c.x, c.y, c.opacity, c.radius);

        const ProfileTable &profile = f.pipeline.Profile();
        const int64_t strength = int64_t(double(c.opacity) * 65536.0);
        const double r2 = double(c.radius) * c.radius, scale = 2047.0 / c.radius;
        for (int32_t j = 0; j < kHeight; ++j)
            for (int32_t i = 0; i < kWidth; ++i) {
                const double dx = i + 0.5 - c.x, dy = j + 0.5 - c.y, d2 = dx * dx + dy * dy;
                if (d2 >= r2)
                    continue;
                const int32_t index = std::min(kProfileSize - 1, int32_t(std::sqrt(d2) * scale));
                const uint32_t coverage = uint32_t(std::clamp<int64_t>((profile[size_t(index)] * strength) >> 32, 0, 255));
                // The copy's pixel: its position relative to the dab's integer centre, held
                // inside the copy, then taken from the canvas with its edges repeated.
                const int32_t u = std::clamp(i - int32_t(c.x) + R, 0, 2 * R), v = std::clamp(j - int32_t(c.y) + R, 0, 2 * R);
                uint32_t carried = Texture(std::clamp(tipX - R + u, 0, kWidth - 1), std::clamp(tipY - R + v, 0, kHeight - 1));
                if (AlphaOf(carried) == 0)
                    carried = f.track.dab.neutralColour;
                uint32_t &pixel = expected[size_t(j * kWidth + i)];
                if (coverage == 0)
                    continue;
                if (c.protect)
                    pixel = ExactMixColour(carried, pixel, coverage);
                else
                    AlphaMix(pixel, coverage, carried);
            }
        EXPECT_EQ(expected, AllPixels(f.image.colour));
    }
}

// A colour disc's weight at pixel (i, j) by its rules: 4 x 4 sub-samples from the top-left
// corner, distances from the centre truncated to that grid, the pixel left alone without a
// corner strictly inside, whole with all four, else the share of its samples; soft discs of
// radius 3 or more fall off from 255 at the centre, by the top-left corner's distance.
uint8_t PlainWeight(int32_t i, int32_t j, bool soft, double opacity, double radius, double x, double y)
{
    const int64_t r = int64_t(4 * radius), radius2 = r * r, cx = int64_t(4 * x), cy = int64_t(4 * y);
    const int64_t dx = 4 * int64_t(i) - cx, dy = 4 * int64_t(j) - cy;
    const auto inside = [radius2](int64_t u, int64_t v) { return u * u + v * v < radius2; };
    const int corners = int(inside(dx, dy)) + int(inside(dx + 4, dy)) + int(inside(dx, dy + 4)) + int(inside(dx + 4, dy + 4));
    if (corners == 0)
        return 0;
    uint32_t n = 0;
    for (int t = 0; t < 4; ++t)
        for (int s = 0; s < 4; ++s)
            n += uint32_t(inside(dx + s, dy + t));
    if (corners == 4)
        n = 16;
    const uint32_t full = uint32_t(std::min(std::max(opacity, 0.0), 1.0) * 255);
    if (!soft || radius < 3)
        return uint8_t(full * n / 16);
    const int64_t d2 = dx * dx + dy * dy;
    const uint32_t falloff = d2 >= radius2 ? 0 : uint32_t(255 - d2 * 255 / radius2);
    return uint8_t((full * falloff * n) >> 12);
}

TEST(DabRows, ColourDiscRowsFollowTheDiscRules)
{
    NoteVectorPath();
    std::mt19937 random(5);
    std::uniform_real_distribution<double> position(-12.0, 76.0), size(0.2, 45.0), unit(0.0, 1.0);
    const TMTC image(64, 64);
    for (int k = 0; k < 400; ++k) {
        const double radius = size(random), x = position(random), y = position(random), opacity = unit(random) * 1.2;
        const bool soft = k % 4 != 0;
        std::map<std::pair<int32_t, int32_t>, uint8_t> weights;
        ColourDiscRows(image, soft, opacity, radius, x, y, [&](int32_t j, int32_t from, int32_t count, const uint8_t *w) {
            for (int32_t c = 0; c < count; ++c)
                weights[{from + c, j}] = w[c];
        });
        for (int32_t j = 0; j < 64; ++j)
            for (int32_t i = 0; i < 64; ++i) {
                const auto at = weights.find({i, j});
                ASSERT_EQ(PlainWeight(i, j, soft, opacity, radius, x, y), at == weights.end() ? 0 : at->second)
                    << (soft ? "soft" : "hard") << " r " << radius << " at " << x << "," << y << ": " << i << "," << j;
            }
    }
}

} // namespace
} // namespace pv::test
