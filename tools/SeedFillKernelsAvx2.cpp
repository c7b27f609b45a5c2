// The seed fills' AVX2 kernels: byte masks 32 at a time, and the colour distance of eight
// pixels with its coverage eight at a time.
//
// This file includes no header with inline functions shared with the scalar files, so nothing
// compiled here for AVX2 can stand in for code other files use.
#include "tools/SeedFillKernels.h"

#include <immintrin.h>

#define PV_AVX2 __attribute__((target("avx2")))

namespace pv::kernels {

PV_AVX2 int32_t ByteBitsAvx2(const uint8_t *bytes, int32_t n, bool zero, uint64_t &bits)
{
    const __m256i none = _mm256_setzero_si256();
    const uint32_t flip = zero ? 0u : ~0u;
    int32_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(bytes + i));
        const uint32_t z = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, none)));
        bits |= uint64_t(z ^ flip) << i;
    }
    return i;
}

// The coverage (tolerance - d) · 255 / tolerance is worked out in float: below 2^24 both
// terms are exact, and a quotient just under an integer k lies at least 1/tolerance, more than
// half a float step of k ≤ 255 (2^-17) for tolerances below 2^16, beneath it, so truncating
// the rounded quotient gives the integer quotient.
PV_AVX2 int32_t RgbCoversAvx2(const uint32_t *pixels, int32_t n, uint32_t seed, uint32_t tolerance, uint8_t *cover)
{
    const __m256i s = _mm256_set1_epi32(int32_t(seed & 0xFFFFFFu)), rgb = _mm256_set1_epi32(0xFFFFFF);
    const __m256i low = _mm256_set1_epi32(0x00FF00FF), tol = _mm256_set1_epi32(int32_t(tolerance));
    const __m256i one = _mm256_set1_epi32(1), full = _mm256_set1_epi32(255);
    const __m256 divisor = _mm256_set1_ps(float(tolerance));
    // The low byte of each lane, lanes 0..3 and 4..7 of the two halves side by side.
    const __m256i pick = _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 4, 8, 12,
                                          -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i p = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(pixels + i)), rgb);
        const __m256i diff = _mm256_sub_epi8(_mm256_max_epu8(p, s), _mm256_min_epu8(p, s)); // |Δ| per byte
        const __m256i br = _mm256_and_si256(diff, low), g = _mm256_srli_epi16(diff, 8);
        const __m256i d = _mm256_add_epi32(_mm256_madd_epi16(br, br), _mm256_madd_epi16(g, g));
        uint64_t eight;
        if (_mm256_testz_si256(d, d)) {
            eight = ~uint64_t(0);
        } else {
            const __m256i n255 = _mm256_mullo_epi32(_mm256_sub_epi32(tol, d), full);
            const __m256i q = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(n255), divisor));
            const __m256i c = _mm256_andnot_si256(_mm256_cmpgt_epi32(d, tol), _mm256_max_epi32(q, one));
            const __m256i packed = _mm256_shuffle_epi8(c, pick);
            eight = uint64_t(uint32_t(_mm256_cvtsi256_si32(packed))) |
                    uint64_t(uint32_t(_mm_cvtsi128_si32(_mm256_extracti128_si256(packed, 1)))) << 32;
        }
        __builtin_memcpy(cover + i, &eight, 8);
    }
    return i;
}

} // namespace pv::kernels
