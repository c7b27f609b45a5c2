// The pixel matrix's three taps against the formula, byte by byte, for whole weights (the
// sharp filters', computed in integers, eight pixels at a time where the sums fit 16-bit lanes)
// and real ones, including a zero and a negative weight sum; one pixel at a time and by rows
// whose length is not a multiple of eight.
#include "filters/TPixelMatrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace pv::filters {
namespace {

uint32_t Formula(const std::array<float, 9> &w, uint32_t above, uint32_t centre, uint32_t below)
{
    const double sum = double(w[5]) + w[4] + w[3];
    uint32_t expected = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double value = (double(w[5]) * ((above >> shift) & 0xFF) + double(w[4]) * ((centre >> shift) & 0xFF) +
                              double(w[3]) * ((below >> shift) & 0xFF)) /
                             (sum == 0 ? 1 : sum);
        expected |= uint32_t(std::clamp(std::trunc(value), 0.0, 255.0)) << shift;
    }
    return expected;
}

TEST(PixelMatrix, ThreeTapsFollowTheFormula)
{
    const std::array<float, 9> matrices[] = {
        {-1, -1, -1, -1, 9, -1, -1, -1, -1},
        {-1, -1, -1, -1, 3, -1, -1, -1, -1},
        {0, 0, 0, 2, 5, 2, 0, 0, 0},       // divided by 9 through a multiplication
        {0, 0, 0, 100, 200, 100, 0, 0, 0}, // sums beyond 16-bit lanes
        {0, 0, 0, -3, 1, -3, 0, 0, 0},     // a negative weight sum
        {0, 0, 0, 0.5f, 1.25f, -0.75f, 0, 0, 0},
        {0, 0, 0, 1, -2, 1, 0, 0, 0}, // the sum is 0: divided by 1
    };
    std::mt19937 random(7);
    constexpr int32_t kRow = 37;
    for (const auto &w : matrices) {
        const TPixelMatrix matrix(w);
        for (int row = 0; row < 600; ++row) {
            std::vector<uint32_t> above(kRow), centre(kRow), below(kRow), out(kRow);
            for (int32_t i = 0; i < kRow; ++i)
                above[i] = random(), centre[i] = random(), below[i] = random();
            matrix.EvaluateRow(above.data(), centre.data(), below.data(), kRow, out.data());
            for (int32_t i = 0; i < kRow; ++i) {
                const uint32_t expected = Formula(w, above[i], centre[i], below[i]);
                ASSERT_EQ(expected, matrix.Evaluate(above[i], centre[i], below[i])) << w[4] << " " << above[i];
                ASSERT_EQ(expected, out[i]) << "by rows: " << w[4] << " pixel " << i;
            }
        }
    }
}

} // namespace
} // namespace pv::filters
