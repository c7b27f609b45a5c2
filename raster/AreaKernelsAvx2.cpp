// AVX2 row kernels of the colour area average: halving, enlarging, any spans over float rows
// two pixels at a time, and the float rows and channel planes those read.
//
// Halving sums four whole pixels per channel; the sum S <= 1020 is exact, and the stored
// byte trunc((S + 0.01) / 4) of the per-pixel average is S >> 2 (AreaColour.cpp shows why).
//
// Enlarging and the float rows keep the per-pixel average's single-precision steps lane for lane: each product
// of weights, each product with a channel value, the four sums in row order, the bias and the
// division are the same IEEE operations on the same operands, so the bytes agree. The file
// is built for AVX2 without FMA: a fused multiply-add would round differently.
//
// This file includes no header with inline functions shared with other files, so nothing
// compiled here for AVX2 can stand in for code other files use.
#include "raster/AreaKernels.h"

#include <immintrin.h>

#define PV_AVX2 __attribute__((target("avx2")))

namespace pv::kernels {

namespace {

// The channel sums of four destination pixels: each source pair's bytes are put side by side
// per channel (b0 b1 g0 g1 r0 r1 a0 a1) and added in pairs as 16-bit numbers.
PV_AVX2 inline __m256i PairSums(const uint32_t *row0, const uint32_t *row1)
{
    const __m256i sideBySide = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5,
                                                2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m256i ones = _mm256_set1_epi8(1);
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(row0));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(row1));
    return _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_shuffle_epi8(a, sideBySide), ones),
                            _mm256_maddubs_epi16(_mm256_shuffle_epi8(b, sideBySide), ones));
}

// Four registers of eight channel values (blue, green, red, alpha; below 2^31) as eight
// pixels, each channel clamped to 0-255 by saturating packs as the scalar store clamps it.
PV_AVX2 inline __m256i PackChannels(const __m256i channel[4])
{
    // Channel-major bytes (b0 b1 b2 b3 g0 ...) back to pixels.
    const __m256i pixelOrder = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12,
                                                1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(channel[0], channel[1]),
                                              _mm256_packs_epi32(channel[2], channel[3]));
    return _mm256_shuffle_epi8(bytes, pixelOrder);
}

// Four lanes of channel values of one plane row: the window's first and second columns.
PV_AVX2 inline __m256 Column(const float *plane, __m256i lanes)
{
    return _mm256_permutevar8x32_ps(_mm256_loadu_ps(plane), lanes);
}

} // namespace

PV_AVX2 int32_t HalveRowAvx2(uint32_t *dest, const uint32_t *row0, const uint32_t *row1, int32_t count)
{
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i low = _mm256_srli_epi16(PairSums(row0 + 2 * i, row1 + 2 * i), 2);
        const __m256i high = _mm256_srli_epi16(PairSums(row0 + 2 * i + 8, row1 + 2 * i + 8), 2);
        // Lane 0 holds pixels 0, 1, 4, 5 and lane 1 pixels 2, 3, 6, 7.
        const __m256i packed = _mm256_packus_epi16(low, high);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dest + i), _mm256_permute4x64_epi64(packed, 0xD8));
    }
    return i;
}

namespace {

// A row with one source row (bottom null) leaves out the bottom row's zero products.
template <bool TwoRows> PV_AVX2 void Enlarge(const EnlargeRow &row)
{
    // Copies, so that the stores need not be taken to change them.
    const float *const top = row.top, *const bottom = row.bottom, *const w0 = row.w0, *const w1 = row.w1;
    const float *const share = row.share;
    const int32_t *const groupBase = row.groupBase, *const laneOffset = row.laneOffset;
    const ptrdiff_t stride = row.planeStride;
    uint32_t *const dest = row.dest;
    const __m256 bias = _mm256_set1_ps(0.01f), topWeight = _mm256_set1_ps(row.topWeight);
    const __m256 bottomWeight = _mm256_set1_ps(row.bottomWeight), rowShare = _mm256_set1_ps(row.rowShare);
    for (int32_t g = 0; g < row.groups; ++g) {
        const int32_t k = 8 * g;
        const __m256i lanes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(laneOffset + k));
        const __m256 left = _mm256_loadu_ps(w0 + k), right = _mm256_loadu_ps(w1 + k);
        const __m256 w00 = _mm256_mul_ps(left, topWeight), w01 = _mm256_mul_ps(right, topWeight);
        const __m256 w10 = _mm256_mul_ps(left, bottomWeight), w11 = _mm256_mul_ps(right, bottomWeight);
        const __m256 divisor = _mm256_mul_ps(_mm256_loadu_ps(share + k), rowShare);
        __m256i channel[4];
        for (int c = 0; c < 4; ++c) {
            const float *t = top + c * stride + groupBase[g];
            __m256 sum = _mm256_mul_ps(Column(t, lanes), w00);
            sum = _mm256_add_ps(sum, _mm256_mul_ps(Column(t + 1, lanes), w01));
            if (TwoRows) {
                const float *b = bottom + c * stride + groupBase[g];
                sum = _mm256_add_ps(sum, _mm256_mul_ps(Column(b, lanes), w10));
                sum = _mm256_add_ps(sum, _mm256_mul_ps(Column(b + 1, lanes), w11));
            }
            channel[c] = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_add_ps(sum, bias), divisor));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dest + k), PackChannels(channel));
    }
}

} // namespace

