// The area average and the four resamplers built on it.
#include "raster/CScaleImage.h"

#include "raster/AreaColour.h"
#include "raster/AreaKernels.h"
#include "raster/AreaSums.h"
#include "raster/CpuFeatures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pv {
namespace {

// One pixel in 16.16 fixed point, so the left edge of pixel i lies at i * kOne.
constexpr int64_t kOne = 0x10000;

// A 16.16 fraction as a float; 0x4000 gives 0.25.
float Weight(int64_t part) { return float(part) / 65536.0f; }

// The weighted sum along one row (or column) of the span: a left part, whole pixels, a right
// part; `at(i)` reads pixel i of the line.
template <class Sum, class At>
[[gnu::always_inline]] inline void LineSum(Sum &sum, int64_t first, int64_t whole, int64_t head, int64_t tail, float scale,
                                           At &&at)
{
    // Example: first 2, head 0x4000, whole 3, tail 0x8000 adds pixel 2 at 0.25 * scale, pixels 3
    // to 5 at scale, and pixel 6 at 0.5 * scale; a head or tail of 0 adds nothing, so a span
    // starting on a pixel boundary begins with whole pixels.
    int64_t i = first;
    if (head > 0)
        sum.Add(at(i++), Weight(head) * scale);
    for (int64_t k = 0; k < whole; ++k)
        sum.Add(at(i++), scale);
    if (tail > 0)
        sum.Add(at(i), Weight(tail) * scale);
}

} // namespace

int32_t FixedQuotient(int64_t a, int64_t b)
{
    const int64_t ua = std::llabs(a), ub = std::llabs(b);
    // Integer part and fraction are taken from the magnitudes, so the result truncates toward
    // zero. Example: a 3, b 2 gives 0x10000 | ((1 << 32) / 2 >> 16) = 0x18000, which is 1.5.
    const int64_t q = ((ua / ub) << 16) | ((((ua % ub) << 32) / ub) >> 16);
    return int32_t((a < 0) != (b < 0) ? -q : q);
}

bool CScaleImage::Prepare(SExtent &source, int32_t sourceW, int32_t sourceH, SExtent &dest, int32_t destW, int32_t destH)
{
    // A destination with no width or height is refused here, before it becomes a divisor in
    // FixedQuotient.
    if (!ClipToImage(source, sourceW, sourceH) || dest.width <= 0 || dest.height <= 0)
        return false;
    // The scales belong to the whole destination; cutting it to the image only leaves out
    // pixels, so a view larger than its window renders just what shows, at the right scale.
    hScale_ = FixedQuotient(source.width, dest.width);
    vScale_ = FixedQuotient(source.height, dest.height);
    // The unclipped destination is kept so the source start can be advanced by however many
    // destination pixels clipping removed.
    const SExtent whole = dest;
    if (!ClipToImage(dest, destW, destH))
        return false;
    sourceW_ = sourceW;
    sourceH_ = sourceH;
    destW_ = destW;
    destH_ = destH;
    // Example: a destination clipped from x -10 to 0 at hScale 0x20000 moves the start 10 * 2 = 20
    // source pixels right of source.x.
    sourceStartX_ = int64_t(source.x) * kOne + int64_t(dest.x - whole.x) * hScale_;
    sourceStartY_ = int64_t(source.y) * kOne + int64_t(dest.y - whole.y) * vScale_;
    destRect_ = dest;
    return true;
}

