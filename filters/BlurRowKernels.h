// The row kernels the blurs and the mosaic are built from, each as a plain loop (the
// definition, ...Plain) and an AVX2 form (BlurRowKernelsAvx2.cpp) that gives the same values
// and returns how many pixels it did. The kernels call the unsuffixed wrappers, which run the
// AVX2 form when the processor has it and the plain loop for the rest.
//
// The pixel form the sums read is premultiplied: per pixel four 16-bit lanes blue x alpha,
// green x alpha, red x alpha and alpha, each less 32768 so that 0..65025 fits a signed lane.
// Two such rows are paired lane by lane (b0 b1 g0 g1 r0 r1 a0 a1), so that one multiply-add
// of 16-bit numbers into 32 bits takes a pair of samples with a pair of weights. The lost
// 32768 per sample comes back as a base of 32768 x the sum of the weights. With weights
// summing to at most 33,025 every partial sum lies from 0 to 65025 x 33025 < 2^31, so the sums
// are the exact integer sums whatever their order.
#pragma once

#include <cstdint>

namespace pv::filters::kernels {

// out[4i + c] = channel c (blue, green, red) of pixel i times its alpha, less 32768; out[4i + 3]
// = the alpha less 32768.
void PremultiplyPlain(const uint32_t *pixels, int32_t count, int16_t *out);
int32_t PremultiplyAvx2(const uint32_t *pixels, int32_t count, int16_t *out);
void Premultiply(const uint32_t *pixels, int32_t count, int16_t *out);

// wide[4i + c] = channel c (blue, green, red) of pixel i times its alpha, wide[4i + 3] = the
// alpha: the premultiplied pixels in 32-bit lanes, without the 16-bit form's offset; with `add`
// added to what wide holds.
void PremultiplyWidePlain(const uint32_t *pixels, int32_t count, bool add, int32_t *wide);
int32_t PremultiplyWideAvx2(const uint32_t *pixels, int32_t count, bool add, int32_t *wide);
void PremultiplyWide(const uint32_t *pixels, int32_t count, bool add, int32_t *wide);

// out[8i + 2c] = first[4i + c], out[8i + 2c + 1] = second[4i + c].
void PairUpPlain(const int16_t *first, const int16_t *second, int32_t count, int16_t *out);
int32_t PairUpAvx2(const int16_t *first, const int16_t *second, int32_t count, int16_t *out);
void PairUp(const int16_t *first, const int16_t *second, int32_t count, int16_t *out);

// For i < count and each lane c: sums[4i + c] = start + the sum over p of w0 x pairs[p][8i + 2c]
// + w1 x pairs[p][8i + 2c + 1], where weights[p] holds w0 in its low and w1 in its high 16
// bits (each from 0 to 32767), and start is base, or with `add` the sum already there.
void PairSumsPlain(const int16_t *const *pairs, const uint32_t *weights, int32_t pairCount, int32_t count, int32_t base,
                   bool add, int32_t *sums);
int32_t PairSumsAvx2(const int16_t *const *pairs, const uint32_t *weights, int32_t pairCount, int32_t count,
                     int32_t base, bool add, int32_t *sums);
void PairSums(const int16_t *const *pairs, const uint32_t *weights, int32_t pairCount, int32_t count, int32_t base,
              bool add, int32_t *sums);

// out[k] = the sum over r of rows[r][k], for the four lanes of count pixels (at most 64 rows).
void SumRowsPlain(const int32_t *const *rows, int32_t rowCount, int32_t count, int32_t *out);
int32_t SumRowsAvx2(const int32_t *const *rows, int32_t rowCount, int32_t count, int32_t *out);
void SumRows(const int32_t *const *rows, int32_t rowCount, int32_t count, int32_t *out);

// The averages of a row of sums: per pixel, sums holds the blue, green and red sums (each
// weighted by alpha) and the alpha weight T (each at least 0 and below 2^31, a colour sum at
// most 255 T). Pixel i gets colour sum / T and alpha A / n (integer divisions, at most 255),
// A and n (at least 1) from alphaSums and counts, or, where those are null, the fourth lane and
// `samples`. Where T is 0 the pixel is left out: it becomes 0 and its weight 0.
struct AverageRow {
    const int32_t *sums;
    const int32_t *alphaSums;
    const int32_t *counts;
    int32_t samples;
    uint32_t *pixels;
    uint8_t *weights;
    int32_t count;
};
void AveragesPlain(const AverageRow &row);
int32_t AveragesAvx2(const AverageRow &row);
void Averages(const AverageRow &row);

// Writes results[i] into pixels[i] where weights[i] is 255, eight pixels at a time, as the full
// weight's mix does: the result outright, or with keepAlpha its colour alone; a result whose
// alpha is 0 only clears the pixel's alpha. Stops at the first eight pixels not all of weight
// 255 and returns how many it wrote.
int32_t PutFullWeightAvx2(uint32_t *pixels, const uint32_t *results, const uint8_t *weights, int32_t count,
                          bool keepAlpha);

// A pair of 16-bit weights as PairSums takes them.
inline uint32_t WeightPair(int32_t w0, int32_t w1) { return uint32_t(w0) | uint32_t(w1) << 16; }

} // namespace pv::filters::kernels