PV_AVX2 int32_t EnlargeRowAvx2(const EnlargeRow &row)
{
    if (row.bottom)
        Enlarge<true>(row);
    else
        Enlarge<false>(row);
    return 8 * row.groups;
}

PV_AVX2 int32_t AverageFloatRowAvx2(const FloatRow &row)
{
    const __m256 bias = _mm256_set1_ps(0.01f), rowShare = _mm256_set1_ps(row.rowShare);
    int32_t k = 0;
    for (; k + 1 < row.count; k += 2) {
        const float *w = row.pairWeights + size_t(k / 2) * size_t(row.window) * 8;
        const int32_t xa = 4 * row.columns[k], xb = 4 * row.columns[k + 1];
        __m256 sum = _mm256_setzero_ps();
        for (int32_t i = 0; i < row.rows; ++i) {
            if (row.rowWeights[i] == 0.0f)
                continue;
            const __m256 wr = _mm256_set1_ps(row.rowWeights[i]);
            const float *pa = row.lines[i] + xa, *pb = row.lines[i] + xb;
            for (int32_t l = 0; l < row.window; ++l) {
                const __m256 pixels = _mm256_loadu2_m128(pb + 4 * l, pa + 4 * l);
                sum = _mm256_add_ps(sum, _mm256_mul_ps(pixels, _mm256_mul_ps(_mm256_loadu_ps(w + 8 * l), wr)));
            }
        }
        const __m256 divisor = _mm256_mul_ps(_mm256_setr_m128(_mm_set1_ps(row.share[k]), _mm_set1_ps(row.share[k + 1])), rowShare);
        const __m256i q = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_add_ps(sum, bias), divisor));
        const __m128i words = _mm_packs_epi32(_mm256_castsi256_si128(q), _mm256_extracti128_si256(q, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(row.dest + k), _mm_packus_epi16(words, words));
    }
    return k;
}

PV_AVX2 int32_t BytesToFloatsAvx2(float *floats, const uint8_t *bytes, int32_t count)
{
    int32_t n = 0;
    for (; n + 8 <= count; n += 8)
        _mm256_storeu_ps(floats + n, _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(bytes + n)))));
    return n;
}

namespace {

// One axis of eight small squares from first (16.16) to first + size, inside the source:
// the first pixel, the weights of it and of the next one (0 when the span does not reach
// it) and the span's factor of the divisor, as the per-pixel average forms them. A span
// within one pixel takes it whole (weight 1, factor 1); otherwise a left part, a whole pixel
// (only when the span is exactly one aligned pixel) and a right part.
struct SquareAxis {
    __m256i pixel, second; // the first pixel, and the next where it counts (else the first)
    __m256 first, next, extent;
};

PV_AVX2 inline SquareAxis AxisOf(__m256i start, __m256i size)
{
    const __m256i fraction = _mm256_set1_epi32(0xFFFF), wholeMask = _mm256_set1_epi32(~0xFFFF);
    const __m256i zero = _mm256_setzero_si256();
    const __m256 one = _mm256_set1_ps(1.0f), unit = _mm256_set1_ps(1.0f / 65536.0f);
    const __m256i end = _mm256_add_epi32(start, size);
    const __m256i ceil = _mm256_and_si256(_mm256_add_epi32(start, fraction), wholeMask);
    const __m256i floor = _mm256_and_si256(end, wholeMask);
    const __m256i span = _mm256_sub_epi32(floor, ceil);
    const __m256i within = _mm256_cmpgt_epi32(_mm256_set1_epi32(-0xFFFF), span);
    const __m256i left = _mm256_sub_epi32(ceil, start), right = _mm256_and_si256(end, fraction);
    const __m256i hasLeft = _mm256_cmpgt_epi32(left, zero), hasRight = _mm256_cmpgt_epi32(right, zero);
    const __m256i wholePixel = _mm256_cmpgt_epi32(span, zero); // one whole aligned pixel
    const __m256 leftWeight = _mm256_mul_ps(_mm256_cvtepi32_ps(left), unit);
    const __m256 rightWeight = _mm256_mul_ps(_mm256_cvtepi32_ps(right), unit);
    // Not within one pixel: the left part, else the whole pixel, else the right part.
    __m256 first = _mm256_blendv_ps(_mm256_blendv_ps(rightWeight, one, _mm256_castsi256_ps(wholePixel)), leftWeight,
                                    _mm256_castsi256_ps(hasLeft));
    first = _mm256_blendv_ps(first, one, _mm256_castsi256_ps(within));
    const __m256i both = _mm256_andnot_si256(within, _mm256_and_si256(hasLeft, hasRight));
    SquareAxis axis;
    axis.pixel = _mm256_srai_epi32(start, 16);
    axis.second = _mm256_sub_epi32(axis.pixel, both); // both is -1 where the next pixel counts
    axis.first = first;
    axis.next = _mm256_and_ps(rightWeight, _mm256_castsi256_ps(both));
    axis.extent = _mm256_blendv_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(size), unit), one, _mm256_castsi256_ps(within));
    return axis;
}

