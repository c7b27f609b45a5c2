// Quarter turns, flips and reductions of block colour images.
#include "raster/CBlockVMTC.h"

#include <gtest/gtest.h>

namespace pv {
namespace {


TEST(BlockGeometry, QuarterTurns)
{
    // Each pixel holds 10 y + x, so row 0 reads 0, 1, 2 and row 1 reads 10, 11, 12, and every
    // value shows where it came from.
    CBlockVMTC image(3, 2); // pixel (x, y) is 10 y + x
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.WritePixel(x, y, uint32_t(10 * y + x));
    struct Case {
        bool clockwise;
        // rows[j][i] is the value expected at (i, j) of the 2 x 3 result; clockwise, (0, 0) takes
        // the source's bottom-left 10 and (1, 0) its top-left 0, while counter-clockwise (0, 0)
        // takes the top-right 2.
        uint32_t rows[3][2];
    } cases[] = {
        {true, {{10, 0}, {11, 1}, {12, 2}}},
        {false, {{2, 12}, {1, 11}, {0, 10}}},
    };
    for (const Case &c : cases) {
        TMTC dest;
        // The plain-image overload is handed an empty image and must size it to the turned 2 x 3
        // itself.
        ASSERT_TRUE(image.Rotate90Into(dest, c.clockwise));
        ASSERT_EQ(2, dest.Width());
        ASSERT_EQ(3, dest.Height());
        // The block overload writes at a position, so its destination is created at the turned
        // size first.
        CBlockVMTC block(2, 3);
        ASSERT_TRUE(image.Rotate90Into(block, {0, 0}, c.clockwise));
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(c.rows[j][i], dest.At(i, j)) << c.clockwise << " " << i << "," << j;
                EXPECT_EQ(c.rows[j][i], block.Pixel(i, j)) << c.clockwise << " " << i << "," << j;
            }
    }
}

TEST(BlockGeometry, FlipsAcrossTileBordersOfOddSizes)
{
    // Neither side is a multiple of 32, so the last tile column and row are only partly inside the
    // image and the flips must move pixels between tiles of different valid sizes.
    CBlockVMTC image(37, 35);
    for (int y = 0; y < 35; ++y)
        for (int x = 0; x < 37; ++x)
            image.WritePixel(x, y, uint32_t(y * 100 + x));
    CBlockVMTC h, v, r;
    // Three separate copies are each changed in place, so every check compares against the
    // untouched original.
    h.CreateAsCopy(image);
    v.CreateAsCopy(image);
    r.CreateAsCopy(image);
    ASSERT_TRUE(h.FlipHorizontal({0, 0, 37, 35}));
    ASSERT_TRUE(v.FlipVertical({0, 0, 37, 35}));
    ASSERT_TRUE(r.Rotate180({0, 0, 37, 35}));
    for (int y = 0; y < 35; ++y)
        for (int x = 0; x < 37; ++x) {
            // 36 - x is width - 1 - x: column 0 must receive column 36.
            ASSERT_EQ(image.Pixel(36 - x, y), h.Pixel(x, y));
            ASSERT_EQ(image.Pixel(x, 34 - y), v.Pixel(x, y));
            ASSERT_EQ(image.Pixel(36 - x, 34 - y), r.Pixel(x, y));
        }
}

TEST(BlockGeometry, Reductions)
{
    CBlockVMTC image(4, 4);
    image.SetEveryTile(0xFF000000);
    image.WritePixel(0, 0, 0xFF0000FF);
    image.WritePixel(1, 0, 0xFF0000FF);
    TMTC thumb(2, 2);
    // Sixteen source pixels are reduced into a 2 x 2 region of the thumbnail.
    ASSERT_TRUE(image.ReduceInto(thumb, {0, 0, 2, 2}, {0, 0, 4, 4}));
    // Boxes of 3 x 3 from (0, 0), (2, 0), ...: two of nine samples are blue.
    EXPECT_EQ(0xFF000000u | (2 * 255 / 9), thumb.At(0, 0));
    // The box for (1, 1) holds no blue sample, so the result is plain opaque black.
    EXPECT_EQ(0xFF000000u, thumb.At(1, 1));
    EXPECT_FALSE(image.ReduceInto(thumb, {0, 0, 0, 2}, {0, 0, 4, 4})) << "a zero size does nothing";

    CBlockVMTC big(64, 64), half(32, 32);
    big.SetEveryTile(0x80102030);
    ASSERT_TRUE(big.ReduceInto(half));
    // Averaging identical samples must give the same value back, the half alpha included.
    EXPECT_EQ(0x80102030u, half.Pixel(5, 5));
    EXPECT_EQ(0, half.AllocatedTiles()) << "compacted after the reduction";
}

} // namespace
} // namespace pv

