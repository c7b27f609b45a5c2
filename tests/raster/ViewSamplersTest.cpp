// Rotated and scaled views: identity, half turn, zoom and the backdrop outside the source;
// squares of up to a pixel averaged eight at a time give the per-pixel average's bytes; views
// built on several threads give the bytes of one.
#include "raster/ViewSamplers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace pv {
namespace {

void Numbered(TMTC &image)
{
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            image.At(x, y) = 0xFF000000u | uint32_t(y * 100 + x);
}

TEST(ViewSamplers, NearestViews)
{
    TMTC source(8, 6), view(8, 6);
    Numbered(source);
    constexpr uint32_t backdrop = 0x00123456;
    RotatedNearestView(Workers(1), source, view, backdrop, 4, 3, 1.0, 0.0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(source.At(x, y), view.At(x, y)) << "identity at " << x << "," << y;

    RotatedNearestView(Workers(1), source, view, backdrop, 2, 3, 1.0, 0.0); // shifted two pixels right
    EXPECT_EQ(0x00123456u, view.At(0, 0)) << "left of the source: the backdrop";
    EXPECT_EQ(source.At(0, 0), view.At(2, 0));

    TMTC zoomed(16, 12);
    RotatedNearestView(Workers(1), source, zoomed, backdrop, 4, 3, 0.5, 0.0);
    EXPECT_EQ(source.At(1, 1), zoomed.At(2, 2));
    EXPECT_EQ(source.At(1, 1), zoomed.At(3, 3));

    TMTC part(8, 6);
    part.Fill(0);
    RotatedNearestView(Workers(1), source, part, backdrop, {2, 2, 3, 2}, 4, 3, 1.0, 0.0);
    EXPECT_EQ(source.At(3, 2), part.At(3, 2)) << "a sub-rectangle uses the whole view's centre";
    EXPECT_EQ(0u, part.At(0, 0));
}

// The grid of an upright view is what the nearest view samples, pixel for pixel, at zooms that
// show fewer pixels than the source has and more, near and past the source's edges.
TEST(ViewSamplers, TheUprightGridIsWhatTheNearestViewShows)
{
    TMTC source(300, 200);
    Numbered(source);
    constexpr uint32_t backdrop = 0x00123456;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> offset(-50, 350);
    for (const double scale : {1 / 0.06001, 1 / 0.25, 1 / 0.333, 1 / 0.75, 1.0, 1 / 1.25, 0.125}) {
        for (int n = 0; n < 4; ++n) {
            const double ox = offset(random), oy = offset(random) * 2 / 3;
            TMTC view(97, 61);
            RotatedNearestView(Workers(1), source, view, backdrop, ox, oy, scale, 0.0);
            std::vector<int32_t> columns, rows;
            NearestViewGrid(97, 61, 300, 200, ox, oy, scale, columns, rows);
            for (int i = 0; i < 61; ++i)
                for (int j = 0; j < 97; ++j) {
                    const bool shown = columns[size_t(j)] >= 0 && rows[size_t(i)] >= 0;
                    ASSERT_EQ(shown ? source.At(columns[size_t(j)], rows[size_t(i)]) : backdrop, view.At(j, i))
                        << "scale " << scale << " at " << j << "," << i;
                }
        }
    }
}

TEST(ViewSamplers, AreaViews)
{
    TMTC source(8, 6), view(8, 6);
    Numbered(source);
    CScaleImageTMTC resampler(nullptr, nullptr);
    ASSERT_TRUE(RotatedAreaView(Workers(1), view, source, resampler, 0x00ABCDEF, 1.0, 0.0, {0, 0, 8, 6}, 4, 3));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(source.At(x, y), view.At(x, y)) << x << "," << y;
    ASSERT_TRUE(RotatedAreaView(Workers(1), view, source, resampler, 0x00ABCDEF, 1.0, 0.0, {0, 0, 8, 6}, 40, 30));
    EXPECT_EQ(0x00ABCDEFu, view.At(4, 4)) << "squares outside the source take the backdrop";
    EXPECT_FALSE(RotatedAreaView(Workers(1), view, source, resampler, 0, 1.0, 0.0, {20, 20, 4, 4}, 4, 3));
}

// Squares of side up to one pixel at every kind of position: aligned and not, crossing a
// pixel edge or within one pixel, touching the source's edges, partly or wholly outside, in
// runs that are not a multiple of eight long. Each must be the per-pixel average.
TEST(ViewSamplers, SmallSquaresGiveThePerPixelAverage)
{
    TMTC source(37, 29);
    std::mt19937 random(3);
    for (int32_t y = 0; y < source.Height(); ++y)
        for (int32_t x = 0; x < source.Width(); ++x)
            source.At(x, y) = y % 5 == 2 ? 0xFFFFFFFFu : y % 5 == 4 ? 0u : uint32_t(random());
    CScaleImageTMTC sampler(&source, nullptr);
    const int64_t sizes[] = {0x10000, 0xFFFF, 0x8000, 0xC350, 1, 0x4000};
    for (int64_t size : sizes) {
        std::vector<int64_t> lefts, tops;
        for (int i = 0; i < 203; ++i) {
            const bool aligned = i % 7 == 0, edge = i % 11 == 0;
            int64_t x = int64_t(random() % (37u << 16)), y = int64_t(random() % (29u << 16));
            if (aligned)
                x &= ~int64_t(0xFFFF);
            if (edge)
                y = (int64_t(29) << 16) - size; // the square's bottom on the source's last row
            if (i % 13 == 0)
                x = -int64_t(random() % 0x20000); // partly or wholly left of the source
            lefts.push_back(x);
            tops.push_back(y);
        }
        for (int32_t count : {203, 8, 5}) {
            std::vector<uint32_t> out(size_t(count), 0xDEADBEEF);
            sampler.SampleSquares(out.data(), count, lefts.data(), tops.data(), size, 0x00ABCDEF);
            for (int32_t i = 0; i < count; ++i) {
                uint32_t expected = 0x00ABCDEF;
                sampler.SamplePixel(&expected, lefts[size_t(i)], tops[size_t(i)], lefts[size_t(i)] + size,
                                    tops[size_t(i)] + size);
                ASSERT_EQ(expected, out[size_t(i)]) << "size " << size << ", square " << i << " of " << count;
            }
        }
    }
}

// Views of a picture whose rows do not divide into the workers' pieces evenly, turned and
// scaled both ways: three threads give the bytes of one.
TEST(ViewSamplers, ViewsOnSeveralThreadsEqualOne)
{
    TMTC source(301, 233);
    std::mt19937 random(9);
    for (int32_t y = 0; y < source.Height(); ++y)
        for (int32_t x = 0; x < source.Width(); ++x)
            source.At(x, y) = uint32_t(random());
    const Workers one(1), three(3);
    const struct {
        double zoom, degrees;
    } views[] = {{1.0, 30}, {1.0, 0}, {2.5, 75}, {0.333, 200}, {1.75, 0}};
    for (const auto &v : views) {
        const double angle = v.degrees * M_PI / 180;
        TMTC a(257, 199), b(257, 199), c(257, 199), d(257, 199);
        CScaleImageTMTC resampler(nullptr, nullptr);
        ASSERT_TRUE(RotatedAreaView(one, a, source, resampler, 0x00808080, v.zoom, angle, {0, 0, 257, 199}, 150, 110));
        ASSERT_TRUE(RotatedAreaView(three, b, source, resampler, 0x00808080, v.zoom, angle, {0, 0, 257, 199}, 150, 110));
        RotatedNearestView(one, source, c, 0x00808080, 150, 110, 1 / v.zoom, angle);
        RotatedNearestView(three, source, d, 0x00808080, 150, 110, 1 / v.zoom, angle);
        for (int32_t y = 0; y < a.Height(); ++y)
            for (int32_t x = 0; x < a.Width(); ++x) {
                ASSERT_EQ(a.At(x, y), b.At(x, y)) << "area view, zoom " << v.zoom << ", at " << x << "," << y;
                ASSERT_EQ(c.At(x, y), d.At(x, y)) << "nearest view, zoom " << v.zoom << ", at " << x << "," << y;
            }
    }
}

} // namespace
} // namespace pv