// The same for squares of side exactly one pixel: never within one pixel, the left part
// (1 when aligned) and the right part (0 when aligned); the divisor factor is 1. The second
// index is the first's neighbour, read at weight 0 when aligned.
PV_AVX2 inline SquareAxis UnitAxisOf(__m256i start)
{
    const __m256 unit = _mm256_set1_ps(1.0f / 65536.0f);
    const __m256i right = _mm256_and_si256(start, _mm256_set1_epi32(0xFFFF));
    SquareAxis axis;
    axis.pixel = _mm256_srai_epi32(start, 16);
    axis.second = _mm256_add_epi32(axis.pixel, _mm256_set1_epi32(1));
    axis.first = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_sub_epi32(_mm256_set1_epi32(0x10000), right)), unit);
    axis.next = _mm256_mul_ps(_mm256_cvtepi32_ps(right), unit);
    axis.extent = _mm256_set1_ps(1.0f);
    return axis;
}

// The low halves of eight 64-bit values.
PV_AVX2 inline __m256i LowHalves(const int64_t *values)
{
    const __m256i order = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i a = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(values)), order);
    const __m256i b = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(values + 4)), order);
    return _mm256_permute2x128_si256(a, b, 0x20);
}

// Whether every one of eight 64-bit starts lies in [0, limit - size].
PV_AVX2 inline bool AllInside(const int64_t *starts, int64_t size, int64_t limit)
{
    const __m256i low = _mm256_set1_epi64x(-1), high = _mm256_set1_epi64x(limit - size + 1);
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(starts));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(starts + 4));
    const __m256i inside = _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi64(a, low), _mm256_cmpgt_epi64(high, a)),
                                            _mm256_and_si256(_mm256_cmpgt_epi64(b, low), _mm256_cmpgt_epi64(high, b)));
    return _mm256_movemask_epi8(inside) == -1;
}

} // namespace

// The pixels at eight offsets from origin and the pixels after them, each pair read as one
// 64-bit load: the first pixels in one register, the second in another, in lane order.
PV_AVX2 inline void PixelPairs(const uint32_t *origin, const int32_t *offsets, __m256i &first, __m256i &second)
{
    auto pair = [&](int k) {
        long long bits;
        __builtin_memcpy(&bits, origin + offsets[k], 8);
        return bits;
    };
    const __m256 low = _mm256_castsi256_ps(_mm256_setr_epi64x(pair(0), pair(1), pair(2), pair(3)));
    const __m256 high = _mm256_castsi256_ps(_mm256_setr_epi64x(pair(4), pair(5), pair(6), pair(7)));
    // Each shuffle gives lanes 0, 1, 4, 5, 2, 3, 6, 7; the permute puts them in order.
    first = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(low, high, 0x88)), 0xD8);
    second = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(low, high, 0xDD)), 0xD8);
}

