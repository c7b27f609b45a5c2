// SelectionAnts: the marching ants of a canvas window's selection as it shows the paper now —
// their pixels in a part of the window, the region they cover (made of their own runs, so an
// animation tick repaints only them), and painting them.
#pragma once

#include "document/TPaper.h"

#include <QRegion>

#include <vector>

class QPainter;

namespace pv {

class SelectionAnts {
public:
    // The ants inside clip for a client area of width x height, the outline shown moved by
    // shift window pixels.
    void Trace(const TPaper &paper, int32_t clientW, int32_t clientH, const QRect &clip, SPoint shift);
    void Clear() { pixels_.clear(); }
    bool Empty() const { return pixels_.empty(); }
    // The window pixels the ants cover, as runs along the rows.
    QRegion Region() const;
    // Whether the ants cover every pixel of region: repainting them repaints all of it.
    bool Cover(const QRegion &region) const;
    void Paint(QPainter &painter) const;

private:
    std::vector<SAntPixel> pixels_; // by row, then by column
};

} // namespace pv
