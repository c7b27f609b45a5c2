// The soft colour disc's inside weights, eight pixels at a time: the same double operations as
// the scalar loop (a division is correctly rounded either way), then the weight in 32-bit lanes.
//
// This file includes no header with inline functions shared with the scalar files, so nothing
// compiled here for AVX2 can stand in for code other files use.
#include "raster/DiscRows.h"

#include "raster/CpuFeatures.h"

#include <immintrin.h>

namespace pv {
namespace {

__attribute__((target("avx2"))) int32_t Groups(uint8_t *weights, int32_t count, double start, double dy2, double radius2,
                                               uint32_t full)
{
    const __m256d k255 = _mm256_set1_pd(255.0), r2 = _mm256_set1_pd(radius2), y2 = _mm256_set1_pd(dy2);
    const __m256d step = _mm256_set1_pd(32.0); // eight pixels of four sub-samples
    __m256d d[2] = {_mm256_add_pd(_mm256_set1_pd(start), _mm256_setr_pd(0, 4, 8, 12)),
                    _mm256_add_pd(_mm256_set1_pd(start), _mm256_setr_pd(16, 20, 24, 28))};
    const __m256i fullWeight = _mm256_set1_epi32(int32_t(full)), most = _mm256_set1_epi32(255);
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        __m128i q[2];
        for (int h = 0; h < 2; ++h) {
            const __m256d d2 = _mm256_add_pd(_mm256_mul_pd(d[h], d[h]), y2);
            q[h] = _mm256_cvttpd_epi32(_mm256_div_pd(_mm256_mul_pd(d2, k255), r2));
            d[h] = _mm256_add_pd(d[h], step);
        }
        const __m256i falloff = _mm256_sub_epi32(most, _mm256_set_m128i(q[1], q[0]));
        const __m256i w = _mm256_srli_epi32(_mm256_mullo_epi32(fullWeight, falloff), 8);
        const __m128i words = _mm_packus_epi32(_mm256_castsi256_si128(w), _mm256_extracti128_si256(w, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(weights + i), _mm_packus_epi16(words, words));
    }
    return i;
}

} // namespace

int32_t FalloffWeightGroups(uint8_t *weights, int32_t count, int64_t start, int64_t dy, int64_t radius2, uint32_t full)
{
    return VectorKernelsAvailable() ? Groups(weights, count, double(start), double(dy * dy), double(radius2), full) : 0;
}

} // namespace pv
