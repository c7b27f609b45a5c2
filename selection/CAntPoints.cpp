// Outline tracing of channels and masks, and the dash phase.
#include "selection/CAntPoints.h"

namespace pv {
namespace {

// One scan over lines (rows or columns): where a line turns inside the point goes to opening,
// where it turns outside (or ends inside, at position length) to closing. at(line, i) gives
// the channel position of pixel i of a line.
template <class At>
bool ScanLines(const TChannel &channel, int32_t lines, int32_t length, At &&at, CPointList &opening,
               CPointList &closing)
{
    for (int32_t line = 0; line < lines; ++line) {
        bool before = false; // the previous pixel of the line is inside
        for (int32_t i = 0; i <= length; ++i) {
            const SPoint p = at(line, i);
            const bool inside = i < length && channel.At(p.x, p.y) != 0;
            if (inside != before && !(inside ? opening : closing).Add(p.x, p.y))
                return false;
            before = inside;
        }
    }
    return true;
}

} // namespace

CAntPoints::CAntPoints(size_t maxBlocksPerList)
    : left_(maxBlocksPerList), right_(maxBlocksPerList), top_(maxBlocksPerList), bottom_(maxBlocksPerList)
{
}

bool CAntPoints::Trace(const TChannel &channel, bool keep)
{
    if (!keep)
        Clear();
    offset_ = {};
    if (!channel.IsValid())
        return true;
    const int32_t w = channel.Width(), h = channel.Height();
    if (!ScanLines(channel, h, w, [](int32_t y, int32_t x) { return SPoint{x, y}; }, left_, right_) ||
        !ScanLines(channel, w, h, [](int32_t x, int32_t y) { return SPoint{x, y}; }, top_, bottom_)) {
        Clear();
        return false;
    }
    return true;
}

void CAntPoints::Clear()
{
    left_.Clear();
    right_.Clear();
    top_.Clear();
    bottom_.Clear();
    offset_ = {};
}

bool CAntPoints::HasOutline() const
{
    return !left_.Empty() && !right_.Empty() && !top_.Empty() && !bottom_.Empty();
}

void CAntPoints::Advance()
{
    phase_ = uint8_t((phase_ >> 1) | (phase_ << 7));
}

bool CAntPoints::TraceMaskInto(const CMaskData &mask, int32_t width, int32_t height, SPoint point)
{
    if (ClearIfEmpty(mask))
        return true;
    TChannel channel(width, height);
    if (!channel.IsValid()) {
        Clear();
        return false;
    }
    channel.Fill(0);
    const CBlockVCH &image = *mask.Image();
    // Nothing is copied when the mask lies wholly off the channel; its outline is then empty.
    image.ReadInto(channel, point, {0, 0, image.Width(), image.Height()});
    return Trace(channel, false);
}

bool CAntPoints::TraceMaskAtPaperSize(const CMaskData &mask, int32_t paperWidth, int32_t paperHeight)
{
    return TraceMaskInto(mask, paperWidth, paperHeight, {-mask.ox, -mask.oy});
}

bool CAntPoints::TraceMaskAtOwnSize(const CMaskData &mask)
{
    if (ClearIfEmpty(mask))
        return true;
    if (!TraceMaskInto(mask, mask.Image()->Width(), mask.Image()->Height(), {0, 0}))
        return false;
    offset_ = {-mask.ox, -mask.oy};
    return true;
}

bool CAntPoints::ClearIfEmpty(const CMaskData &mask)
{
    if (mask.IsPresent())
        return false;
    Clear();
    return true;
}

} // namespace pv
