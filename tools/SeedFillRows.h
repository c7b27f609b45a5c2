// The seed fills' work on a run of a row at a time: the graded coverage of each distance from
// the seed (0 beyond the tolerance), the coverage of a run of pixels by their colour distance,
// and bit masks of the zero and non-zero bytes of a run, from which the fill reads the open
// pixels and the starts of runs. Each has a vector form (SeedFillKernelsAvx2.cpp) that gives
// the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pv {

// max(1, (tolerance - d) · 255 / tolerance) for a distance d within the tolerance, else 0.
class SeedCoverage {
public:
    // Tolerances below this (2t² for t up to 181) have a table, and the vector kernels' quotient
    // in float is exact for them.
    static constexpr uint32_t kTableLimit = 65536;

    explicit SeedCoverage(uint32_t tolerance) { Set(tolerance); }
    void Set(uint32_t tolerance);
    uint32_t Tolerance() const { return tolerance_; }
    uint8_t Of(uint32_t d) const
    {
        if (d > tolerance_)
            return 0;
        return table_.empty() ? Computed(d) : table_[d];
    }
private:
    uint8_t Computed(uint32_t d) const;

    uint32_t tolerance_ = 0;
    double reciprocal_ = 0;
    std::vector<uint8_t> table_;
};

// Bit i of the result tells whether bytes[i] is zero (ZeroBytes) or not (NonZeroBytes), for
// i < n ≤ 64.
uint64_t ZeroBytes(const uint8_t *bytes, int32_t n);
uint64_t NonZeroBytes(const uint8_t *bytes, int32_t n);

// cover[i] = the coverage of the squared red, green and blue distance of pixels[i] from seed.
void RgbCovers(const uint32_t *pixels, int32_t n, uint32_t seed, const SeedCoverage &coverage, uint8_t *cover);

} // namespace pv