PV_AVX2 uint32_t SampleSmallSquaresAvx2(const SmallSquares &squares)
{
    const __m256i size = _mm256_set1_epi32(squares.size);
    // Squares of a whole pixel's side: the short form of the axes, and their divisor is
    // exactly 1. Their second row is always read, so it must lie in the source.
    const bool unit = squares.size == 0x10000;
    // Channel c of each pixel as a 32-bit number (index -1 clears a byte).
    const __m256i channelBytes[4] = {
        _mm256_setr_epi8(0, -1, -1, -1, 4, -1, -1, -1, 8, -1, -1, -1, 12, -1, -1, -1, 0, -1, -1, -1, 4, -1, -1, -1, 8,
                         -1, -1, -1, 12, -1, -1, -1),
        _mm256_setr_epi8(1, -1, -1, -1, 5, -1, -1, -1, 9, -1, -1, -1, 13, -1, -1, -1, 1, -1, -1, -1, 5, -1, -1, -1, 9,
                         -1, -1, -1, 13, -1, -1, -1),
        _mm256_setr_epi8(2, -1, -1, -1, 6, -1, -1, -1, 10, -1, -1, -1, 14, -1, -1, -1, 2, -1, -1, -1, 6, -1, -1, -1, 10,
                         -1, -1, -1, 14, -1, -1, -1),
        _mm256_setr_epi8(3, -1, -1, -1, 7, -1, -1, -1, 11, -1, -1, -1, 15, -1, -1, -1, 3, -1, -1, -1, 7, -1, -1, -1, 11,
                         -1, -1, -1, 15, -1, -1, -1)};
    const __m256i rowStep = _mm256_set1_epi32(int32_t(squares.rowStep));
    const __m256 bias = _mm256_set1_ps(0.01f);
    const int64_t limitX = int64_t(squares.width) << 16, limitY = int64_t(squares.height) << 16;
    uint32_t done = 0;
    for (int32_t k = 0; k + 8 <= squares.count; k += 8) {
        // Each square's two columns are read as one pair, so its first column must not be the
        // source's last.
        if (!AllInside(squares.lefts + k, 0x10001, limitX) || !AllInside(squares.tops + k, unit ? 0x10001 : squares.size, limitY))
            continue;
        const SquareAxis x = unit ? UnitAxisOf(LowHalves(squares.lefts + k)) : AxisOf(LowHalves(squares.lefts + k), size);
        const SquareAxis y = unit ? UnitAxisOf(LowHalves(squares.tops + k)) : AxisOf(LowHalves(squares.tops + k), size);
        alignas(32) int32_t top[8], bottom[8];
        _mm256_store_si256(reinterpret_cast<__m256i *>(top), _mm256_add_epi32(_mm256_mullo_epi32(y.pixel, rowStep), x.pixel));
        _mm256_store_si256(reinterpret_cast<__m256i *>(bottom),
                           _mm256_add_epi32(_mm256_mullo_epi32(y.second, rowStep), x.pixel));
        // In the per-pixel order: the top row's two pixels, then the bottom row's. A second
        // column of weight 0 adds +0 to a sum that is never negative.
        __m256i pixels[4];
        PixelPairs(squares.origin, top, pixels[0], pixels[1]);
        PixelPairs(squares.origin, bottom, pixels[2], pixels[3]);
        const __m256 weights[4] = {_mm256_mul_ps(x.first, y.first), _mm256_mul_ps(x.next, y.first),
                                   _mm256_mul_ps(x.first, y.next), _mm256_mul_ps(x.next, y.next)};
        const __m256 divisor = _mm256_mul_ps(x.extent, y.extent);
        __m256i channel[4];
        for (int c = 0; c < 4; ++c) {
            __m256 sum = _mm256_setzero_ps();
            for (int corner = 0; corner < 4; ++corner) {
                const __m256i value = _mm256_shuffle_epi8(pixels[corner], channelBytes[c]);
                sum = _mm256_add_ps(sum, _mm256_mul_ps(_mm256_cvtepi32_ps(value), weights[corner]));
            }
            sum = _mm256_add_ps(sum, bias);
            channel[c] = _mm256_cvttps_epi32(unit ? sum : _mm256_div_ps(sum, divisor));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(squares.dest + k), PackChannels(channel));
        done |= 1u << (k / 8);
    }
    return done;
}

PV_AVX2 int32_t SplitRowAvx2(float *planes, ptrdiff_t planeStride, const uint32_t *pixels, int32_t count)
{
    const __m256i low = _mm256_set1_epi32(0xFF);
    int32_t x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(pixels + x));
        _mm256_storeu_ps(planes + x, _mm256_cvtepi32_ps(_mm256_and_si256(p, low)));
        _mm256_storeu_ps(planes + planeStride + x, _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(p, 8), low)));
        _mm256_storeu_ps(planes + 2 * planeStride + x,
                         _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(p, 16), low)));
        _mm256_storeu_ps(planes + 3 * planeStride + x, _mm256_cvtepi32_ps(_mm256_srli_epi32(p, 24)));
    }
    return x;
}

} // namespace pv::kernels
