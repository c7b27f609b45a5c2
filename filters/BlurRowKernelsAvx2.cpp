// AVX2 forms of the blurs' row kernels (BlurRowKernels.h), each giving the plain loop's values.
//
// The divisions of the averages are multiplications by float reciprocals. Below a divisor of
// 8192 the float quotient, nudged up a little, truncates to the integer quotient (DivideSmall
// says why); above, it is corrected: for a numerator below 2^31 and a quotient of at most 255,
// three roundings of 2^-24 leave it less than 0.0001 off, so its truncation is the integer
// quotient or one away from it, and one comparison of the remainder with the divisor settles
// which.
//
// This file includes no header with inline functions shared with other files, so nothing
// compiled here for AVX2 can stand in for code other files use.
#include "filters/BlurRowKernels.h"

#include <immintrin.h>

#include <cstring>

#define PV_AVX2 __attribute__((target("avx2")))

namespace pv::filters::kernels {

namespace {

PV_AVX2 inline __m256i Load(const void *p) { return _mm256_loadu_si256(static_cast<const __m256i *>(p)); }
PV_AVX2 inline void Store(void *p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i *>(p), v); }

// floor(n / d) lane by lane for 0 <= n <= 255 d and 0 < d < kSmallDivisor, given the float
// reciprocals of d, without the correction: n and d are exact floats, the product with the
// reciprocal is off by at most 256 x 2^-23 < 0.000031 and the addition below rounds by at most
// 2^-17 < 0.000008, while a quotient that is not whole lies at least 1 / d > 0.000122 below the
// next whole number. Adding 0.00006 so lifts every whole quotient at least 0.00002 clear of the
// truncation and leaves every other one at least 0.00002 short of the next.
constexpr int32_t kSmallDivisor = 8192;
PV_AVX2 inline __m256i DivideSmall(__m256i n, __m256 reciprocal)
{
    return _mm256_cvttps_epi32(
        _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(n), reciprocal), _mm256_set1_ps(0.00006f)));
}

// Whether every lane is below kSmallDivisor.
PV_AVX2 inline bool AllSmall(__m256i d) { return _mm256_testz_si256(d, _mm256_set1_epi32(-kSmallDivisor)) != 0; }

// floor(n / d) lane by lane for 0 <= n < 2^31, 0 < d and a quotient of at most 255, given the
// float reciprocals of d.
PV_AVX2 inline __m256i Divide(__m256i n, __m256i d, __m256 reciprocal)
{
    __m256i q = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(n), reciprocal));
    const __m256i r = _mm256_sub_epi32(n, _mm256_mullo_epi32(q, d));
    q = _mm256_add_epi32(q, _mm256_cmpgt_epi32(_mm256_setzero_si256(), r)); // r < 0: one less
    return _mm256_sub_epi32(q, _mm256_cmpgt_epi32(r, _mm256_sub_epi32(d, _mm256_set1_epi32(1)))); // r >= d: one more
}

// Four pixels' channels times their alphas, as 16-bit lanes (b g r a of pixels 0, 1 | 2, 3).
PV_AVX2 inline __m256i Premultiplied(const uint32_t *pixels)
{
    // Each pixel's alpha into its four 16-bit lanes, the alpha lane itself multiplied by 1.
    const __m256i spread = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7, 6,
                                            7, 14, 15, 14, 15, 14, 15, 14, 15);
    const __m256i c = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels)));
    return _mm256_mullo_epi16(c, _mm256_blend_epi16(_mm256_shuffle_epi8(c, spread), _mm256_set1_epi16(1), 0x88));
}

} // namespace

PV_AVX2 int32_t PremultiplyAvx2(const uint32_t *pixels, int32_t count, int16_t *out)
{
    const __m256i flip = _mm256_set1_epi16(int16_t(0x8000));
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
        Store(out + 4 * i, _mm256_xor_si256(Premultiplied(pixels + i), flip));
    return i;
}

