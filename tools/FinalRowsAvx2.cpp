// The final operations along a row with AVX2, eight pixels at a time, with the integer steps
// of the pixel routines lane by lane. A coverage of 0 needs no lane of its own: a mix with
// weight 0 gives back the pixel's byte, and an erase by 0 takes nothing away.
//
// This file includes no header with inline functions shared with the scalar files (the lane
// mix is built for AVX2 alone), so nothing compiled here for AVX2 can stand in for code other
// files use.
#include "tools/FinalRows.h"

#include "raster/CpuFeatures.h"
#include "tools/MixLanesAvx2.h"

#include <immintrin.h>

namespace pv {
namespace {

// One group of eight: the pixels, their colours (when there are any) and their weights, one
// to a 32-bit lane.
struct Group {
    __m256i old, colour, weight;
};

__attribute__((target("avx2"))) Group Load(const uint32_t *pixels, const uint8_t *coverages, const uint32_t *colours)
{
    Group g;
    g.old = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(pixels));
    g.colour = colours ? _mm256_loadu_si256(reinterpret_cast<const __m256i *>(colours)) : _mm256_setzero_si256();
    g.weight = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(coverages)));
    return g;
}

__attribute__((target("avx2"))) void Store(uint32_t *pixels, __m256i value)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(pixels), value);
}

__attribute__((target("avx2"))) int32_t EraseAlpha(uint32_t *pixels, const uint8_t *coverages, int32_t count)
{
    const __m256i rgb = _mm256_set1_epi32(0xFFFFFF);
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const Group g = Load(pixels + i, coverages + i, nullptr);
        // a − (a c 32897) >> 23: a c 32897 < 2^31.
        const __m256i a = _mm256_srli_epi32(g.old, 24);
        const __m256i taken = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_mullo_epi32(a, g.weight), _mm256_set1_epi32(32897)), 23);
        Store(pixels + i, _mm256_or_si256(_mm256_and_si256(g.old, rgb), _mm256_slli_epi32(_mm256_sub_epi32(a, taken), 24)));
    }
    return i;
}

__attribute__((target("avx2"))) int32_t MixAlpha(uint32_t *pixels, const uint8_t *coverages, const uint32_t *colours,
                                                 int32_t count)
{
    const __m256i rgb = _mm256_set1_epi32(0xFFFFFF), zero = _mm256_setzero_si256();
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const Group g = Load(pixels + i, coverages + i, colours + i);
        const __m256i mixed = MixBytes(g.colour, g.old, g.weight);
        // No alpha left: the pixel keeps its colour channels, alpha 0.
        const __m256i gone = _mm256_cmpeq_epi32(_mm256_andnot_si256(rgb, mixed), zero);
        Store(pixels + i, _mm256_blendv_epi8(mixed, _mm256_and_si256(g.old, rgb), gone));
    }
    return i;
}

__attribute__((target("avx2"))) int32_t MixPlain(uint32_t *pixels, const uint8_t *coverages, const uint32_t *colours,
                                                 int32_t count)
{
    const __m256i rgb = _mm256_set1_epi32(0xFFFFFF);
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const Group g = Load(pixels + i, coverages + i, colours + i);
        Store(pixels + i, _mm256_blendv_epi8(g.old, MixBytes(g.colour, g.old, g.weight), rgb));
    }
    return i;
}

} // namespace

int32_t AlphaEraseGroups(uint32_t *pixels, const uint8_t *coverages, int32_t count)
{
    return VectorKernelsAvailable() ? EraseAlpha(pixels, coverages, count) : 0;
}

int32_t AlphaMixGroups(uint32_t *pixels, const uint8_t *coverages, const uint32_t *colours, int32_t count)
{
    return VectorKernelsAvailable() ? MixAlpha(pixels, coverages, colours, count) : 0;
}

int32_t PlainMixGroups(uint32_t *pixels, const uint8_t *coverages, const uint32_t *colours, int32_t count)
{
    return VectorKernelsAvailable() ? MixPlain(pixels, coverages, colours, count) : 0;
}

} // namespace pv
