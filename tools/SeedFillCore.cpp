// The seed fill's walk over runs, its finishing step and the pass that replaces it.
#include "tools/SeedFillCore.h"

#include <algorithm>

namespace pv {

namespace {

// The finishing pass's values: 255 for a filled pixel, and two distinct marks for free pixels
// beside it, which are replaced by their edge coverage at the end.
constexpr uint8_t kFinished = 255, kRowEdge = 128, kColumnEdge = 1;

} // namespace

// The bounds cover only what both the source and the channel hold, so no pass reads or writes past
// either.
CSeedFillCore::CSeedFillCore(TChannel &channel, int32_t width, int32_t height)
    : CDynStack(sizeof(SPoint), kCapacity), channel_(channel),
      bounds_{0, 0, std::min(width, channel.Width()), std::min(height, channel.Height())}
{
}

bool CSeedFillCore::PushPoint(int32_t x, int32_t y)
{
    const SPoint point{x, y};
    return Push(&point);
}

void CSeedFillCore::Written(int32_t left, int32_t right, int32_t y)
{
    // An empty box (right < left) takes the first run whole; the box's right and bottom are
    // exclusive, hence the + 1 on the inclusive run end.
    if (box_.right < box_.left) {
        box_ = {left, y, right + 1, y + 1};
        return;
    }
    box_.left = std::min(box_.left, left);
    box_.right = std::max(box_.right, right + 1);
    box_.top = std::min(box_.top, y);
    box_.bottom = std::max(box_.bottom, y + 1);
}

bool CSeedFillCore::FilledBox(SEdgeRect &box) const
{
    if (box_.right < box_.left)
        return false;
    box = box_;
    return true;
}

bool CSeedFillCore::Fill(SPoint seed, uint32_t tolerance)
{
    // A tolerance of 0 keeps the stored one, and an equal one is not set again.
    if (tolerance > 0 && tolerance != coverage_.Tolerance())
        coverage_.Set(tolerance);
    Reset();
    // Cleared so that FilledBox and Finish see only this fill's runs.
    box_ = {0, 0, -1, -1};
    if (!Usable() || seed.x < bounds_.left || seed.y < bounds_.top || seed.x >= bounds_.right ||
        seed.y >= bounds_.bottom)
        return false;
    RecordSeed(seed);
    PushPoint(seed.x, seed.y);
    SPoint point;
    while (!Overflow() && Pop(&point)) {
        // A pixel can be pushed from both neighbouring rows, so a point already written by an
        // earlier run is skipped here.
        if (IsFilledOrExcluded(point.x, point.y) || !Inside(point.x, point.y))
            continue;
        SSpan span{point.x, point.x};
        ExtendSpan(point, span);
        WriteSpan(span.left, point.y, span.right - span.left + 1);
        if (point.y > bounds_.top)
            ScanNeighbourRow(point.y - 1, span);
        if (point.y + 1 < bounds_.bottom)
            ScanNeighbourRow(point.y + 1, span);
    }
    // After an overflow the region keeps its coverage unfinished.
    if (!Overflow() && antiAlias_)
        Finish();
    return true;
}

// The finishing and interior passes only look at the written pixels and their neighbours.
SEdgeRect CSeedFillCore::ExaminedArea() const
{
    // One pixel wider than the written box, because the edge marks land beside written pixels.
    SEdgeRect area{box_.left - 1, box_.top - 1, box_.right + 1, box_.bottom + 1};
    IntersectEdge(area, bounds_);
    return area;
}

void CSeedFillCore::Finish()
{
    if (box_.right < box_.left)
        return;
    const SEdgeRect area = ExaminedArea();
    // Every non-zero pixel of the area, written or not, becomes 255, so that the tests below need
    // to check only a single value.
    for (int32_t y = area.top; y < area.bottom; ++y) {
        uint8_t *row = channel_.Row(y);
        for (int32_t x = area.left; x < area.right; ++x)
            if (row[x] != 0)
                row[x] = kFinished;
    }
    // The free pixels beside a filled run along each row (the first pixel of a row is never
    // one)...
    for (int32_t y = area.top; y < area.bottom; ++y) {
        uint8_t *row = channel_.Row(y);
        // Starting one past the left bound keeps row[x − 1] inside the row.
        for (int32_t x = std::max(area.left, bounds_.left + 1); x < area.right; ++x)
            if (row[x] == 0 && (row[x - 1] == kFinished || (x + 1 < bounds_.right && row[x + 1] == kFinished)))
                row[x] = kRowEdge;
    }
    // ...then along each column (nor the first of a column), the row marks counting as
    // filled. Column marks take a value of their own so that they do not count in turn.
    const auto filled = [](uint8_t v) { return v == kFinished || v == kRowEdge; };
    for (int32_t y = std::max(area.top, bounds_.top + 1); y < area.bottom; ++y) {
        uint8_t *row = channel_.Row(y);
        const uint8_t *above = channel_.Row(y - 1);
        // No row below at the last row of the bounds, so only the row above is tested there.
        const uint8_t *below = y + 1 < bounds_.bottom ? channel_.Row(y + 1) : nullptr;
        for (int32_t x = area.left; x < area.right; ++x)
            if (row[x] == 0 && (filled(above[x]) || (below && filled(below[x]))))
                row[x] = kColumnEdge;
    }
    // The marks become coverage only after both marking passes, so a source grey of 128 or 1 is
    // not mistaken for a mark.
    for (int32_t y = area.top; y < area.bottom; ++y) {
        uint8_t *row = channel_.Row(y);
        for (int32_t x = area.left; x < area.right; ++x)
            if (row[x] == kRowEdge || row[x] == kColumnEdge)
                row[x] = EdgeCoverage(x, y);
    }
}

void CSeedFillCore::FillInterior()
{
    if (box_.right < box_.left)
        return;
    // The limits keep every neighbour read inside the channel; the box's exclusive right and
    // bottom, capped one short of the width and height, leave the last column and row out.
    const int32_t left = std::max(box_.left, 1), right = std::min(box_.right, channel_.Width() - 1);
    const int32_t top = std::max(box_.top, 1), bottom = std::min(box_.bottom, channel_.Height() - 1);
    for (int32_t y = top; y < bottom; ++y) {
        uint8_t *row = channel_.Row(y);
        const uint8_t *above = channel_.Row(y - 1), *below = channel_.Row(y + 1);
        for (int32_t x = left; x < right; ++x)
            if (row[x] != 0 && row[x - 1] != 0 && row[x + 1] != 0 && above[x] != 0 && below[x] != 0)
                row[x] = kFinished;
    }
}

} // namespace pv
