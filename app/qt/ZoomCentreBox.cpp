// The zoom blur's centre box.
#include "ZoomCentreBox.h"

#include "EngineImage.h"

#include "filters/FilterDialogs.h"
#include "raster/CBlockVMTC.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace pv {

namespace {

using filters::kZoomBoxSide;

// The box's picture: every box pixel the layer pixel a click there stands for, transparent
// beyond the layer's edges.
QImage BoxPicture(const CBlockVMTC &image)
{
    TMTC picture(kZoomBoxSide, kZoomBoxSide);
    for (int32_t y = 0; y < kZoomBoxSide; ++y)
        for (int32_t x = 0; x < kZoomBoxSide; ++x) {
            const SPoint at = filters::ZoomCentre({x, y}, image.Width(), image.Height());
            const bool inside = at.x >= 0 && at.y >= 0 && at.x < image.Width() && at.y < image.Height();
            // Over white, so that a transparent layer still shows where it lies.
            picture.At(x, y) = inside ? OverGround(image.Pixel(at.x, at.y), 0xFFFFFFFF) : 0;
        }
    return ImageOf(picture);
}

} // namespace

ZoomCentreBox::ZoomCentreBox(const CBlockVMTC &image, SPoint &click, QWidget *parent)
    : QFrame(parent), picture_(BoxPicture(image)), click_(click)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFixedSize(kZoomBoxSide + 2, kZoomBoxSide + 2);
    setCursor(Qt::CrossCursor);
}

void ZoomCentreBox::PointTo(QPoint at)
{
    const QPoint inBox = at - contentsRect().topLeft();
    click_ = {std::clamp(inBox.x(), 0, kZoomBoxSide - 1), std::clamp(inBox.y(), 0, kZoomBoxSide - 1)};
    update();
    Q_EMIT Moved();
}

void ZoomCentreBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect box = contentsRect();
    painter.fillRect(box, Qt::darkGray);
    painter.drawImage(box.topLeft(), picture_);
    // A cross in two colours, to be seen on any picture.
    const QPoint mark = box.topLeft() + QPoint(click_.x, click_.y);
    painter.setClipRect(box);
    for (const auto &[colour, width] : {std::pair{Qt::white, 3}, std::pair{Qt::red, 1}}) {
        painter.setPen(QPen(colour, width));
        painter.drawLine(mark - QPoint(6, 0), mark + QPoint(6, 0));
        painter.drawLine(mark - QPoint(0, 6), mark + QPoint(0, 6));
    }
}

void ZoomCentreBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        PointTo(event->position().toPoint());
}

void ZoomCentreBox::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        PointTo(event->position().toPoint());
}

} // namespace pv
