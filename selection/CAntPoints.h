// CAntPoints: the outline of a selection as four lists of edge points (left, right, top and
// bottom edges of the selected pixels), the offset that places them on the paper, and the
// dash phase that makes the drawn outline march.
#pragma once

#include "raster/TChannel.h"
#include "selection/CMaskData.h"
#include "selection/CPointList.h"

#include <cstdint>
#include <limits>

namespace pv {

class CAntPoints {
public:
    static constexpr uint8_t kInitialPhase = 0xCC;

    // maxBlocksPerList caps each list's memory (see CPointList).
    explicit CAntPoints(size_t maxBlocksPerList = std::numeric_limits<size_t>::max());

    // Adds the edges of the non-zero pixels of the channel, after emptying the lists unless
    // keep is set; the offset returns to (0, 0). Left points are the first inside pixel of a
    // run, right points the first outside pixel after one (x = width at the row's end); top
    // and bottom the same down each column. False, and no outline at all, when a point
    // cannot be stored.
    bool Trace(const TChannel &channel, bool keep);
    void Clear();
    // All four lists hold a point.
    bool HasOutline() const;
    // The dashes move one pixel: the phase rotates right by one bit.
    void Advance();

    // The mask laid into a paper-sized channel (parts outside the paper cut off), then
    // traced; an empty mask leaves no outline. False when memory runs out (no outline).
    bool TraceMaskAtPaperSize(const CMaskData &mask, int32_t paperWidth, int32_t paperHeight);
    // The mask's whole image traced; the offset then places its pixel (0, 0) on the paper.
    bool TraceMaskAtOwnSize(const CMaskData &mask);
    // Drops the outline when the mask is empty; true when it did.
    bool ClearIfEmpty(const CMaskData &mask);

    uint8_t Phase() const { return phase_; }
    SPoint Offset() const { return offset_; }
    const CPointList &Left() const { return left_; }
    const CPointList &Right() const { return right_; }
    const CPointList &Top() const { return top_; }
    const CPointList &Bottom() const { return bottom_; }

private:
    // The mask's image into a zero channel of width x height with its pixel (0, 0) at point.
    bool TraceMaskInto(const CMaskData &mask, int32_t width, int32_t height, SPoint point);

    uint8_t phase_ = kInitialPhase;
    SPoint offset_;
    CPointList left_, right_, top_, bottom_;
};

} // namespace pv