template <class Ops>
bool CScaleImage::AreaAverage(const Ops &ops, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int32_t sourceW,
                              int32_t sourceH, typename Ops::Pixel *out)
{
    // The end is capped at the image edge and the start at 0, so a span reaching past the source
    // is averaged over only its part inside it.
    const int64_t xe = std::min<int64_t>(int64_t(sourceW) * kOne, x1), ye = std::min<int64_t>(int64_t(sourceH) * kOne, y1);
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    if (x0 >= xe || y0 >= ye)
        return false;
    const int64_t c0 = x0 >> 16, r0 = y0 >> 16;
    // cx is x0 rounded up to a pixel boundary and fx is xe rounded down. Both strictly inside one
    // pixel, such as 1.5 to 1.75, gives fx - cx = -0x10000, which counts as one column. A span
    // touching a boundary, such as 1.0 to 1.5, goes through LineSum instead.
    const int64_t cx = (x0 + kOne - 1) & ~(kOne - 1), cy = (y0 + kOne - 1) & ~(kOne - 1);
    const int64_t fx = xe & ~(kOne - 1), fy = ye & ~(kOne - 1);
    const bool oneColumn = fx - cx < -0xFFFF, oneRow = fy - cy < -0xFFFF;
    typename Ops::Sum sum;
    // A span inside a single pixel takes that pixel unchanged, with weight and divisor 1.
    if (oneColumn && oneRow) {
        sum.Add(ops.At(int32_t(c0), int32_t(r0)), 1.0f);
        ops.Store(out, sum, 1.0f);
        return true;
    }
    // pl and pr are the covered parts of the first and last pixels, and nx is the count of whole
    // pixels between them.
    const int64_t pl = cx - x0, pr = xe & (kOne - 1), nx = (fx - cx) >> 16;
    const int64_t pt = cy - y0, pb = ye & (kOne - 1), ny = (fy - cy) >> 16;
    // One row of the span with its vertical weight.
    auto addRow = [&](int64_t r, float weight) {
        if (oneColumn)
            sum.Add(ops.At(int32_t(c0), int32_t(r)), weight);
        else
            LineSum(sum, c0, nx, pl, pr, weight, [&](int64_t c) { return ops.At(int32_t(c), int32_t(r)); });
    };
    if (oneRow) {
        addRow(r0, 1.0f);
    } else {
        int64_t r = r0;
        if (pt > 0)
            addRow(r++, Weight(pt));
        for (int64_t k = 0; k < ny; ++k)
            addRow(r++, 1.0f);
        if (pb > 0)
            addRow(r, Weight(pb));
    }
    // The divisor is the covered area in pixels. Example: x 1.5 to 3.25 gives 0.5 + 1 + 0.25 =
    // 1.75. A single column or row counts as 1, because its pixels were added at weight 1 along
    // that axis.
    const float width = oneColumn ? 1.0f : Weight(xe - x0), height = oneRow ? 1.0f : Weight(ye - y0);
    ops.Store(out, sum, width * height);
    return true;
}

void CScaleImage::BuildSpans(AreaSpans &columns, AreaSpans &rows) const
{
    // Reads the fields set by Prepare, so Prepare must have succeeded first.
    columns.Build(sourceStartX_, hScale_, destRect_.width, sourceW_);
    rows.Build(sourceStartY_, vScale_, destRect_.height, sourceH_);
}

template <class Ops, class Write> void CScaleImage::Render(const Ops &ops, Write &&write) const
{
    AreaSpans columns, rows;
    BuildSpans(columns, rows);
    typename Ops::Pixel pixel{};
    for (int32_t j = 0; j < destRect_.height; ++j)
        for (int32_t k = 0; k < destRect_.width; ++k)
            if (rows.Covers(j) && columns.Covers(k)) {
                SpanAverage(ops, columns, k, rows, j, &pixel);
                // k and j count from the clipped rectangle's corner, so destRect_ turns them into
                // image coordinates.
                write(destRect_.x + k, destRect_.y + j, pixel);
            }
}

bool CScaleImageTMTC::Resample(SExtent source, SExtent dest)
{
    return Resample(source, dest, Workers::One());
}

