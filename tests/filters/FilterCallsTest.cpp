// Filters as recordings carry them: every code has its argument count, and arguments from a
// recording are limited before a kernel sees them — a float that is not a finite number, or
// posterise levels or a mosaic cell below 2, refuses the call, an empty region refuses it
// without touching the layer.
#include "filters/FilterCalls.h"

#include "FilterFixture.h"

#include <array>
#include <cmath>
#include <limits>

namespace pv::filters {
namespace {

std::array<int32_t, 4> Sides(const std::optional<SExtent> &r)
{
    return r ? std::array<int32_t, 4>{r->x, r->y, r->width, r->height} : std::array<int32_t, 4>{-1, -1, -1, -1};
}

TEST(FilterCalls, ArgumentCountsAndRefusals)
{
    const struct {
        FilterCode code;
        int count;
    } counts[] = {{FilterCode::Blur, 0},       {FilterCode::MotionBlur, 2},  {FilterCode::ZoomBlur, 4},
                  {FilterCode::Levels, 6},     {FilterCode::Gamma, 4},       {FilterCode::GaussianBlur, 2},
                  {FilterCode::Monochrome, 0}, {FilterCode::Posterize, 2},   {FilterCode(99), -1}};
    for (const auto &c : counts)
        EXPECT_EQ(c.count, ArgumentCount(c.code)) << int(c.code);

    test::FilterFixture f(8, 8);
    f.Fill(std::vector<uint32_t>(64, 0xFF808080u));
    const std::vector<uint32_t> before = f.Pixels();
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
        EXPECT_FALSE(RunFilter(f.Target(), {FilterCode::GaussianBlur, {0, FloatBits(bad)}}));
        EXPECT_FALSE(RunFilter(f.Target(), {FilterCode::MotionBlur, {FloatBits(bad), 5}}));
        EXPECT_FALSE(RunFilter(f.Target(), {FilterCode::Gamma, {0, FloatBits(1), FloatBits(bad), FloatBits(1)}}));
    }
    EXPECT_EQ(before, f.Pixels());
}

// Levels or a cell below 2 mean no posterise and no mosaic: such a word from a recording
// refuses the call and leaves the layer, where raising it to 2 would have changed every pixel.
TEST(FilterCalls, PosteriseAndMosaicBelowTwoLeaveTheLayerAlone)
{
    test::FilterFixture f(8, 8);
    std::vector<uint32_t> ramp;
    for (uint32_t i = 0; i < 64; ++i)
        ramp.push_back(0xFF000000u | i * 0x030405u);
    f.Fill(ramp);
    for (const FilterCode code : {FilterCode::Posterize, FilterCode::Mosaic}) {
        for (const uint32_t value : {1u, 0u, uint32_t(-1)}) {
            EXPECT_FALSE(RunFilter(f.Target(), {code, {0, value}})) << int(code) << " with " << int32_t(value);
            EXPECT_EQ(ramp, f.Pixels()) << int(code) << " with " << int32_t(value);
        }
    }
}

TEST(FilterCalls, TheRegionFollowsTheSelectionAndTheLayersOffsets)
{
    test::FilterFixture f(100, 80);
    EXPECT_EQ((std::array<int32_t, 4>{0, 0, 100, 80}), Sides(FilterRegion(f.Target())));
    f.Select({40, 40, 45, 45}, 255);
    // The selection's tiles (64 x 64 for masks), moved into the layer by its offsets.
    EXPECT_EQ((std::array<int32_t, 4>{0, 0, 64, 64}), Sides(FilterRegion(f.Target())));
    f.offsetX = 10;
    f.offsetY = 20;
    EXPECT_EQ((std::array<int32_t, 4>{10, 20, 64, 60}), Sides(FilterRegion(f.Target())));
    f.offsetX = 100; // the selection lies left of the layer's image
    EXPECT_FALSE(FilterRegion(f.Target()));
}

TEST(FilterCalls, WritingMixesAlphaFirstUnlessItIsKept)
{
    uint32_t pixel = 0x80FF0000u;
    WriteResult(pixel, 0xFF0000FFu, 255, false);
    EXPECT_EQ(0xFF0000FFu, pixel);
    pixel = 0x80FF0000u;
    WriteResult(pixel, 0xFF0000FFu, 255, true);
    EXPECT_EQ(0x800000FFu, pixel) << "the alpha kept";
    pixel = 0x00123456u;
    WriteResult(pixel, 0x00FFFFFFu, 200, false);
    EXPECT_EQ(0x00123456u, pixel) << "no alpha, no colour";
    pixel = 0xFF000000u;
    WriteResult(pixel, 0xFFFEFEFEu, 128, false);
    EXPECT_EQ(0xFF7F7F7Fu, pixel) << "half-way";
    WriteResult(pixel, 0x00FFFFFFu, 0, false);
    EXPECT_EQ(0xFF7F7F7Fu, pixel) << "weight 0 changes nothing";
}

} // namespace
} // namespace pv::filters
