// The mosaic on cases worked out by hand: a cell's average and its alpha over n^2 samples,
// cells past the image's edge reading the edge pixels, cells without alpha left alone, and
// cells aligned to the layer rather than to the selection.
#include "filters/Kernels.h"

#include "BlurDefinitions.h"

#include <vector>

namespace pv::filters {
namespace {

using test::AverageOf;
using test::FilterFixture;

TEST(Mosaic, CellsOfTwo)
{
    const uint32_t a = 0xFFC81E00, b = 0xFF0032FA, c = 0x80646464, d = 0xFF000000;
    const struct {
        const char *what;
        int32_t width, height;
        std::vector<uint32_t> before, after;
    } cases[] = {
        {"a black and white checker turns grey", 2, 2, {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000},
         std::vector<uint32_t>(4, 0xFF7F7F7F)},
        {"one opaque pixel of four: alpha 255 / 4, its colour", 2, 2, {0x00FFFFFF, 0xFF204060, 0x00000000, 0x00FFFFFF},
         std::vector<uint32_t>(4, 0x3F204060)},
        {"a cell without alpha keeps its pixels", 2, 2, {0x00123456, 0x00654321, 0x00000000, 0x00FFFFFF},
         {0x00123456, 0x00654321, 0x00000000, 0x00FFFFFF}},
        // 3 x 3: the right cells read column 2 twice, the bottom ones row 2, the corner one
        // pixel (2, 2) four times.
        {"cells past the edge read the edge pixels", 3, 3, {a, b, c, d, a, b, c, d, a}, {}},
    };
    for (const auto &test : cases) {
        FilterFixture f(test.width, test.height);
        f.Fill(test.before);
        ASSERT_TRUE(Mosaic(f.Target(), 2)) << test.what;
        std::vector<uint32_t> after = test.after;
        if (after.empty()) {
            const std::vector<uint32_t> &p = test.before;
            const uint32_t topLeft = AverageOf(p, {0, 1, 3, 4}), topRight = AverageOf(p, {2, 2, 5, 5});
            const uint32_t bottomLeft = AverageOf(p, {6, 7, 6, 7}), corner = p[8];
            after = {topLeft, topLeft, topRight, topLeft, topLeft, topRight, bottomLeft, bottomLeft, corner};
        }
        EXPECT_EQ(after, f.Pixels()) << test.what;
    }
}

TEST(Mosaic, CellsAlignToTheLayerNotToTheSelection)
{
    // With the layer 10 pixels right of the paper, the selection's region starts at layer
    // column 10, inside the cell 8..11 of size 4: columns 10 and 11 take that whole cell's
    // average, columns 8 and 9 (unselected) stay.
    FilterFixture f(20, 1);
    std::vector<uint32_t> row;
    for (uint32_t i = 0; i < 20; ++i)
        row.push_back(0xFF000000 | i * 12 << 16 | (240 - i * 12));
    f.Fill(row);
    f.Select({0, 0, 20, 1}, 255);
    f.offsetX = 10;
    ASSERT_TRUE(Mosaic(f.Target(), 4));
    const std::vector<uint32_t> after = f.Pixels();
    EXPECT_EQ(std::vector<uint32_t>(row.begin(), row.begin() + 10),
              std::vector<uint32_t>(after.begin(), after.begin() + 10));
    EXPECT_EQ(AverageOf(row, {8, 9, 10, 11}), after[10]);
    EXPECT_EQ(AverageOf(row, {8, 9, 10, 11}), after[11]);
    EXPECT_EQ(AverageOf(row, {12, 13, 14, 15}), after[15]);
    EXPECT_EQ(AverageOf(row, {16, 17, 18, 19}), after[16]);
}

TEST(Mosaic, RefusesCellsBelowTwo)
{
    FilterFixture f(4, 4);
    f.Fill(std::vector<uint32_t>(16, 0xFF102030));
    EXPECT_FALSE(Mosaic(f.Target(), 1));
}

} // namespace
} // namespace pv::filters
