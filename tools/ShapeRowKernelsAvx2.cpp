// The shape fillers' channel output with AVX2: sixteen pixels at a time, the same float
// product and truncation as one by one; a run of one value 32 at a time.
#include "tools/ShapeRowKernels.h"

#include <immintrin.h>

namespace pv::kernels {

__attribute__((target("avx2"))) int32_t KeepLargerAvx2(uint8_t *row, const float *factors, int32_t count, float value)
{
    const __m256 v = _mm256_set1_ps(value);
    int32_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m256i a = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_loadu_ps(factors + i), v));
        const __m256i b = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_loadu_ps(factors + i + 8), v));
        // Words in lane order 0-3 8-11 4-7 12-15; the bytes then come out in order.
        const __m256i words = _mm256_permute4x64_epi64(_mm256_packus_epi32(a, b), 0xD8);
        const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
        __m128i *at = reinterpret_cast<__m128i *>(row + i);
        _mm_storeu_si128(at, _mm_max_epu8(_mm_loadu_si128(at), bytes));
    }
    return i;
}

__attribute__((target("avx2"))) int32_t KeepLargerValueAvx2(uint8_t *row, int32_t count, uint8_t value)
{
    const __m256i v = _mm256_set1_epi8(char(value));
    int32_t i = 0;
    for (; i + 32 <= count; i += 32) {
        __m256i *at = reinterpret_cast<__m256i *>(row + i);
        _mm256_storeu_si256(at, _mm256_max_epu8(_mm256_loadu_si256(at), v));
    }
    return i;
}

} // namespace pv::kernels
