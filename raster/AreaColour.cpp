// The colour area average along rows: whole-pixel spans in integers, halving and enlarging
// with the vector kernels, everything else in single precision over float rows.
//
// Whole pixels. When every span weight is 1 the float sums of the per-pixel average are
// integers below 2^24, so exact in any order: integer sums converted to float are the same
// numbers, and the same division stores the same bytes. Halving goes further: a sum of four
// pixels S = 4 q + r (r <= 3, S <= 1020) is stored as trunc((S + 0.01) / 4), and the exact
// value lies in [q, q + 0.7525], further from q + 1 than the few 2^-16 that rounding near
// 255 moves it, so the byte is q = S >> 2.
#include "raster/AreaColour.h"

#include "raster/AreaKernels.h"
#include "raster/AreaSums.h"
#include "raster/CpuFeatures.h"

#include <algorithm>
#include <vector>

namespace pv {
namespace {

// The most memory the float rows of one window may take; taller windows (a large image shrunk
// to a few pixels) are summed pixel by pixel from the source instead.
constexpr int64_t kFloatRowsBytes = int64_t(32) << 20;

// One resample: the images, the spans and the source columns the windows use.
struct Frame {
    const TMTC &source;
    TMTC &dest;
    const AreaSpans &columns, &rows;
    int32_t destX, destY;
    int32_t begin, width;
    int32_t rowBegin = 0, rowEnd = 0; // the destination rows [rowBegin, rowEnd) of this piece

    uint32_t *DestRow(int32_t j) const { return dest.RowPixels(destY + j) + destX; }
    // The source bytes of row y from the first column in use.
    const uint8_t *SourceBytes(int32_t y) const
    {
        return reinterpret_cast<const uint8_t *>(source.RowPixels(y) + begin);
    }
    int32_t Column(int32_t k) const { return columns.first[size_t(k)] - begin; }
    void AverageOne(int32_t k, int32_t j) const
    {
        SpanAverage(ColourOps<TMTC>{source}, columns, k, rows, j, DestRow(j) + k);
    }
};

// How many leading destination columns take source columns 2k and 2k + 1 whole.
int32_t HalvingColumns(const AreaSpans &columns)
{
    int32_t k = 0;
    while (k < int32_t(columns.first.size()) && columns.first[size_t(k)] == columns.first[0] + 2 * k &&
           columns.Weights(k)[0] == 1.0f && columns.Weights(k)[1] == 1.0f)
        ++k;
    return k;
}

// Whole-pixel spans: 16-bit channel sums down the window's rows (at most 257 rows of 255),
// then across each span's columns. Where each span's pixels lie in its window is worked out
// once for every piece.
struct WholeLayout {
    explicit WholeLayout(const AreaSpans &columns)
        : halving(columns.window == 2 && VectorKernelsAvailable() ? HalvingColumns(columns) : 0),
          begin(columns.first.size()), end(columns.first.size())
    {
        for (size_t k = 0; k < columns.first.size(); ++k) {
            const float *wc = columns.Weights(int32_t(k));
            begin[k] = int32_t(std::find(wc, wc + columns.window, 1.0f) - wc);
            end[k] = int32_t(std::find(wc + begin[k], wc + columns.window, 0.0f) - wc);
        }
    }
    int32_t halving;
    std::vector<int32_t> begin, end; // weights 1 in [begin, end), 0 elsewhere
};

void AverageWhole(const Frame &f, const WholeLayout &layout)
{
    const AreaSpans &columns = f.columns, &rows = f.rows;
    const int32_t count = int32_t(columns.first.size());
    const int32_t halving = rows.window == 2 ? layout.halving : 0;
    std::vector<uint16_t> sums(size_t(f.width) * 4);
    const __m128i zero = _mm_setzero_si128();
    for (int32_t j = f.rowBegin; j < f.rowEnd; ++j) {
        const float *wr = rows.Weights(j);
        const int32_t y = rows.first[size_t(j)];
        uint32_t *out = f.DestRow(j);
        int32_t k = 0;
        if (halving > 0 && wr[0] == 1.0f && wr[1] == 1.0f)
            k = kernels::HalveRowAvx2(out, f.source.RowPixels(y) + columns.first[0],
                                      f.source.RowPixels(y + 1) + columns.first[0], halving);
        if (k == count)
            continue;
        const size_t from = size_t(f.Column(k)) * 4, to = size_t(f.width) * 4;
        std::fill(sums.begin() + ptrdiff_t(from), sums.end(), uint16_t(0));
        for (int32_t i = 0; i < rows.window; ++i)
            if (wr[i] != 0.0f) {
                const uint8_t *bytes = f.SourceBytes(y + i);
                for (size_t n = from; n < to; ++n)
                    sums[n] = uint16_t(sums[n] + bytes[n]);
            }
        for (; k < count; ++k) {
            const uint16_t *column = sums.data() + size_t(f.Column(k)) * 4;
            __m128i s = zero;
            for (int32_t l = layout.begin[size_t(k)]; l < layout.end[size_t(k)]; ++l)
                s = _mm_add_epi32(s, _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(column + 4 * l)), zero));
            out[k] = StoreColourLanes(_mm_cvtepi32_ps(s), columns.share[size_t(k)] * rows.share[size_t(j)]);
        }
    }
}

