// A soft dab's coverage row, eight pixels at a time where the processor has AVX2. The vector
// part is built for AVX2 without FMA: a fused multiply-add would round differently.
#include "tools/ProfileCoverages.h"

#include "raster/CpuFeatures.h"
#include "tools/DabProfiles.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>

namespace pv {
namespace {

uint8_t CoverageOf(int32_t i, double x, double dy2, double scale, double r2, const int32_t *profile, int64_t strength)
{
    const double dx = i + 0.5 - x, d2 = dx * dx + dy2;
    if (d2 >= r2)
        return 0;
    const int32_t index = std::min(kProfileSize - 1, int32_t(std::sqrt(d2) * scale));
    return uint8_t(std::clamp<int64_t>((profile[index] * strength) >> 32, 0, 255));
}

// The profile's entries are 0..255.0 in 16.16 and the strength below 2^32 here, so each
// product fits the 64-bit lanes of an unsigned 32 × 32 multiply, and the product shifted down
// by 32 fits 32 bits. The pixel middles i + 0.5 are exact doubles stepped by whole numbers.
__attribute__((target("avx2"))) int32_t Coverages8(uint8_t *out, int32_t count, int32_t x0, double x, double dy2,
                                                    double scale, double r2, const int32_t *profile, uint32_t strength)
{
    const __m256d vx = _mm256_set1_pd(x), vdy2 = _mm256_set1_pd(dy2), vscale = _mm256_set1_pd(scale);
    const __m256d vr2 = _mm256_set1_pd(r2), eight = _mm256_set1_pd(8);
    const __m256i last = _mm256_set1_epi32(kProfileSize - 1), most = _mm256_set1_epi32(255);
    const __m256i vstrength = _mm256_set1_epi64x(int64_t(strength));
    const __m256i high = _mm256_set1_epi64x(int64_t(0xFFFFFFFF00000000u));
    __m256d middles[2] = {_mm256_add_pd(_mm256_set1_pd(x0), _mm256_setr_pd(0.5, 1.5, 2.5, 3.5)),
                          _mm256_add_pd(_mm256_set1_pd(x0), _mm256_setr_pd(4.5, 5.5, 6.5, 7.5))};
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256d d2[2];
        __m128i index[2];
        for (int h = 0; h < 2; ++h) {
            const __m256d dx = _mm256_sub_pd(middles[h], vx);
            d2[h] = _mm256_add_pd(_mm256_mul_pd(dx, dx), vdy2);
            index[h] = _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_sqrt_pd(d2[h]), vscale));
            middles[h] = _mm256_add_pd(middles[h], eight);
        }
        // The inside flags of the eight lanes in order: the low halves of the 64-bit flags,
        // paired within 128-bit lanes, then the pairs put in place.
        const __m256 pairs = _mm256_shuffle_ps(_mm256_castpd_ps(_mm256_cmp_pd(d2[0], vr2, _CMP_LT_OQ)),
                                               _mm256_castpd_ps(_mm256_cmp_pd(d2[1], vr2, _CMP_LT_OQ)), 0x88);
        const __m256i in = _mm256_permute4x64_epi64(_mm256_castps_si256(pairs), 0xD8);
        // Lanes outside the radius read entry 0 and are cleared below.
        const __m256i at = _mm256_and_si256(_mm256_min_epi32(_mm256_set_m128i(index[1], index[0]), last), in);
        const __m256i entries = _mm256_i32gather_epi32(profile, at, 4);
        // Even lanes, then odd lanes, times the strength; the high halves of the products.
        const __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(entries, vstrength), 32);
        const __m256i odd = _mm256_and_si256(_mm256_mul_epu32(_mm256_srli_epi64(entries, 32), vstrength), high);
        const __m256i coverage = _mm256_and_si256(_mm256_min_epu32(_mm256_or_si256(even, odd), most), in);
        const __m128i words = _mm_packus_epi32(_mm256_castsi256_si128(coverage), _mm256_extracti128_si256(coverage, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(words, words));
    }
    return i;
}

} // namespace

void ProfileCoverages(uint8_t *out, int32_t count, int32_t x0, double x, double dy, double scale, double r2,
                      const int32_t *profile, int64_t strength)
{
    const double dy2 = dy * dy;
    // Only pixels within the row's reach w of the centre can lie inside: i + 0.5 − x within
    // ±w, give or take far less than a pixel of rounding. With a pixel to spare on each side,
    // and truncation (one off the floor or the ceiling at most) standing in for both. A short
    // row is worked whole: there, finding the reach costs about what it saves. No pixel lies
    // inside a row as far from the centre as the radius.
    constexpr int32_t kWholeRow = 64;
    int32_t begin = dy2 < r2 ? 0 : count, end = count;
    if (dy2 < r2 && count > kWholeRow) {
        const double reach = std::sqrt(r2 - dy2);
        begin = int32_t(std::clamp<int64_t>(int64_t(x - 0.5 - reach) - 1 - x0, 0, count));
        end = int32_t(std::clamp<int64_t>(int64_t(x - 0.5 + reach) + 2 - x0, begin, count));
    }
    // The vector form works in whole groups of eight, so it takes a short run with pixels of
    // the row around it (outside, it computes their 0), and the tail of a run as the last
    // eight pixels again.
    if (begin < end && count >= 8 && VectorKernelsAvailable() && strength >= 0 && strength <= int64_t(UINT32_MAX)) {
        begin = std::min(begin, count - 8);
        end = std::max(end, begin + 8);
        const auto groups = [&](int32_t from, int32_t n) {
            return from + Coverages8(out + from, n, x0 + from, x, dy2, scale, r2, profile, uint32_t(strength));
        };
        if (groups(begin, end - begin) < end)
            groups(end - 8, 8);
    } else {
        for (int32_t i = begin; i < end; ++i)
            out[i] = CoverageOf(x0 + i, x, dy2, scale, r2, profile, strength);
    }
    std::fill(out, out + begin, uint8_t(0));
    std::fill(out + end, out + count, uint8_t(0));
}

} // namespace pv
