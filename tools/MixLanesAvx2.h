// The exact mix with AVX2 for the row kernels, eight pixels at a time: one colour channel in
// 32-bit lanes, or all four bytes at once in 16-bit lanes. Only files built for AVX2 include
// this header, so its code never stands in for the scalar routines other files use.
#pragma once

#include <immintrin.h>

namespace pv {

// ExactMix of one channel (at bit `shift`) of colour over pixel with weight w, lane by lane:
// (c w 32897 + d (8388735 − w 32897)) >> 23, every term below 2^32; the result back at bit
// `shift`. w32897 is w × 32897 and keep 8388735 − w × 32897.
__attribute__((target("avx2"))) inline __m256i MixChannel(__m256i colour, __m256i pixel, __m256i w32897, __m256i keep,
                                                           int shift)
{
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i c = _mm256_and_si256(_mm256_srli_epi32(colour, shift), byte);
    const __m256i d = _mm256_and_si256(_mm256_srli_epi32(pixel, shift), byte);
    const __m256i sum = _mm256_add_epi32(_mm256_mullo_epi32(c, w32897), _mm256_mullo_epi32(d, keep));
    return _mm256_slli_epi32(_mm256_srli_epi32(sum, 23), shift);
}

// The three colour channels of that mix, alpha 0.
__attribute__((target("avx2"))) inline __m256i MixColourChannels(__m256i colour, __m256i pixel, __m256i w32897,
                                                                  __m256i keep)
{
    return _mm256_or_si256(_mm256_or_si256(MixChannel(colour, pixel, w32897, keep, 0), MixChannel(colour, pixel, w32897, keep, 8)),
                           MixChannel(colour, pixel, w32897, keep, 16));
}

// x / 255 in 16-bit lanes for x ≤ 65025: (x × 32897) >> 23.
__attribute__((target("avx2"))) inline __m256i Over255(__m256i x)
{
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(int16_t(32897))), 7);
}

// The exact mix of 16-bit lanes: the colour word c over the pixel word d with weight w.
__attribute__((target("avx2"))) inline __m256i MixWords(__m256i c, __m256i d, __m256i w)
{
    return Over255(_mm256_add_epi16(_mm256_mullo_epi16(c, w), _mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), w))));
}

// ExactMix of all four bytes of colour over pixel, each pixel with the weight in the low byte
// of its 32-bit lane. The mix is (c w 32897 + d (8388735 − w 32897)) >> 23, and as
// 8388735 = 255 × 32897 that is x / 255 for x = c w + d (255 − w) ≤ 65025, worked in 16-bit
// lanes: the bytes widened to words, half the pixels at a time.
__attribute__((target("avx2"))) inline __m256i MixBytes(__m256i colour, __m256i pixel, __m256i weight)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i spread = _mm256_shuffle_epi8(weight, _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 0, 0,
                                                                         0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12));
    const __m256i low = MixWords(_mm256_unpacklo_epi8(colour, zero), _mm256_unpacklo_epi8(pixel, zero),
                                 _mm256_unpacklo_epi8(spread, zero));
    const __m256i high = MixWords(_mm256_unpackhi_epi8(colour, zero), _mm256_unpackhi_epi8(pixel, zero),
                                  _mm256_unpackhi_epi8(spread, zero));
    return _mm256_packus_epi16(low, high);
}

} // namespace pv