// Source rows as floats, converted once each and kept while windows use them: a ring of as
// many rows as a window holds, row y in slot y mod that.
class FloatRows {
public:
    // floatsPerRow floats a row (zeros past what Convert writes).
    FloatRows(int32_t slots, size_t floatsPerRow)
        : floatsPerRow_(floatsPerRow), floats_(size_t(slots) * floatsPerRow), rows_(size_t(slots), -1)
    {
    }
    template <class Convert> const float *Row(int32_t y, Convert &&convert)
    {
        const size_t slot = size_t(y) % rows_.size();
        float *row = floats_.data() + slot * floatsPerRow_;
        if (rows_[slot] != y) {
            convert(y, row);
            rows_[slot] = y;
        }
        return row;
    }

private:
    size_t floatsPerRow_;
    std::vector<float> floats_;
    std::vector<int32_t> rows_;
};

// Rows of pixels as four floats each (blue, green, red, alpha), summed four channels at a
// time: the same products and sums as the per-pixel average, in the same order. The window
// starts and, for the vector kernel, the column weights of each pair of pixels side by side
// are worked out once for every piece.
struct FloatLayout {
    explicit FloatLayout(const Frame &f) : starts(f.columns.first.size())
    {
        const AreaSpans &columns = f.columns;
        for (size_t k = 0; k < starts.size(); ++k)
            starts[k] = f.Column(int32_t(k));
        if (!VectorKernelsAvailable())
            return;
        const size_t window = size_t(columns.window);
        pairWeights.resize(starts.size() / 2 * window * 8);
        for (size_t p = 0; p < starts.size() / 2; ++p)
            for (size_t l = 0; l < window; ++l) {
                float *w = pairWeights.data() + (p * window + l) * 8;
                std::fill(w, w + 4, columns.Weights(int32_t(2 * p))[l]);
                std::fill(w + 4, w + 8, columns.Weights(int32_t(2 * p + 1))[l]);
            }
    }
    std::vector<int32_t> starts;
    std::vector<float> pairWeights;
};

void AverageFloats(const Frame &f, const FloatLayout &layout)
{
    const AreaSpans &columns = f.columns, &rows = f.rows;
    FloatRows floats(rows.window, size_t(f.width) * 4);
    auto convert = [&f](int32_t y, float *row) {
        const uint8_t *bytes = f.SourceBytes(y);
        const int32_t count = f.width * 4;
        for (int32_t n = VectorKernelsAvailable() ? kernels::BytesToFloatsAvx2(row, bytes, count) : 0; n < count; ++n)
            row[n] = float(bytes[n]);
    };
    std::vector<const float *> lines(size_t(rows.window));
    const int32_t count = int32_t(columns.first.size());
    for (int32_t j = f.rowBegin; j < f.rowEnd; ++j) {
        const float *wr = rows.Weights(j);
        for (int32_t i = 0; i < rows.window; ++i)
            lines[size_t(i)] = floats.Row(rows.first[size_t(j)] + i, convert);
        uint32_t *out = f.DestRow(j);
        int32_t k = 0;
        if (VectorKernelsAvailable())
            k = kernels::AverageFloatRowAvx2({lines.data(), wr, rows.window, layout.starts.data(),
                                              layout.pairWeights.data(), columns.window, columns.share.data(),
                                              rows.share[size_t(j)], out, count});
        for (; k < count; ++k) {
            const float *wc = columns.Weights(k);
            const size_t x = size_t(layout.starts[size_t(k)]) * 4;
            __m128 sum = _mm_setzero_ps();
            // A column of weight 0 adds +0 to a sum that is never negative, which leaves it as
            // it is, so only the rows are skipped and the column loop runs without branches.
            for (int32_t i = 0; i < rows.window; ++i) {
                if (wr[i] == 0.0f)
                    continue;
                const float *p = lines[size_t(i)] + x;
                for (int32_t l = 0; l < columns.window; ++l)
                    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(p + 4 * l), _mm_set1_ps(wc[l] * wr[i])));
            }
            out[k] = StoreColourLanes(sum, columns.share[size_t(k)] * rows.share[size_t(j)]);
        }
    }
}

// Enlarging: windows of two columns and two rows, the rows as channel planes for the AVX2
// kernel. Which source columns each group of eight pixels reads is worked out once for every
// piece; it does not fit when a group reaches over more than eight columns.
struct EnlargeLayout {
    explicit EnlargeLayout(const Frame &f)
    {
        const AreaSpans &columns = f.columns;
        fits = columns.window == 2 && f.rows.window == 2 && VectorKernelsAvailable();
        if (!fits)
            return;
        const int32_t count = int32_t(columns.first.size());
        groups = count / 8;
        groupBase.resize(size_t(groups));
        laneOffset.resize(size_t(groups) * 8);
        for (int32_t k = 0; k < count; ++k) {
            w0.push_back(columns.Weights(k)[0]);
            w1.push_back(columns.Weights(k)[1]);
        }
        for (int32_t g = 0; g < groups; ++g) {
            groupBase[size_t(g)] = f.Column(8 * g);
            for (int32_t i = 0; i < 8; ++i) {
                const int32_t offset = f.Column(8 * g + i) - groupBase[size_t(g)];
                fits = fits && offset >= 0 && offset <= 7;
                laneOffset[size_t(8 * g + i)] = offset;
            }
        }
    }
    bool fits = false;
    int32_t groups = 0;
    std::vector<int32_t> groupBase, laneOffset;
    std::vector<float> w0, w1;
};