namespace pv {
namespace {

TEST(BlockPlanes, PlanesBitsAndAlpha)
{
    CBlockVMTC image(40, 4);
    const uint8_t reds[4] = {10, 20, 30, 40};
    // Plane 2 is the byte at bits 16 to 23; x = 32 gets reds[2] = 30 = 0x1E while the other bytes
    // keep the default.
    ASSERT_TRUE(image.WritePlaneRow(30, 1, 4, reds, 2)); // across the tile border at 32
    EXPECT_EQ(0x001EFFFFu, image.Pixel(32, 1));
    uint8_t back[4] = {};
    ASSERT_TRUE(image.ReadPlaneRow(30, 1, 4, back, 2));
    // back[3] is pixel 33, which received reds[3] = 40.
    EXPECT_EQ(40, back[3]);
    EXPECT_FALSE(image.WritePlaneRow(0, 1, 4, reds, 4)) << "no fifth plane";
    EXPECT_FALSE(image.WritePlaneRow(0, 9, 4, reds, 0)) << "a row outside the image";

    const uint8_t bits[1] = {0xA0}; // 1010 0000
    // The high bit is the leftmost pixel: a set bit writes 0x00000000 and a clear bit 0x00FFFFFF.
    ASSERT_TRUE(image.WriteBitRow(3, 2, 4, bits)); // x rounds down to 0
    EXPECT_EQ(0x00000000u, image.Pixel(0, 2));
    EXPECT_EQ(0x00FFFFFFu, image.Pixel(1, 2));
    EXPECT_EQ(0x00000000u, image.Pixel(2, 2));

    // Rows reaching past both edges of an image of three tiles across, through allocated tiles
    // (row 1) and unallocated ones (row 35), read what the pixels hold, the default outside.
    CBlockVMTC wide(70, 40);
    std::vector<uint8_t> ramp(80);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = uint8_t(i * 3);
    // The row starts 5 pixels left of the image, so pixel 0 gets ramp[5], pixel 69 gets ramp[74]
    // and the last five values fall past the right edge.
    ASSERT_TRUE(wide.WritePlaneRow(-5, 1, 80, ramp.data(), 1));
    EXPECT_EQ(uint32_t(ramp[5]) << 8 | 0x00FF00FFu, wide.Pixel(0, 1));
    EXPECT_EQ(uint32_t(ramp[74]) << 8 | 0x00FF00FFu, wide.Pixel(69, 1));
    for (const int32_t y : {1, 35}) {
        std::vector<uint8_t> read(78);
        ASSERT_TRUE(wide.ReadPlaneRow(-3, y, 78, read.data(), 1));
        for (int32_t i = 0; i < 78; ++i)
            ASSERT_EQ(uint8_t(wide.PixelOrDefault(i - 3, y) >> 8), read[size_t(i)]) << y << " " << i;
    }

    std::vector<uint8_t> alpha(40 * 4, 255);
    // One alpha byte per pixel, exchanged with the image's: the image becomes opaque and the
    // buffer receives the old zeros.
    ASSERT_TRUE(image.SwapAlpha(alpha.data()));
    EXPECT_EQ(0, alpha[0]) << "the old alpha comes back";
    EXPECT_EQ(0xFF1EFFFFu, image.Pixel(32, 1)) << "colour kept";
    uint8_t a[2] = {};
    // The rectangle reaches past the right and bottom edges; the first byte is the alpha of pixel
    // (39, 3), 255 since the swap.
    ASSERT_TRUE(image.ReadAlpha({39, 3, 5, 5}, a));
    EXPECT_EQ(255, a[0]);
}

} // namespace
} // namespace pv
