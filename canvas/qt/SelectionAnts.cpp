// The marching ants on the window.
#include "SelectionAnts.h"

#include <QPainter>

#include <algorithm>

namespace pv {

void SelectionAnts::Trace(const TPaper &paper, int32_t clientW, int32_t clientH, const QRect &clip, SPoint shift)
{
    // QRect's right() and bottom() are inclusive, so one is added for the edge rectangle: QRect(0,
    // 0, 10, 10) becomes 0, 0, 10, 10.
    pixels_ = paper.AntPixels(clientW, clientH, {clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1}, shift);
    // Rows first, then columns: Region() builds its runs from neighbours in this order.
    std::sort(pixels_.begin(), pixels_.end(), [](const SAntPixel &a, const SAntPixel &b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
}

QRegion SelectionAnts::Region() const
{
    // One rectangle a run: rows in order, runs in a row apart and in order, as QRegion takes
    // them without merging.
    std::vector<QRect> runs;
    for (size_t i = 0; i < pixels_.size();) {
        size_t j = i + 1;
        // A run grows while the next pixel is on the same row and at most one column past the
        // last. A repeated x stays in the run.
        while (j < pixels_.size() && pixels_[j].y == pixels_[i].y && pixels_[j].x <= pixels_[j - 1].x + 1)
            ++j;
        // The two points are inclusive, so pixels at x 3 to 5 make a rectangle 3 wide.
        runs.emplace_back(QPoint(pixels_[i].x, pixels_[i].y), QPoint(pixels_[j - 1].x, pixels_[i].y));
        i = j;
    }
    QRegion region;
    if (!runs.empty())
        region.setRects(runs.data(), int(runs.size()));
    return region;
}

// True only when every pixel of the region is an ant pixel; with no ants traced it is always
// false.
bool SelectionAnts::Cover(const QRegion &region) const { return !pixels_.empty() && region.subtracted(Region()).isEmpty(); }

void SelectionAnts::Paint(QPainter &painter) const
{
    // The pixels are split by colour, so each colour takes one pen and one drawPoints call.
    QList<QPoint> black, white;
    for (const SAntPixel &p : pixels_)
        (p.black ? black : white).append(QPoint(p.x, p.y));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawPoints(black.data(), int(black.size()));
    painter.setPen(QPen(Qt::white, 0));
    painter.drawPoints(white.data(), int(white.size()));
    painter.restore();
}

} // namespace pv
