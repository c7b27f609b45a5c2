// The Gaussian blur: its weights and reach, a strength of 0 or less giving the source back,
// and cases of strength 1 worked out by hand, the scratch left of a selection included.
#include "filters/GaussianTaps.h"
#include "filters/Kernels.h"

#include "FilterFixture.h"

#include <cstdlib>
#include <numeric>

namespace pv::filters {
namespace {

using test::FilterFixture;

constexpr uint32_t kClear = 0x00FFFFFF;

TEST(GaussianTaps, ReachWhereTheWeightFallsBelowOnePercent)
{
    // Normalised weights 0.399 e^(-d^2/2) for strength 1: 0.054 at d = 2, 0.0044 at d = 3.
    // Strength 2: 0.027 at d = 4, 0.0088 at d = 5. Strength 10: 0.0111 at 16, 0.0094 at 17.
    // Five pixels at strength 10 weigh about a fifth each; one pixel weighs it all.
    const struct {
        int32_t size;
        float strength;
        int32_t reach, middleWeight;
    } cases[] = {{101, 1, 3, 6536}, {101, 2, 5, 3268}, {101, 10, 17, 653}, {5, 10, 3, 3309}, {1, 1, 1, 16384}};
    for (const auto &c : cases) {
        const GaussianTaps taps(c.size, c.strength);
        EXPECT_EQ(c.reach, taps.reach) << c.size << " at " << c.strength;
        EXPECT_EQ(c.middleWeight, taps.At(0)) << c.size << " at " << c.strength;
        EXPECT_LE(std::accumulate(taps.weights.begin(), taps.weights.end(), 0), GaussianTaps::kOne);
        for (int32_t k = 1; k <= c.size / 2; ++k)
            EXPECT_EQ(taps.At(-k), taps.At(k)) << "symmetric about the middle";
        EXPECT_EQ(0, taps.At(c.size - c.size / 2)) << "nothing past the end";
        EXPECT_EQ(0, taps.At(-c.size / 2 - 1)) << "nothing before the start";
    }
}

TEST(GaussianBlur, StrengthZeroOrBelowGivesTheSourceBack)
{
    for (const float strength : {0.0f, -3.0f}) {
        FilterFixture f(40, 40);
        std::vector<uint32_t> pixels(1600);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint32_t(i * 2654435761u);
        f.Fill(pixels);
        f.layer.WritePixel(5, 5, 0x12345678); // the layer differs from its copy
        ASSERT_TRUE(GaussianBlur(f.Target(), strength));
        EXPECT_EQ(pixels, f.Pixels()) << strength;
    }
}

TEST(GaussianBlur, StrengthOneAlongARow)
{
    // One row: the vertical pass keeps every pixel. Across 9 pixels the weights of strength 1
    // are 6536, 3964, 884 and 72 (of 16384) at distances 0 to 3, reaching 3. Red at 3, blue at
    // 5, the rest clear. At 4: red and blue at 3964 each, 2 of 7 samples opaque. At 3: red at
    // 6536, blue at 884: red 255 x 6536 / 7420 = 224, blue 30. At 0: 4 samples in the image,
    // red at 72 alone.
    FilterFixture f(9, 1);
    std::vector<uint32_t> row(9, kClear);
    row[3] = 0xFFFF0000;
    row[5] = 0xFF0000FF;
    f.Fill(row);
    ASSERT_TRUE(GaussianBlur(f.Target(), 1));
    EXPECT_EQ((std::vector<uint32_t>{0x3FFF0000, // 255 / 4
                                     0x33FF0000, // 255 / 5
                                     0x55FA0004, // 510 / 6, red 255 x 3964 / 4036, blue 255 x 72 / 4036
                                     0x48E0001E, // 510 / 7
                                     0x487F007F, // 510 / 7, half and half
                                     0x481E00E0, 0x550400FA, 0x330000FF, 0x3F0000FF}),
              f.Pixels());
}

TEST(GaussianBlur, ALonePixelSpreadsOverItsReach)
{
    // Strength 1 reaches 3 both ways. Down the pixel's column 7 samples, one opaque: alpha
    // 255 / 7 = 36; then across each of those rows 7 samples, one of alpha 36: 36 / 7 = 5.
    FilterFixture f(15, 15);
    std::vector<uint32_t> pixels(225, kClear);
    pixels[7 * 15 + 7] = 0xFF00FF00;
    f.Fill(pixels);
    ASSERT_TRUE(GaussianBlur(f.Target(), 1));
    const std::vector<uint32_t> after = f.Pixels();
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x)
            EXPECT_EQ(std::abs(x - 7) <= 3 && std::abs(y - 7) <= 3 ? 0x0500FF00u : kClear, after[size_t(y * 15 + x)])
                << "(" << x << ", " << y << ")";
}

TEST(GaussianBlur, TheScratchLeftOfASelectionIsTransparent)
{
    // Selected from column 64 on (a mask tile's edge): the scratch still starts at column 0,
    // its columns left of the region transparent, so the first selected pixel averages 4
    // opaque samples of 7. Past the layer's right edge there are no samples at all.
    FilterFixture f(100, 1);
    f.Fill(std::vector<uint32_t>(100, 0xFF808080));
    f.Select({64, 0, 100, 1}, 255);
    ASSERT_TRUE(GaussianBlur(f.Target(), 1));
    const std::vector<uint32_t> after = f.Pixels();
    EXPECT_EQ(0xFF808080u, after[63]) << "outside the region";
    EXPECT_EQ(0x91808080u, after[64]) << "1020 / 7";
    EXPECT_EQ(0xB6808080u, after[65]) << "1275 / 7";
    EXPECT_EQ(0xDA808080u, after[66]) << "1530 / 7";
    EXPECT_EQ(0xFF808080u, after[67]);
    EXPECT_EQ(0xFF808080u, after[99]) << "4 samples, all opaque";
}

} // namespace
} // namespace pv::filters
