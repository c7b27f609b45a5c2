// The blur dab's row arithmetic with AVX2: the window's pixels packed eight at a time, the
// window sums slid along a row in 64-bit lanes, the cones of four pixels at a time and each
// pixel's four colour quotients in one division. Every operand of a division is an integer
// below 2^45, exact in a double, and every quotient is below 256, so the truncated double
// quotient is the integer one (as in the scalar routine).
//
// This file includes no header with inline functions shared with the scalar files (the lane
// arithmetic is built for AVX2 alone), so nothing compiled here for AVX2 can stand in for code
// other files use.
#include "tools/BlurRows.h"

#include "raster/CpuFeatures.h"
#include "tools/MixLanesAvx2.h"

#include <immintrin.h>

namespace pv {
namespace {

constexpr uint64_t kExact = uint64_t(1) << 45;

// Pixels 0xAARRGGBB to the bytes alpha, red, green, blue; premultiplied, each colour byte c
// becomes c a / 255 in 16-bit lanes (c a ≤ 65025).
__attribute__((target("avx2"))) int32_t Pack(const uint32_t *pixels, int32_t count, uint32_t *out, bool premultiply,
                                             uint32_t &alphas)
{
    const __m256i zero = _mm256_setzero_si256(), alphaBytes = _mm256_set1_epi32(int32_t(0xFF000000u));
    const __m256i alphaOfEach = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7, 7, 7,
                                                 7, 11, 11, 11, 11, 15, 15, 15, 15);
    const __m256i reversed = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, 3, 2, 1, 0, 7, 6, 5, 4, 11,
                                              10, 9, 8, 15, 14, 13, 12);
    __m256i ored = zero;
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(pixels + i));
        ored = _mm256_or_si256(ored, p);
        if (premultiply) {
            const __m256i a = _mm256_shuffle_epi8(p, alphaOfEach);
            const __m256i low = Over255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(a, zero)));
            const __m256i high = Over255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(a, zero)));
            // The colour bytes premultiplied, the alpha byte as it was.
            p = _mm256_blendv_epi8(_mm256_packus_epi16(low, high), p, alphaBytes);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + i), _mm256_shuffle_epi8(p, reversed));
    }
    alignas(32) uint32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i *>(lanes), ored);
    for (const uint32_t lane : lanes)
        alphas |= lane >> 24;
    return i;
}

// Column k's four 32-bit sums in 64-bit lanes.
__attribute__((target("avx2"))) __m256i ColumnAt(const uint32_t *columns, int32_t k)
{
    return _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i *>(columns + 4 * k)));
}

__attribute__((target("avx2"))) bool Slide(const uint32_t *columns, int32_t span, int32_t count, WindowSums *out)
{
    __m256i s = _mm256_setzero_si256();
    for (int32_t k = 0; k < span; ++k)
        s = _mm256_add_epi64(s, ColumnAt(columns, k));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(out[0].data()), s);
    for (int32_t i = 1; i < count; ++i) {
        s = _mm256_sub_epi64(_mm256_add_epi64(s, ColumnAt(columns, i - 1 + span)), ColumnAt(columns, i - 1));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out[i].data()), s);
    }
    return true;
}

