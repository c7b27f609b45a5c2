// The Gaussian blur dialog's preview of a part of the layer.
#include "FilterPartPreview.h"

#include "EngineImage.h"

#include "raster/CBlockVMTC.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace pv {

namespace {

// Side of one checkerboard square in pixels.
constexpr int kSquare = 32;
// Opaque white and light grey.
constexpr uint32_t kLightSquare = 0xFFFFFFFF, kDarkSquare = 0xFFD0D0D0;

} // namespace

FilterPartPreview::FilterPartPreview(const CBlockVMTC &layer, const CBlockVMTC &source, QWidget *parent)
    : QFrame(parent), layer_(layer), source_(source)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // Two pixels added for the one-pixel frame on each side.
    setFixedSize(kSide + 2, kSide + 2);
    setCursor(Qt::OpenHandCursor);
    // The middle of the layer image at first.
    origin_ = Clamped({(layer.Width() - kSide) / 2, (layer.Height() - kSide) / 2});
}

// Keeps the 128-pixel part inside the layer image. Example: a layer 300 wide allows x from 0 to
// 172. A layer narrower than 128 pins x at 0 through max(0, ...).
QPoint FilterPartPreview::Clamped(QPoint origin) const
{
    return {std::clamp(origin.x(), 0, std::max(0, layer_.Width() - kSide)),
            std::clamp(origin.y(), 0, std::max(0, layer_.Height() - kSide))};
}

void FilterPartPreview::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    const CBlockVMTC &shown = dragging_ ? source_ : layer_;
    TMTC part(kSide, kSide);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
            // Squares alternate by the parity of the square column plus row. Example: x = 40, y =
            // 10 gives 1 + 0, odd, so dark.
            const uint32_t ground = ((x / kSquare + y / kSquare) % 2) != 0 ? kDarkSquare : kLightSquare;
            const int32_t lx = origin_.x() + x, ly = origin_.y() + y;
            // The origin is never negative after Clamped, so only the right and bottom edges
            // matter. Past them, on a layer smaller than the part, only the checkerboard shows.
            const bool inside = lx < shown.Width() && ly < shown.Height();
            part.At(x, y) = inside ? OverGround(shown.Pixel(lx, ly), ground) : ground;
        }
    // Drawn at the contents rectangle's corner, so the frame stays uncovered.
    QPainter(this).drawImage(contentsRect().topLeft(), ImageOf(part));
}

void FilterPartPreview::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // While dragging, paintEvent shows the unfiltered source instead of the layer.
    dragging_ = true;
    grabbedAt_ = event->position().toPoint();
    grabbedOrigin_ = origin_;
    setCursor(Qt::ClosedHandCursor);
    update();
}

// Example: moving the pointer 10 pixels right of where it grabbed makes the origin 10 less than at
// the grab, before clamping.
void FilterPartPreview::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging_)
        return;
    // The picture follows the pointer, as a hand moves a sheet.
    origin_ = Clamped(grabbedOrigin_ - (event->position().toPoint() - grabbedAt_));
    update();
}

void FilterPartPreview::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing any other button, or a release with no drag begun here, changes nothing.
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    dragging_ = false;
    setCursor(Qt::OpenHandCursor);
    update();
}

} // namespace pv
