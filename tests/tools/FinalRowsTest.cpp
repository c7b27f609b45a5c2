// The final operations along a row against the same operations pixel by pixel: every alpha
// under a spread of coverages and colours (their alpha too), rows long enough for the vector
// groups and a tail the groups leave.
#include "tools/FinalRows.h"

#include "tools/PixelPipeline.h"

#include "VectorPath.h"

#include <gtest/gtest.h>

#include <vector>

namespace pv {
namespace {

struct RowCase {
    const char *name;
    FinalColourOp op;
    void (*row)(uint32_t *pixels, const uint8_t *coverages, const uint32_t *colours, int32_t count);
};

const RowCase kRows[] = {
    {"alpha erase", AlphaEraseOp,
     [](uint32_t *pixels, const uint8_t *coverages, const uint32_t *, int32_t count) { AlphaEraseRow(pixels, coverages, count); }},
    {"alpha mix", AlphaMixOp, AlphaMixRow},
    {"plain mix", PlainMixOp, PlainMixRow},
};

TEST(FinalRows, SameAsTheOperationsPixelByPixel)
{
    test::NoteVectorPath();
    std::vector<uint32_t> under, colours;
    std::vector<uint8_t> coverages;
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t c = 0; c < 256; c += 5) {
            under.push_back((a << 24) | (a * 0x10203u + c * 0x30201u) % 0x1000000u);
            coverages.push_back(uint8_t(c));
            // Colours of many alphas, a quarter of them transparent (where alpha mixing can
            // leave nothing).
            const uint32_t alpha = (c / 5) % 4 == 0 ? 0 : (c * 7 + a) % 256;
            colours.push_back(alpha << 24 | (c * 0x20103u + a * 0x1F3u) % 0x1000000u);
        }
    for (const int32_t tail : {0, 3, 7}) // whole groups of eight, then rows the groups leave a tail of
        for (const RowCase &r : kRows) {
            SCOPED_TRACE(testing::Message() << r.name << ", tail " << tail);
            const int32_t count = int32_t(under.size()) - 8 + tail;
            std::vector<uint32_t> pixels = under, expected = under;
            r.row(pixels.data(), coverages.data(), colours.data(), count);
            const PixelPipeline plain;
            for (int32_t k = 0; k < count; ++k)
                if (coverages[size_t(k)])
                    r.op(expected[size_t(k)], coverages[size_t(k)], colours[size_t(k)], plain);
            for (size_t k = 0; k < pixels.size(); ++k)
                ASSERT_EQ(expected[k], pixels[k]) << "pixel " << k << " under " << std::hex << under[k] << " colour "
                                                  << colours[k] << std::dec << " coverage " << int(coverages[k]);
        }
}

} // namespace
} // namespace pv