PV_AVX2 int32_t PremultiplyWideAvx2(const uint32_t *pixels, int32_t count, bool add, int32_t *wide)
{
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256i p = Premultiplied(pixels + i);
        __m256i low = _mm256_cvtepu16_epi32(_mm256_castsi256_si128(p)),
                high = _mm256_cvtepu16_epi32(_mm256_extracti128_si256(p, 1));
        int32_t *w = wide + 4 * i;
        if (add) {
            low = _mm256_add_epi32(Load(w), low);
            high = _mm256_add_epi32(Load(w + 8), high);
        }
        Store(w, low);
        Store(w + 8, high);
    }
    return i;
}

PV_AVX2 int32_t PairUpAvx2(const int16_t *first, const int16_t *second, int32_t count, int16_t *out)
{
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256i f = Load(first + 4 * i), s = Load(second + 4 * i);
        const __m256i even = _mm256_unpacklo_epi16(f, s), odd = _mm256_unpackhi_epi16(f, s); // pixels 0, 2 | 1, 3
        Store(out + 8 * i, _mm256_permute2x128_si256(even, odd, 0x20));
        Store(out + 8 * i + 16, _mm256_permute2x128_si256(even, odd, 0x31));
    }
    return i;
}

PV_AVX2 int32_t PairSumsAvx2(const int16_t *const *pairs, const uint32_t *weights, int32_t pairCount, int32_t count,
                             int32_t base, bool add, int32_t *sums)
{
    const __m256i start = _mm256_set1_epi32(base);
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        int32_t *s = sums + 4 * i;
        __m256i a0 = add ? Load(s) : start, a1 = add ? Load(s + 8) : start, a2 = add ? Load(s + 16) : start,
                a3 = add ? Load(s + 24) : start;
        for (int32_t p = 0; p < pairCount; ++p) {
            const __m256i w = _mm256_set1_epi32(int32_t(weights[p]));
            const int16_t *q = pairs[p] + 8 * i;
            a0 = _mm256_add_epi32(a0, _mm256_madd_epi16(Load(q), w));
            a1 = _mm256_add_epi32(a1, _mm256_madd_epi16(Load(q + 16), w));
            a2 = _mm256_add_epi32(a2, _mm256_madd_epi16(Load(q + 32), w));
            a3 = _mm256_add_epi32(a3, _mm256_madd_epi16(Load(q + 48), w));
        }
        Store(s, a0);
        Store(s + 8, a1);
        Store(s + 16, a2);
        Store(s + 24, a3);
    }
    for (; i + 2 <= count; i += 2) {
        __m256i a = add ? Load(sums + 4 * i) : start;
        for (int32_t p = 0; p < pairCount; ++p)
            a = _mm256_add_epi32(a, _mm256_madd_epi16(Load(pairs[p] + 8 * i), _mm256_set1_epi32(int32_t(weights[p]))));
        Store(sums + 4 * i, a);
    }
    return i;
}

PV_AVX2 int32_t SumRowsAvx2(const int32_t *const *rows, int32_t rowCount, int32_t count, int32_t *out)
{
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        int32_t *o = out + 4 * i;
        __m256i a0 = _mm256_setzero_si256(), a1 = a0, a2 = a0, a3 = a0;
        for (int32_t r = 0; r < rowCount; ++r) {
            const int32_t *v = rows[r] + 4 * i;
            a0 = _mm256_add_epi32(a0, Load(v));
            a1 = _mm256_add_epi32(a1, Load(v + 8));
            a2 = _mm256_add_epi32(a2, Load(v + 16));
            a3 = _mm256_add_epi32(a3, Load(v + 24));
        }
        Store(o, a0);
        Store(o + 8, a1);
        Store(o + 16, a2);
        Store(o + 24, a3);
    }
    return i;
}