__attribute__((target("avx2"))) __m256d TruncateTowardZero(__m256d v)
{
    return _mm256_round_pd(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
}

// Four unsigned 64-bit lanes below 2^52 as doubles: the lanes as the mantissa of 2^52.
__attribute__((target("avx2"))) __m256d ToDouble(__m256i v)
{
    const __m256i magic = _mm256_castpd_si256(_mm256_set1_pd(4503599627370496.0));
    return _mm256_sub_pd(_mm256_castsi256_pd(_mm256_or_si256(v, magic)), _mm256_set1_pd(4503599627370496.0));
}

// One pixel's colour from its sums (alpha, red, green, blue): four quotients truncated, as the
// bytes blue, green, red, alpha of a pixel.
__attribute__((target("avx2"))) uint32_t Colour(const WindowSums &sums, __m256d count, bool withAlpha)
{
    const __m256d s = ToDouble(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(sums.data())));
    __m256d q;
    if (withAlpha) {
        // alpha / count, then each colour × 255 / alpha.
        const __m256d numerator = _mm256_mul_pd(s, _mm256_setr_pd(1, 255, 255, 255));
        q = _mm256_div_pd(numerator, _mm256_blend_pd(_mm256_permute4x64_pd(s, 0), count, 1));
    } else {
        q = _mm256_blend_pd(_mm256_div_pd(s, count), _mm256_setzero_pd(), 1);
    }
    const __m128i channels = _mm_min_epi32(_mm256_cvttpd_epi32(q), _mm_set1_epi32(255));
    return uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi8(channels, _mm_setr_epi8(12, 8, 4, 0, -1, -1, -1, -1, -1, -1, -1,
                                                                                -1, -1, -1, -1, -1))));
}

__attribute__((target("avx2"))) int32_t Groups(const BlurRow &row, int32_t first, int32_t n, const WindowSums *sums,
                                               uint8_t *coverages, uint32_t *colours)
{
    const __m256d half = _mm256_set1_pd(0.5), x = _mm256_set1_pd(row.x), dy2 = _mm256_set1_pd(row.dy * row.dy);
    const __m256d fixed = _mm256_set1_pd(65536.0), k255 = _mm256_set1_pd(255.0);
    const __m256d radius = _mm256_set1_pd(double(row.radius)), strength = _mm256_set1_pd(double(row.strength));
    const __m256d count = _mm256_set1_pd(double(row.count));
    alignas(16) int32_t cover[4];
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i columns = _mm_add_epi32(_mm_set1_epi32(first + i), _mm_setr_epi32(0, 1, 2, 3));
        const __m256d dx = _mm256_sub_pd(_mm256_add_pd(_mm256_cvtepi32_pd(columns), half), x);
        const __m256d d = TruncateTowardZero(_mm256_mul_pd(_mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), dy2)), fixed));
        const __m256d cone = _mm256_sub_pd(k255, TruncateTowardZero(_mm256_div_pd(_mm256_mul_pd(d, k255), radius)));
        const __m256d coverage = _mm256_div_pd(_mm256_mul_pd(cone, strength), k255);
        _mm_store_si128(reinterpret_cast<__m128i *>(cover), _mm256_cvttpd_epi32(coverage));
        for (int32_t k = 0; k < 4; ++k) {
            const WindowSums &s = sums[i + k];
            const bool empty = cover[k] == 0 || (row.withAlpha && s[0] == 0);
            coverages[i + k] = empty ? 0 : uint8_t(cover[k]);
            colours[i + k] = empty ? 0 : Colour(s, count, row.withAlpha);
        }
    }
    return i;
}

} // namespace

int32_t PackWindowPixelGroups(const uint32_t *pixels, int32_t count, uint32_t *out, bool premultiply, uint32_t &alphas)
{
    return VectorKernelsAvailable() ? Pack(pixels, count, out, premultiply, alphas) : 0;
}

bool SlideWindowSumsWhole(const uint32_t *columns, int32_t span, int32_t count, WindowSums *out)
{
    return VectorKernelsAvailable() && Slide(columns, span, count, out);
}

int32_t BlurPixelGroups(const BlurRow &row, int32_t first, int32_t n, const WindowSums *sums, uint8_t *coverages,
                        uint32_t *colours)
{
    // The largest numerators: a distance below the radius times 255, and a colour sum (at most
    // 255 a window) times 255.
    const bool exact = uint64_t(row.radius) < kExact / 255 && row.count < kExact / (255 * 255);
    return VectorKernelsAvailable() && exact ? Groups(row, first, n, sums, coverages, colours) : 0;
}

} // namespace pv
