// CFillMngr: the shape filler — scan-converts a shape row by row with anti-aliased edges into
// a row output (a channel with a value, or a colour image through a pen's pipeline). The base
// fills a rectangle; CPolygonFiller and CEllipseFiller produce their own rows.
//
// Pixel (i, j) covers [i, i + 1) x [j, j + 1). Each row hands the output a span [xl, xr] with
// the slopes (dx/dy) of its two edges: inner pixels get 1, the end pixels the part of them the
// span covers, and an edge shallower than 45 degrees spreads a ramp over the pixels it crosses.
#pragma once

#include "raster/ImageRect.h"
#include "raster/TChannel.h"
#include "tools/ShapeRowOutput.h"

#include <cstdint>
#include <vector>

namespace pv {

struct SFillPoint {
    float x = 0;
    float y = 0;
};

class CFillMngr {
public:
    CFillMngr() = default;
    CFillMngr(const CFillMngr &) = delete;
    CFillMngr &operator=(const CFillMngr &) = delete;
    virtual ~CFillMngr();

    // The rectangle between two corners, in either order. A corner that is not a drawable
    // coordinate leaves no shape.
    void SetRect(SFillPoint a, SFillPoint b);
    // The pen's effective density 0..1, a factor of every pixel (1 until set).
    void SetDensity(float density);

    // Puts the shape's rows, cut to the clip, into the output; returns the number of rows that
    // produced pixels.
    int32_t Fill(const SEdgeRect &clip, ShapeRowOutput &output);
    // Channel output over the whole channel: each pixel keeps the larger of itself and
    // trunc(factor · value).
    int32_t FillChannel(TChannel &channel, uint8_t value);
    // The pixels the shape may touch (its float box widened to whole pixels); false when there
    // is no shape.
    bool IntBounds(SEdgeRect &box) const;

protected:
    static constexpr float kFlatSlope = 0.01f;

    // Produces the rows of the shape within the area (the shape's box cut to the clip) by
    // calls of OutputSpan.
    virtual void ScanRows(float top, float bottom);
    // One run of row y from xl to xr with the slopes of its left and right edges, every pixel
    // weighted by the row's coverage.
    void OutputSpan(int32_t y, float xl, float xr, float sl, float sr, float rowCoverage);
    // The part of row y within [top, bottom): the first and the last row count from their
    // edge (a single row both ways).
    static float RowCoverage(int32_t y, float top, float bottom);
    // The shape's box; empty (no shape) until a shape is set.
    void SetBounds(float left, float top, float right, float bottom);
    void ClearShape() { hasShape_ = false; }
    const SEdgeRect &Clip() const { return clip_; }

private:
    // Returns how many pixels, from the span's end inwards, it set.
    int64_t Ramp(float slope, int64_t first, int64_t from, int64_t to, int64_t step);

    bool hasShape_ = false;
    float left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    float density_ = 1;
    // During a fill: the clip, the columns the buffer holds (the box cut to the clip), the
    // output and the last row that produced pixels.
    SEdgeRect clip_;
    int32_t bufferLeft_ = 0, bufferRight_ = 0;
    std::vector<float> coverage_;
    ShapeRowOutput *output_ = nullptr;
    int32_t rows_ = 0, lastRow_ = 0;
};

} // namespace pv
