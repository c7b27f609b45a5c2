// The gradation editor's track.
#include "GradationTrack.h"

#include "EntryPreviews.h"

#include "tools/GradEditCommands.h"
#include "tools/GradTrackEdits.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>
#include <cstdlib>

namespace pv {

namespace {

constexpr int kMargin = 6;       // beside the ramp, so that the end markers show whole
constexpr int kMarkerHeight = 10;
constexpr int kHit = 5;          // pixels either side of a marker that still take it

} // namespace

// The ramp is held by value, so edits made here change only this copy. StrongFocus lets a click or
// Tab give the track focus, which keyPressEvent needs for the arrow keys and Delete.
GradationTrack::GradationTrack(QWidget *parent, const CColorSlotGroup &ramp) : QWidget(parent), ramp_(ramp)
{
    setObjectName(QStringLiteral("gradTrack"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(120, 44);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    selected_ = ramp_.First();
}

// A slot out of range or not counting leaves the selection as it was, but the track still repaints
// and changed still runs.
void GradationTrack::Select(int slot)
{
    if (slot >= 0 && slot <= ramp_.Highest() && ramp_.Stop(slot).Counts())
        selected_ = slot;
    Changed();
}

// If the old slot is gone or no longer counts, the selection falls back to the ramp's first
// counting stop.
void GradationTrack::RampChanged()
{
    if (selected_ < 0 || selected_ > ramp_.Highest() || !ramp_.Stop(selected_).Counts())
        selected_ = ramp_.First();
    Changed();
}

// The zoom is stored before the clamp, so ScrollMaximum is read with the new zoom already in
// scale_.
void GradationTrack::SetView(int zoom, int32_t scroll)
{
    scale_.zoom = zoom;
    scale_.scroll = std::clamp(scroll, 0, scale_.ScrollMaximum());
    Changed();
}

// With the minimum height of 44 the band is 32 pixels tall, and the markers run from y = 33 down
// to the bottom row.
int GradationTrack::BandHeight() const { return height() - kMarkerHeight - 2; }

int GradationTrack::StopAt(int x) const
{
    // The selected stop first, so that a click on a joined pair keeps the one chosen.
    if (selected_ >= 0 && std::abs(scale_.XOf(ramp_.Stop(selected_).position) - x) <= kHit)
        return selected_;
    // A marker drawn at x = 100 takes clicks from x = 95 to 105.
    const int nearest = ramp_.NearestStop(scale_.PositionAt(x));
    return nearest >= 0 && std::abs(scale_.XOf(ramp_.Stop(nearest).position) - x) <= kHit ? nearest : -1;
}

void GradationTrack::Remove(int slot)
{
    // The previous counting stop is looked up while slot still names the stop; if RemoveStop
    // refuses, the selection stays and nothing is told.
    const int previous = ramp_.PreviousCounting(slot);
    if (ramp_.RemoveStop(slot)) {
        selected_ = previous;
        Changed();
    }
}

void GradationTrack::Changed()
{
    // Each change ends here: a repaint is queued and the changed callback runs, if one is set.
    update();
    if (changed)
        changed();
}

void GradationTrack::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int band = BandHeight();
    painter.fillRect(rect(), palette().window());
    // Only the part in view, from FirstVisible to LastVisible, is stretched across the scale's
    // width.
    painter.drawImage(scale_.left, 0,
                      RampImage(ramp_, QSize(scale_.width, band), scale_.FirstVisible(), scale_.LastVisible()));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(scale_.left - 1, 0, scale_.width + 1, band);
    painter.setRenderHint(QPainter::Antialiasing);
    // Counting stops are walked from First through NextCounting until it gives -1.
    for (int k = ramp_.First(); k >= 0; k = ramp_.NextCounting(k)) {
        const int x = scale_.XOf(ramp_.Stop(k).position);
        // A marker up to kMargin pixels outside the drawn ramp is still painted; one further out
        // is skipped.
        if (x < scale_.left - kMargin || x > scale_.left + scale_.width + kMargin)
            continue;
        // A triangle with its tip just under the band and a base 10 pixels wide on the bottom row;
        // the half-pixel offsets centre it on the column under antialiasing.
        const QPointF marker[] = {{x + 0.5, band + 1.0}, {x - 4.5, double(height() - 1)}, {x + 5.5, double(height() - 1)}};
        painter.setBrush(QColor::fromRgb(SwapRedBlue(ramp_.Stop(k).colour) | 0xFF000000));
        painter.setPen(QPen(k == selected_ ? palette().color(QPalette::Highlight) : Qt::black, k == selected_ ? 2.5 : 1));
        painter.drawPolygon(marker, 3);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void GradationTrack::resizeEvent(QResizeEvent *)
{
    scale_.left = kMargin;
    // At a width of 100 the ramp starts at x = 6 and is 88 pixels wide; the width never drops
    // below 1. The scroll is pulled down if the new size lowers its maximum.
    scale_.width = std::max(width() - 2 * kMargin, 1);
    scale_.scroll = std::min(scale_.scroll, scale_.ScrollMaximum());
    Changed();
}

void GradationTrack::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int x = event->position().toPoint().x();
    const int hit = StopAt(x);
    if (hit >= 0) {
        selected_ = hit;
        // The first and last stops can be selected but never dragged, so they can never be pulled
        // off either.
        dragging_ = hit != ramp_.First() && hit != ramp_.Last();
        return Changed();
    }
    if (!RampCanGrow(ramp_)) {
        if (refused)
            refused(CannotAddStopMessage());
        return;
    }
    // A new stop is dragged at once, so one press and move places it. A negative result means no
    // stop was added and nothing changes.
    const int added = InsertStopAt(ramp_, scale_.PositionAt(x));
    if (added >= 0) {
        selected_ = added;
        dragging_ = true;
        Changed();
    }
}

void GradationTrack::mouseMoveEvent(QMouseEvent *event)
{
    // Redraws only when DragStop reports that the stop moved.
    if (dragging_ && (event->buttons() & Qt::LeftButton) && DragStop(ramp_, selected_, scale_.PositionAt(event->position().toPoint().x())))
        Changed();
}

void GradationTrack::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    dragging_ = false;
    // Pulled off the track: the stop goes.
    const int y = event->position().toPoint().y();
    // Only a drag ends here, so a plain click never removes a stop.
    if (y < 0 || y >= height())
        Remove(selected_);
}

void GradationTrack::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // At either end the neighbour is -1 and the key does nothing.
        const int next = event->key() == Qt::Key_Left ? ramp_.PreviousCounting(selected_) : ramp_.NextCounting(selected_);
        if (next >= 0)
            Select(next);
        return;
    }
    case Qt::Key_Delete:
        return Remove(selected_);
    default:
        // Other keys go to QWidget, so they reach the parent.
        QWidget::keyPressEvent(event);
    }
}

void GradationTrack::contextMenuEvent(QContextMenuEvent *event)
{
    // The editor builds its menu itself; without a callback the right button does nothing.
    if (menuAsked)
        menuAsked(event->globalPos());
}

} // namespace pv
