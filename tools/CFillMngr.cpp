// The shape filler's row machinery and its own shape, the rectangle.
#include "tools/CFillMngr.h"

#include "raster/DrawingCoordinates.h"

#include <algorithm>
#include <cmath>

namespace pv {

CFillMngr::~CFillMngr() = default;

void CFillMngr::SetBounds(float left, float top, float right, float bottom)
{
    hasShape_ = IsDrawable(left) && IsDrawable(top) && IsDrawable(right) && IsDrawable(bottom);
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
}

void CFillMngr::SetRect(SFillPoint a, SFillPoint b)
{
    SetBounds(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

void CFillMngr::SetDensity(float density)
{
    density_ = float(ClampFraction(density));
}

bool CFillMngr::IntBounds(SEdgeRect &box) const
{
    if (!hasShape_)
        return false;
    box = {int32_t(std::floor(left_)), int32_t(std::floor(top_)), int32_t(std::ceil(right_)),
           int32_t(std::ceil(bottom_))};
    return true;
}

int32_t CFillMngr::FillChannel(TChannel &channel, uint8_t value)
{
    ChannelRowOutput output(channel, value);
    return Fill({0, 0, channel.Width(), channel.Height()}, output);
}

int32_t CFillMngr::Fill(const SEdgeRect &clip, ShapeRowOutput &output)
{
    SEdgeRect box;
    if (!IntBounds(box) || !IntersectEdge(box, clip))
        return 0;
    const float top = std::max(top_, float(clip.top)), bottom = std::min(bottom_, float(clip.bottom));
    if (!(top < bottom) || !(std::max(left_, float(clip.left)) < std::min(right_, float(clip.right))))
        return 0;
    clip_ = clip;
    bufferLeft_ = box.left;
    bufferRight_ = box.right;
    coverage_.assign(size_t(box.right - box.left) + 5, 1.0f);
    output_ = &output;
    rows_ = 0;
    lastRow_ = clip.top - 1;
    ScanRows(top, bottom);
    output_ = nullptr;
    return rows_;
}

void CFillMngr::ScanRows(float top, float bottom)
{
    for (int32_t y = int32_t(std::floor(top)); y < bottom; ++y)
        OutputSpan(y, left_, right_, kFlatSlope, kFlatSlope, RowCoverage(y, top, bottom));
}

float CFillMngr::RowCoverage(int32_t y, float top, float bottom)
{
    float coverage = 1;
    if (y == int32_t(std::floor(top)))
        coverage *= float(y + 1) - top;
    if (y == int32_t(std::ceil(bottom)) - 1)
        coverage *= 1 - (float(y + 1) - bottom);
    return coverage;
}

// The coverage of the pixels an edge crosses within one row when it runs flatter than 45
// degrees: the edge climbs c = 1/|slope| of the row per pixel, e growing by c from pixel to
// pixel; a pixel gets the mean of e at its two sides, less (e - 1)²/c once e passes 1, up to
// and including the pixel whose near side has reached 1. The pixels lie from `first` in
// direction `step`; only those of the buffer's columns [from, to) are touched, so a very flat
// edge costs no more than its span.
int64_t CFillMngr::Ramp(float slope, int64_t first, int64_t from, int64_t to, int64_t step)
{
    const double c = slope == 0 ? 1000.0 : 1.0 / std::fabs(double(slope));
    if (c >= 1)
        return 0;
    const int64_t k0 = std::max<int64_t>(0, step > 0 ? from - first : first - (to - 1));
    for (int64_t k = k0;; ++k) {
        const int64_t x = first + k * step;
        if (x < from || x >= to || (k > 0 && double(k - 1) * c >= 1))
            return k - k0;
        const double e0 = double(k) * c, e1 = e0 + c;
        double area = (e0 + e1) / 2;
        if (e1 > 1)
            area -= (e1 - 1) * (e1 - 1) / c;
        coverage_[size_t(x - bufferLeft_)] = float(std::clamp(area, 0.0, 1.0));
        if (e0 >= 1)
            return k - k0 + 1;
    }
}

void CFillMngr::OutputSpan(int32_t y, float xl, float xr, float sl, float sr, float rowCoverage)
{
    if (!(rowCoverage > 0) || y < clip_.top || y >= clip_.bottom || !(xl < xr) || xr <= bufferLeft_ ||
        xl >= bufferRight_)
        return;
    const int64_t first = int64_t(std::floor(xl)), end = int64_t(std::ceil(xr));
    const int64_t from = std::max<int64_t>(first, bufferLeft_), to = std::min<int64_t>(end, bufferRight_);
    if (from >= to)
        return;
    // Only the pixels at the ends (ramps and partly covered end pixels) are worked out one by
    // one; the others all get the row's weight, 1 · weight.
    const int64_t count = to - from;
    float *cells = coverage_.data() + (from - bufferLeft_);
    cells[0] = cells[count - 1] = 1.0f; // the ramps set the others they reach
    const int64_t head = std::max<int64_t>(Ramp(sl, first, from, to, 1), 1);
    const int64_t tail = std::max<int64_t>(Ramp(sr, end - 1, from, to, -1), 1);
    // The end pixels count only the part of them the span covers (a single pixel both).
    if (first == from)
        cells[0] *= float(first + 1) - xl;
    if (end == to)
        cells[count - 1] *= 1 - (float(end) - xr);
    const float weight = rowCoverage * density_;
    const int64_t inner = std::min(head, count), outer = std::max(count - tail, inner);
    for (int64_t i = 0; i < inner; ++i)
        cells[i] *= weight;
    for (int64_t i = outer; i < count; ++i)
        cells[i] *= weight;
    output_->Span(y, int32_t(from), int32_t(count), cells, int32_t(inner), int32_t(count - outer), weight);
    if (y != lastRow_) {
        ++rows_;
        lastRow_ = y;
    }
}

} // namespace pv