bool CScaleImageTMTC::Resample(SExtent source, SExtent dest, const Workers &workers)
{
    // Fails when either image is unbound or nothing is left after clipping.
    if (!source_ || !dest_ || !Prepare(source, source_->Width(), source_->Height(), dest, dest_->Width(), dest_->Height()))
        return false;
    AreaSpans columns, rows;
    BuildSpans(columns, rows);
    AverageColourRows(workers, *source_, *dest_, columns, rows, destRect_.x, destRect_.y);
    return true;
}

bool CScaleImageTMTC::SamplePixel(uint32_t *pixel, int64_t left, int64_t top, int64_t right, int64_t bottom) const
{
    if (!source_ || right <= left || bottom <= top)
        return false;
    return AreaAverage(ColourLanesOps{*source_}, left, top, right, bottom, source_->Width(), source_->Height(), pixel);
}

void CScaleImageTMTC::SampleSquares(uint32_t *out, int32_t count, const int64_t *lefts, const int64_t *tops, int64_t size,
                                    uint32_t outside) const
{
    const ColourLanesOps ops{*source_};
    const int32_t width = source_->Width(), height = source_->Height();
    // Squares no larger than a pixel go eight at a time where they lie inside the source; the
    // kernel says which groups of each 32 it wrote and the rest are averaged one by one.
    const ptrdiff_t rowStep = height > 1 ? source_->RowPixels(1) - source_->RowPixels(0) : width;
    // When any condition fails, written stays 0 and every square takes the per-square path below.
    const bool vector = size > 0 && size <= kOne && VectorKernelsAvailable() && width < 32768 && height < 32768 &&
                        int64_t(height) * std::abs(rowStep) < (int64_t(1) << 31);
    for (int32_t from = 0; from < count; from += 32) {
        const int32_t n = std::min(32, count - from);
        // Bit g of written means the kernel filled squares 8g to 8g+7 of this batch.
        const uint32_t written = vector ? kernels::SampleSmallSquaresAvx2({source_->RowPixels(0), rowStep, width, height,
                                                                           lefts + from, tops + from, int32_t(size),
                                                                           out + from, n})
                                        : 0;
        // Example: written 0b0101 leaves squares 8 to 15 and 24 to 31 of the batch to AreaAverage.
        // A size of 0 or less, or a square wholly outside the source, gives outside.
        for (int32_t i = from; i < from + n; ++i)
            if ((written >> ((i - from) / 8) & 1) == 0 &&
                (size <= 0 ||
                 !AreaAverage(ops, lefts[i], tops[i], lefts[i] + size, tops[i] + size, width, height, out + i)))
                out[i] = outside;
    }
}

bool CScaleImageCH::Resample(SExtent source, SExtent dest)
{
    if (!Prepare(source, source_.Width(), source_.Height(), dest, dest_.Width(), dest_.Height()))
        return false;
    Render(ByteOps<TChannel>{source_}, [this](int32_t x, int32_t y, uint8_t v) { dest_.At(x, y) = v; });
    return true;
}

bool CScaleLayerImage::Resample(SExtent source, SExtent dest)
{
    if (!Prepare(source, source_.Width(), source_.Height(), dest, dest_.Width(), dest_.Height()))
        return false;
    bool ok = true;
    // The call comes before && ok, so a failed write never stops the pixels after it from being
    // written.
    Render(ColourOps<CBlockVMTC>{source_}, [&](int32_t x, int32_t y, uint32_t p) { ok = dest_.WriteClampedPixel(x, y, p) && ok; });
    return ok;
}

bool CScaleMaskImage::Resample(SExtent source, SExtent dest)
{
    if (!Prepare(source, source_.Width(), source_.Height(), dest, dest_.Width(), dest_.Height()))
        return false;
    bool ok = true;
    Render(ByteOps<CBlockVCH>{source_}, [&](int32_t x, int32_t y, uint8_t v) {
        // A zero average over a pixel that is already zero is not written.
        if (v != 0 || dest_.Value(x, y) != 0)
            ok = dest_.WriteClampedValue(x, y, v) && ok;
    });
    return ok;
}

} // namespace pv
