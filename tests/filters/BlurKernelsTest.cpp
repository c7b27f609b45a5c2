// The box, motion and zoom blurs on cases small enough to work out by hand: which source
// pixels each result averages, the image's edge repeating its border pixels, and the far end
// of the widest layer, where 32-bit positions would overflow.
#include "filters/Kernels.h"

#include "BlurDefinitions.h"

#include <cmath>
#include <vector>

namespace pv::filters {
namespace {

using test::AverageOf;
using test::FilterFixture;

constexpr uint32_t kClear = 0x00FFFFFF; // a new layer's pixel

TEST(BoxBlurs, ALonePixelSpreadsOverItsSquare)
{
    const struct {
        bool (*blur)(const FilterTarget &);
        int reach;
        uint32_t spread; // 255 / 9 and 255 / 25 of alpha, red
    } cases[] = {{Blur, 1, 0x1CFF0000}, {StrongBlur, 2, 0x0AFF0000}};
    for (const auto &c : cases) {
        FilterFixture f(9, 9);
        std::vector<uint32_t> pixels(81, kClear);
        pixels[4 * 9 + 4] = 0xFFFF0000;
        f.Fill(pixels);
        ASSERT_TRUE(c.blur(f.Target()));
        const std::vector<uint32_t> after = f.Pixels();
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                EXPECT_EQ(std::abs(x - 4) <= c.reach && std::abs(y - 4) <= c.reach ? c.spread : kClear,
                          after[size_t(y * 9 + x)])
                    << "reach " << c.reach << " at (" << x << ", " << y << ")";
    }
}

TEST(BoxBlurs, TheEdgeRepeatsItsBorderPixels)
{
    // A row of red, clear and blue: every 3 x 3 square holds its three columns three times,
    // a column past the edge being the border pixel again.
    FilterFixture f(3, 1);
    f.Fill({0xFFFF0000, kClear, 0xFF0000FF});
    ASSERT_TRUE(Blur(f.Target()));
    // 6 opaque samples of 9: alpha 1530 / 9 = 170; the middle one's red and blue 3 x 255 x 255 / 1530.
    EXPECT_EQ((std::vector<uint32_t>{0xAAFF0000, 0xAA7F007F, 0xAA0000FF}), f.Pixels());
}

TEST(MotionBlur, AveragesFourSamplesAlongARowForDistanceOne)
{
    // Angle 0, distance 1: four samples from 1 to -1 by steps of -2/3, in 16.16 the start 65536
    // and the step trunc(-43690.67) = -43690: positions 65536, 21846, -21844, -65534, whose
    // nearest pixels are +1, 0, 0, -1 from the pixel.
    const std::vector<uint32_t> row = {0xFFC80000, 0xFF006400, 0x000000FF, 0x800000C8, 0xFF282828};
    FilterFixture f(5, 1);
    f.Fill(row);
    ASSERT_TRUE(MotionBlur(f.Target(), 0.0f, 1));
    EXPECT_EQ(
        (std::vector<uint32_t>{AverageOf(row, {1, 0, 0, 0}), AverageOf(row, {2, 1, 1, 0}), AverageOf(row, {3, 2, 2, 1}),
                               AverageOf(row, {4, 3, 3, 2}), AverageOf(row, {4, 4, 4, 3})}),
        f.Pixels());
    EXPECT_EQ(0xFF961900u, AverageOf(row, {1, 0, 0, 0})) << "the average itself: 3 parts 0xC8 red, 1 part 0x64 green";
}

TEST(ZoomBlur, AveragesSamplesTowardsAndAwayFromTheCentre)
{
    // A 9 x 1 layer, centre (4, 0), amount 2: half diagonal sqrt(4.5^2 + 0.5^2) = 4.5277, so
    // v = (x - 4) x trunc(65536 x 2 / 9.0554) = (x - 4) x 14474, and five samples from x - v by
    // v / 2. At x = 8: 466392, 495340, 524288, 553236, 582184 = pixels 7, 8, 8, 8, 9 (past the
    // edge: 8). At x = 7: 415330 .. 502174 by 21711 = 6, 7, 7, 7, 8. At x = 6: 5.56 .. 6.44, all
    // 6, and likewise the pixels nearer the centre stay themselves.
    std::vector<uint32_t> row;
    for (uint32_t i = 0; i < 9; ++i)
        row.push_back((i % 3 == 2 ? 0x40u : 0xFFu) << 24 | (i * 28) << 16 | (250 - i * 25));
    FilterFixture f(9, 1);
    f.Fill(row);
    ASSERT_TRUE(ZoomBlur(f.Target(), 4, 0, 2));
    EXPECT_EQ(
        (std::vector<uint32_t>{AverageOf(row, {1, 0, 0, 0, 0}), AverageOf(row, {2, 1, 1, 1, 0}), row[2], row[3], row[4],
                               row[5], row[6], AverageOf(row, {6, 7, 7, 7, 8}), AverageOf(row, {7, 8, 8, 8, 8})}),
        f.Pixels());
}

TEST(DirectionalBlurs, ReachPastTheFarEndOfTheWidestLayer)
{
    // On a layer 32,767 wide, the last pixel's 16.16 position is just below 2^31: its samples
    // beyond the edge wrap around in 32 bits and would read the red left half.
    const int32_t width = 32767;
    const struct {
        const char *name;
        bool (*blur)(const FilterTarget &);
    } cases[] = {
        {"motion", [](const FilterTarget &t) { return MotionBlur(t, 0.0f, 100); }},
        {"zoom", [](const FilterTarget &t) { return ZoomBlur(t, 0, 0, 100); }},
    };
    for (const auto &c : cases) {
        FilterFixture f(width, 1);
        std::vector<uint32_t> row(width, 0xFFFF0000);
        std::fill(row.begin() + width / 2, row.end(), 0xFF0000FF);
        f.Fill(row);
        ASSERT_TRUE(c.blur(f.Target())) << c.name;
        EXPECT_EQ(0xFF0000FFu, f.layer.Pixel(width - 1, 0)) << c.name;
        EXPECT_EQ(0xFFFF0000u, f.layer.Pixel(1, 0)) << c.name;
    }
}

} // namespace
} // namespace pv::filters
