// Painting the engine's bottom-up colour images (the composite, the view image) with Qt
// without copying them: Qt sees their rows lowest first, and the painter turns them upright.
#pragma once

#include <QPainter>
#include <QRectF>

namespace pv {

class TTC;

// Paints the source rectangle of the image (top-down coordinates) into the target.
void PaintBottomUp(QPainter &painter, const TTC &image, const QRectF &target, const QRectF &source);

} // namespace pv