PV_AVX2 int32_t AveragesAvx2(const AverageRow &row)
{
    // Eight pixels at a time, their four lanes turned into four registers of one lane each
    // (pixels in the order 0 2 4 6 | 1 3 5 7), then turned back into pixels.
    const __m256i one = _mm256_set1_epi32(1), zero = _mm256_setzero_si256();
    const __m256i shuffled = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7),
                  inOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const __m256 unit = _mm256_set1_ps(1.0f);
    const __m256i samples = _mm256_set1_epi32(row.samples > 1 ? row.samples : 1);
    const __m256 perSample = _mm256_div_ps(unit, _mm256_cvtepi32_ps(samples));
    int32_t i = 0;
    for (; i + 8 <= row.count; i += 8) {
        const int32_t *s = row.sums + 4 * i;
        const __m256i s0 = Load(s), s1 = Load(s + 8), s2 = Load(s + 16), s3 = Load(s + 24);
        const __m256i t0 = _mm256_unpacklo_epi32(s0, s1), t1 = _mm256_unpackhi_epi32(s0, s1);
        const __m256i t2 = _mm256_unpacklo_epi32(s2, s3), t3 = _mm256_unpackhi_epi32(s2, s3);
        const __m256i blue = _mm256_unpacklo_epi64(t0, t2), green = _mm256_unpackhi_epi64(t0, t2);
        const __m256i red = _mm256_unpacklo_epi64(t1, t3), totals = _mm256_unpackhi_epi64(t1, t3);
        const __m256i divisors = _mm256_max_epi32(totals, one);
        const __m256 reciprocals = _mm256_div_ps(unit, _mm256_cvtepi32_ps(divisors));
        const __m256i alphaSum =
            row.alphaSums ? _mm256_permutevar8x32_epi32(Load(row.alphaSums + i), shuffled) : totals;
        const __m256i n =
            row.counts ? _mm256_max_epi32(_mm256_permutevar8x32_epi32(Load(row.counts + i), shuffled), one) : samples;
        const __m256 perN = row.counts ? _mm256_div_ps(unit, _mm256_cvtepi32_ps(n)) : perSample;
        const __m256i alpha = AllSmall(n) ? DivideSmall(alphaSum, perN) : Divide(alphaSum, n, perN);
        __m256i pixels;
        if (AllSmall(divisors))
            pixels = _mm256_or_si256(
                _mm256_or_si256(_mm256_slli_epi32(alpha, 24), _mm256_slli_epi32(DivideSmall(red, reciprocals), 16)),
                _mm256_or_si256(_mm256_slli_epi32(DivideSmall(green, reciprocals), 8), DivideSmall(blue, reciprocals)));
        else
            pixels = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(alpha, 24),
                                                     _mm256_slli_epi32(Divide(red, divisors, reciprocals), 16)),
                                     _mm256_or_si256(_mm256_slli_epi32(Divide(green, divisors, reciprocals), 8),
                                                     Divide(blue, divisors, reciprocals)));
        const __m256i empty = _mm256_permutevar8x32_epi32(_mm256_cmpeq_epi32(totals, zero), inOrder);
        Store(row.pixels + i, _mm256_andnot_si256(empty, _mm256_permutevar8x32_epi32(pixels, inOrder)));
        if (int bits = _mm256_movemask_ps(_mm256_castsi256_ps(empty)))
            for (int k = 0; k < 8; ++k, bits >>= 1)
                if (bits & 1)
                    row.weights[i + k] = 0;
    }
    return i;
}

PV_AVX2 int32_t PutFullWeightAvx2(uint32_t *pixels, const uint32_t *results, const uint8_t *weights, int32_t count,
                                  bool keepAlpha)
{
    const __m256i alphaLane = _mm256_set1_epi32(int32_t(0xFF000000));
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t eight;
        std::memcpy(&eight, weights + i, 8);
        if (eight != ~uint64_t(0))
            break;
        const __m256i result = Load(results + i);
        const __m256i clear = _mm256_cmpeq_epi32(_mm256_and_si256(result, alphaLane), _mm256_setzero_si256());
        if (!keepAlpha && _mm256_testz_si256(clear, clear)) {
            Store(pixels + i, result); // every result has alpha: the pixels' own bytes do not matter
            continue;
        }
        const __m256i pixel = Load(pixels + i);
        if (keepAlpha)
            Store(pixels + i,
                  _mm256_or_si256(_mm256_and_si256(pixel, alphaLane), _mm256_andnot_si256(alphaLane, result)));
        else
            Store(pixels + i, _mm256_blendv_epi8(result, _mm256_andnot_si256(alphaLane, pixel), clear));
    }
    return i;
}

} // namespace pv::filters::kernels
