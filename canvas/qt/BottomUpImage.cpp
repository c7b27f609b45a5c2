// Bottom-up images painted upright.
#include "BottomUpImage.h"

#include "raster/TTC.h"

namespace pv {

void PaintBottomUp(QPainter &painter, const TTC &image, const QRectF &target, const QRectF &source)
{
    // Qt is given the rows from the last row's pointer upward as one top-down image, with a stride
    // of width * 4, so nothing is copied.
    const auto *bottom = reinterpret_cast<const uchar *>(image.RowPixels(image.Height() - 1));
    const QImage rows(bottom, image.Width(), image.Height(), qsizetype(image.Width()) * 4, QImage::Format_RGB32);
    // The source's y is mirrored: with a height of 100, y = 10 and height 20 become y = 70. The
    // transform then flips about the target's middle.
    const QRectF flipped(source.x(), image.Height() - source.y() - source.height(), source.width(), source.height());
    painter.save();
    painter.setTransform(QTransform(1, 0, 0, -1, 0, target.top() + target.bottom()), true);
    painter.drawImage(target, rows, flipped);
    painter.restore();
}

} // namespace pv
