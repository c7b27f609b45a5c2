// The plain row kernels of the blurs (the definition the AVX2 forms follow) and the wrappers
// that choose between the two.
#include "filters/BlurRowKernels.h"

#include "raster/CpuFeatures.h"

#include <algorithm>

namespace pv::filters::kernels {

// Each channel is multiplied by alpha and offset by −32768 so that the product, 0..65025, fits a
// signed 16-bit lane. For example, a channel of 255 at alpha 255 gives 65025 − 32768 = 32257, and
// any channel at alpha 0 gives −32768. The low byte is written first and alpha goes last, as a −
// 32768.
void PremultiplyPlain(const uint32_t *pixels, int32_t count, int16_t *out)
{
    for (int32_t i = 0; i < count; ++i) {
        const int32_t p = int32_t(pixels[i] & 0x00FFFFFF), a = int32_t(pixels[i] >> 24);
        out[4 * i] = int16_t((p & 0xFF) * a - 32768);
        out[4 * i + 1] = int16_t(((p >> 8) & 0xFF) * a - 32768);
        out[4 * i + 2] = int16_t((p >> 16) * a - 32768);
        out[4 * i + 3] = int16_t(a - 32768);
    }
}

// The same premultiplied values, but in 32-bit lanes with no offset. With add they are summed onto
// what wide already holds; without it, wide is cleared first.
void PremultiplyWidePlain(const uint32_t *pixels, int32_t count, bool add, int32_t *wide)
{
    if (!add)
        std::fill_n(wide, 4 * count, 0);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t a = int32_t(pixels[i] >> 24);
        for (int c = 0; c < 3; ++c)
            wide[4 * i + c] += int32_t((pixels[i] >> (8 * c)) & 0xFF) * a;
        wide[4 * i + 3] += a;
    }
}

// Interleaves two rows' 16-bit lanes, first then second, so every pixel takes 8 values: one pair
// per channel for the weighted sum below.
void PairUpPlain(const int16_t *first, const int16_t *second, int32_t count, int16_t *out)
{
    for (int32_t i = 0; i < 4 * count; ++i) {
        out[2 * i] = first[i];
        out[2 * i + 1] = second[i];
    }
}

// Each weight packs two signed 16-bit halves: the low half scales a pair's first value and the
// high half its second. Without add, every sum starts at base rather than zero.
void PairSumsPlain(const int16_t *const *pairs, const uint32_t *weights, int32_t pairCount, int32_t count, int32_t base,
                   bool add, int32_t *sums)
{
    if (!add)
        std::fill_n(sums, 4 * count, base);
    for (int32_t p = 0; p < pairCount; ++p) {
        const int32_t w0 = int16_t(weights[p] & 0xFFFF), w1 = int16_t(weights[p] >> 16);
        const int16_t *pair = pairs[p];
        for (int32_t i = 0; i < 4 * count; ++i)
            sums[i] += w0 * pair[2 * i] + w1 * pair[2 * i + 1];
    }
}

void SumRowsPlain(const int32_t *const *rows, int32_t rowCount, int32_t count, int32_t *out)
{
    std::fill_n(out, 4 * count, 0);
    for (int32_t r = 0; r < rowCount; ++r)
        for (int32_t i = 0; i < 4 * count; ++i)
            out[i] += rows[r][i];
}

// s[3] is the alpha sum. When it is zero the pixel and its weight are set to 0, which also keeps
// the divisions below from dividing by zero. Each colour sum divided by it gives an alpha-weighted
// mean. For example, samples with alpha 255 and 0 and a first-sample channel of 200 give 51000 /
// 255 = 200, and alpha 255 / 2 = 127.
void AveragesPlain(const AverageRow &row)
{
    for (int32_t i = 0; i < row.count; ++i) {
        const int32_t *s = row.sums + 4 * i;
        const int32_t total = s[3];
        if (total == 0) {
            row.pixels[i] = 0;
            row.weights[i] = 0;
            continue;
        }
        const int32_t alpha = row.alphaSums ? row.alphaSums[i] : total;
        const int32_t n = row.counts ? row.counts[i] : row.samples;
        row.pixels[i] = uint32_t(alpha / n) << 24 | uint32_t(s[2] / total) << 16 | uint32_t(s[1] / total) << 8 |
            uint32_t(s[0] / total);
    }
}

