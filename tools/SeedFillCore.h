// CSeedFillCore: the seed fill that finds the connected area of similar colour around a point
// and writes a graded coverage per pixel into an 8-bit channel (the bucket tool paints that
// coverage, the magic wand turns it into a selection). Runs, not pixels, go on the bounded
// stack, so memory stays constant; a region that needs more pending runs than the stack holds
// is cut short with the overflow flag set and keeps what was filled.
//
// A channel pixel that is not 0 counts as filled (or excluded), so the channel must be clear
// where the fill may go. The derived classes say how a pixel's distance from the seed is
// measured and what else excludes a pixel (TSeedFill.h, SeedFills.h).
#pragma once

#include "raster/ImageRect.h"
#include "raster/TChannel.h"
#include "tools/CDynStack.h"
#include "tools/SeedFillRows.h"

#include <cstdint>

namespace pv {

// A run of a row, both ends included.
struct SSpan {
    int32_t left = 0;
    int32_t right = 0;
};

class CSeedFillCore : public CDynStack {
public:
    static constexpr size_t kCapacity = 8192;
    static constexpr uint32_t kDefaultTolerance = 10;

    // The fill examines the area the channel and a source of width x height have in common.
    CSeedFillCore(TChannel &channel, int32_t width, int32_t height);

    // Runs the finishing step that softens the region's outline from the source's grey.
    void SetAntiAlias(bool on) { antiAlias_ = on; }
    uint32_t Tolerance() const { return coverage_.Tolerance(); }
    const SEdgeRect &Bounds() const { return bounds_; }

    // Fills from the seed; a tolerance above 0 replaces the stored one (callers pass 2·t² for
    // a range t). False when the stack has no buffer or the seed lies outside the bounds;
    // otherwise true, Overflow() telling whether the region was cut short.
    bool Fill(SPoint seed, uint32_t tolerance);
    // The box of the pixels the last fill wrote; false when it wrote none.
    bool FilledBox(SEdgeRect &box) const;
    // The pass that replaces anti-aliasing: every written pixel whose four neighbours are all
    // non-zero and that is not on the channel's border becomes 255.
    void FillInterior();

    // The steps of the fill, in this order.
    virtual bool IsFilledOrExcluded(int32_t x, int32_t y) const = 0;
    // Writes the graded coverage of each pixel of the run.
    virtual void WriteSpan(int32_t x, int32_t y, int32_t length) = 0;
    virtual uint32_t Distance(int32_t x, int32_t y) const = 0;
    virtual void Finish();
    virtual bool Inside(int32_t x, int32_t y) const { return Distance(x, y) <= Tolerance(); }
    // Pushes the leftmost point of every run of open pixels of row y within the span.
    virtual void ScanNeighbourRow(int32_t y, SSpan span) = 0;
    // Widens the span around the point over the open pixels of its row.
    virtual void ExtendSpan(SPoint point, SSpan &span) = 0;
    virtual void RecordSeed(SPoint point) = 0;

protected:
    // What a pixel on the finished outline gets: the grey of the source there.
    virtual uint8_t EdgeCoverage(int32_t x, int32_t y) const = 0;

    bool PushPoint(int32_t x, int32_t y);
    void Written(int32_t left, int32_t right, int32_t y);

    TChannel &channel_;
    SEdgeRect bounds_;
    SeedCoverage coverage_{kDefaultTolerance};

private:
    SEdgeRect ExaminedArea() const;

    bool antiAlias_ = false;
    SEdgeRect box_{0, 0, -1, -1}; // right < left: nothing written
};

} // namespace pv