void AverageEnlarging(const Frame &f, const EnlargeLayout &layout)
{
    const AreaSpans &columns = f.columns, &rows = f.rows;
    const int32_t count = int32_t(columns.first.size());
    const ptrdiff_t planeStride = ptrdiff_t(f.width) + 8;
    FloatRows planes(2, size_t(planeStride) * 4);
    auto convert = [&f, planeStride](int32_t y, float *planar) {
        const uint32_t *pixels = f.source.RowPixels(y) + f.begin;
        for (ptrdiff_t x = kernels::SplitRowAvx2(planar, planeStride, pixels, f.width); x < f.width; ++x) {
            const uint32_t p = pixels[x];
            planar[x] = float(p & 0xFF);
            planar[planeStride + x] = float((p >> 8) & 0xFF);
            planar[2 * planeStride + x] = float((p >> 16) & 0xFF);
            planar[3 * planeStride + x] = float(p >> 24);
        }
    };
    for (int32_t j = f.rowBegin; j < f.rowEnd; ++j) {
        const int32_t y = rows.first[size_t(j)];
        const float *wr = rows.Weights(j);
        // A span within one source row leaves the other at weight 0, and its products out.
        const float *top = wr[0] != 0.0f ? planes.Row(y, convert) : nullptr;
        const float *bottom = wr[1] != 0.0f ? planes.Row(y + 1, convert) : nullptr;
        const bool one = !top || !bottom;
        const kernels::EnlargeRow row{top ? top : bottom, one ? nullptr : bottom, planeStride, layout.groupBase.data(),
                                      layout.laneOffset.data(), layout.w0.data(), layout.w1.data(),
                                      columns.share.data(), top ? wr[0] : wr[1], one ? 0.0f : wr[1],
                                      rows.share[size_t(j)], f.DestRow(j), layout.groups};
        for (int32_t k = kernels::EnlargeRowAvx2(row); k < count; ++k)
            f.AverageOne(k, j);
    }
}

bool AllCovered(const AreaSpans &spans)
{
    return std::all_of(spans.first.begin(), spans.first.end(), [](int32_t first) { return first >= 0; });
}

// Destination rows a piece of the work: each piece reads the few source rows above its
// first window again, so pieces are kept large enough for that to cost little.
constexpr int32_t kRowsPerPiece = 32;

// Calls rowsOf(frame) for pieces of the destination rows, spread over the workers.
template <class Rows> void ForEachPiece(const Workers &workers, const Frame &f, Rows &&rowsOf)
{
    const int32_t rows = int32_t(f.rows.first.size());
    workers.ForEach((rows + kRowsPerPiece - 1) / kRowsPerPiece, [&](int64_t piece) {
        Frame part = f;
        part.rowBegin = int32_t(piece) * kRowsPerPiece;
        part.rowEnd = std::min(rows, part.rowBegin + kRowsPerPiece);
        rowsOf(part);
    });
}

} // namespace

void AverageColourRows(const Workers &workers, const TMTC &source, TMTC &dest, const AreaSpans &columns,
                       const AreaSpans &rows, int32_t destX, int32_t destY)
{
    if (columns.first.empty() || rows.first.empty())
        return;
    Frame f{source, dest, columns, rows, destX, destY, 0, 0};
    if (AllCovered(columns) && AllCovered(rows)) {
        // Windows start in column order, so the first and the last window bound the columns in use.
        f.begin = columns.first.front();
        f.width = columns.first.back() + columns.window - f.begin;
        if (columns.whole && rows.whole && rows.window <= 257 && int64_t(columns.window) * rows.window < 0x10000) {
            const WholeLayout layout(columns);
            ForEachPiece(workers, f, [&](const Frame &part) { AverageWhole(part, layout); });
            return;
        }
        if (const EnlargeLayout layout(f); layout.fits) {
            ForEachPiece(workers, f, [&](const Frame &part) { AverageEnlarging(part, layout); });
            return;
        }
        if (int64_t(rows.window) * f.width * int64_t(4 * sizeof(float)) <= kFloatRowsBytes) {
            const FloatLayout layout(f);
            ForEachPiece(workers, f, [&](const Frame &part) { AverageFloats(part, layout); });
            return;
        }
    }
    ForEachPiece(workers, f, [](const Frame &part) {
        for (int32_t j = part.rowBegin; j < part.rowEnd; ++j)
            for (int32_t k = 0; k < int32_t(part.columns.first.size()); ++k)
                if (part.columns.Covers(k) && part.rows.Covers(j))
                    part.AverageOne(k, j);
    });
}

} // namespace pv
