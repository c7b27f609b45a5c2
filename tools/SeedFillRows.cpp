// The seed fills' run-at-a-time helpers: the scalar forms, and the choice of the vector ones.
#include "tools/SeedFillRows.h"

#include "raster/CpuFeatures.h"
#include "tools/SeedFillKernels.h"

namespace pv {

void SeedCoverage::Set(uint32_t tolerance)
{
    tolerance_ = tolerance;
    reciprocal_ = 1.0 / tolerance;
    table_.clear();
    if (tolerance >= kTableLimit)
        return;
    table_.resize(std::size_t(tolerance) + 1);
    for (uint32_t d = 0; d <= tolerance; ++d)
        table_[d] = Computed(d);
}

uint8_t SeedCoverage::Computed(uint32_t d) const
{
    if (d == 0)
        return 255;
    // (n + 0.5) / tolerance lies at least 0.5 / tolerance from any integer, far more than the
    // rounding of the product, so truncating it gives the integer quotient.
    const double n = double(uint64_t(tolerance_ - d) * 255u) + 0.5;
    const uint32_t q = uint32_t(n * reciprocal_);
    return uint8_t(q > 0 ? q : 1);
}

namespace {

uint64_t ByteBits(const uint8_t *bytes, int32_t n, bool zero)
{
    uint64_t bits = 0;
    int32_t i = VectorKernelsAvailable() ? kernels::ByteBitsAvx2(bytes, n, zero, bits) : 0;
    for (; i < n; ++i)
        bits |= uint64_t((bytes[i] == 0) == zero) << i;
    return bits;
}

} // namespace

uint64_t ZeroBytes(const uint8_t *bytes, int32_t n)
{
    return ByteBits(bytes, n, true);
}

uint64_t NonZeroBytes(const uint8_t *bytes, int32_t n)
{
    return ByteBits(bytes, n, false);
}

void RgbCovers(const uint32_t *pixels, int32_t n, uint32_t seed, const SeedCoverage &coverage, uint8_t *cover)
{
    int32_t i = 0;
    if (coverage.Tolerance() < SeedCoverage::kTableLimit && VectorKernelsAvailable())
        i = kernels::RgbCoversAvx2(pixels, n, seed, coverage.Tolerance(), cover);
    for (; i < n; ++i) {
        const int32_t db = int32_t(seed & 0xFF) - int32_t(pixels[i] & 0xFF);
        const int32_t dg = int32_t((seed >> 8) & 0xFF) - int32_t((pixels[i] >> 8) & 0xFF);
        const int32_t dr = int32_t((seed >> 16) & 0xFF) - int32_t((pixels[i] >> 16) & 0xFF);
        cover[i] = coverage.Of(uint32_t(db * db + dg * dg + dr * dr));
    }
}

} // namespace pv