// The vector form returns how many pixels it handled, or 0 is used when it is unavailable. The
// plain loop then does the rest, so every pixel is covered either way.
void Premultiply(const uint32_t *pixels, int32_t count, int16_t *out)
{
    const int32_t done = VectorKernelsAvailable() ? PremultiplyAvx2(pixels, count, out) : 0;
    PremultiplyPlain(pixels + done, count - done, out + 4 * done);
}

void PremultiplyWide(const uint32_t *pixels, int32_t count, bool add, int32_t *wide)
{
    const int32_t done = VectorKernelsAvailable() ? PremultiplyWideAvx2(pixels, count, add, wide) : 0;
    PremultiplyWidePlain(pixels + done, count - done, add, wide + 4 * done);
}

void PairUp(const int16_t *first, const int16_t *second, int32_t count, int16_t *out)
{
    const int32_t done = VectorKernelsAvailable() ? PairUpAvx2(first, second, count, out) : 0;
    PairUpPlain(first + 4 * done, second + 4 * done, count - done, out + 8 * done);
}

namespace {

// The rows from pixel `done` on, a bounded number at a time, for the plain loops' rest.
template <class T, class Rest> void ForRest(const T *const *rows, int32_t rowCount, int32_t step, Rest &&rest)
{
    // Bounds the moved array on the stack. With 100 rows, for example, rest runs on 64 rows and
    // then on 36.
    constexpr int32_t kMost = 64;
    for (int32_t first = 0; first < rowCount; first += kMost) {
        const int32_t n = std::min(kMost, rowCount - first);
        const T *moved[kMost];
        for (int32_t r = 0; r < n; ++r)
            moved[r] = rows[first + r] + step;
        rest(moved, first, n);
    }
}

} // namespace

void PairSums(const int16_t *const *pairs, const uint32_t *weights, int32_t pairCount, int32_t count, int32_t base,
              bool add, int32_t *sums)
{
    const int32_t done = VectorKernelsAvailable() ? PairSumsAvx2(pairs, weights, pairCount, count, base, add, sums) : 0;
    if (done == count)
        return;
    // base is filled only once here, and each group is then added with base 0 and add true.
    // Without that, a second group of pairs would reset the sums of the first.
    if (!add)
        std::fill(sums + 4 * done, sums + 4 * count, base);
    ForRest(pairs, pairCount, 8 * done, [&](const int16_t *const *moved, int32_t first, int32_t n) {
        PairSumsPlain(moved, weights + first, n, count - done, 0, true, sums + 4 * done);
    });
}

void SumRows(const int32_t *const *rows, int32_t rowCount, int32_t count, int32_t *out)
{
    const int32_t done = VectorKernelsAvailable() ? SumRowsAvx2(rows, rowCount, count, out) : 0;
    if (done < count)
        ForRest(rows, rowCount, 4 * done, [&](const int32_t *const *moved, int32_t, int32_t n) {
            SumRowsPlain(moved, n, count - done, out + 4 * done);
        });
}

void Averages(const AverageRow &row)
{
    const int32_t done = VectorKernelsAvailable() ? AveragesAvx2(row) : 0;
    // Every per-pixel pointer moves past done: sums by 4 per pixel, the others by 1. Optional
    // pointers that are null stay null.
    AverageRow rest = row;
    rest.sums += 4 * done;
    if (rest.alphaSums)
        rest.alphaSums += done;
    if (rest.counts)
        rest.counts += done;
    rest.pixels += done;
    rest.weights += done;
    rest.count -= done;
    AveragesPlain(rest);
}

} // namespace pv::filters::kernels
