// The pixel matrix's three taps against the formula, byte by byte, for whole weights (the
// sharp filters', computed in integers) and real ones, including a zero weight sum.
#include "filters/TPixelMatrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace pv::filters {
namespace {

TEST(PixelMatrix, ThreeTapsFollowTheFormula)
{
    const std::array<float, 9> matrices[] = {
        {-1, -1, -1, -1, 9, -1, -1, -1, -1},
        {-1, -1, -1, -1, 3, -1, -1, -1, -1},
        {0, 0, 0, 0.5f, 1.25f, -0.75f, 0, 0, 0},
        {0, 0, 0, 1, -2, 1, 0, 0, 0}, // the sum is 0: divided by 1
    };
    std::mt19937 random(7);
    for (const auto &w : matrices) {
        const TPixelMatrix matrix(w);
        const double sum = double(w[5]) + w[4] + w[3];
        for (int i = 0; i < 20000; ++i) {
            const uint32_t above = random(), centre = random(), below = random();
            uint32_t expected = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const double value = (double(w[5]) * ((above >> shift) & 0xFF) + double(w[4]) * ((centre >> shift) & 0xFF) +
                                      double(w[3]) * ((below >> shift) & 0xFF)) /
                                     (sum == 0 ? 1 : sum);
                expected |= uint32_t(std::clamp(std::trunc(value), 0.0, 255.0)) << shift;
            }
            ASSERT_EQ(expected, matrix.Evaluate(above, centre, below)) << w[4] << " " << above << " " << centre << " " << below;
        }
    }
}

} // namespace
} // namespace pv::filters
