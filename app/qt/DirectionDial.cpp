// The motion blur's direction dial.
#include "DirectionDial.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>
#include <numbers>

namespace pv {

namespace {

constexpr int kSide = 64;

// C++ % keeps the dividend's sign, so adding 360 and taking % again brings negatives into 0..359:
// -1 gives 359, and 725 gives 5.
int Wrapped(int degrees) { return (degrees % 360 + 360) % 360; }

QPointF Towards(int degrees, double length)
{
    const double radians = degrees * std::numbers::pi / 180;
    // Widget y grows downwards, so growing angles turn clockwise on screen: 90 degrees points
    // straight down.
    return {std::cos(radians) * length, std::sin(radians) * length};
}

} // namespace

DirectionDial::DirectionDial(QWidget *parent) : QWidget(parent)
{
    setFixedSize(kSide, kSide);
    // StrongFocus lets the dial take focus by Tab or by a click, so keyPressEvent receives the
    // arrow keys.
    setFocusPolicy(Qt::StrongFocus);
}

void DirectionDial::SetDegrees(int degrees)
{
    degrees_ = Wrapped(degrees);
    update();
}

void DirectionDial::Turn(int degrees)
{
    // Comparing wrapped values stops Turned from firing when nothing moves, as on a drag within
    // one degree or Turn(360) at 0.
    if (Wrapped(degrees) == degrees_)
        return;
    SetDegrees(degrees);
    Q_EMIT Turned(degrees_);
}

void DirectionDial::PointTo(QPointF at)
{
    const QPointF from = at - QRectF(rect()).center();
    if (from.isNull())
        return; // the middle points nowhere
    // atan2 gives -180..180 degrees, which SetDegrees wraps: a point up and to the right gives
    // -45, shown as 315.
    Turn(int(std::lround(std::atan2(from.y(), from.x()) * 180 / std::numbers::pi)));
}

void DirectionDial::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(rect()).adjusted(2, 2, -2, -2);
    const QPointF centre = face.center();
    const double radius = face.width() / 2;
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawEllipse(face);
    // One tick every 45 degrees, eight around the face.
    for (int tick = 0; tick < 360; tick += 45)
        painter.drawLine(centre + Towards(tick, radius - 5), centre + Towards(tick, radius));
    // The hand takes the highlight colour while the dial has focus.
    const QColor hand = palette().color(hasFocus() ? QPalette::Highlight : QPalette::Text);
    const QPointF tip = centre + Towards(degrees_, radius - 6);
    painter.setPen(QPen(hand, 2));
    painter.setBrush(hand);
    painter.drawLine(centre, tip);
    painter.drawEllipse(tip, 3, 3);
}

void DirectionDial::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        PointTo(event->position());
}

void DirectionDial::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        PointTo(event->position());
}

void DirectionDial::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Right:
    // Right and Up add a degree, which turns the hand clockwise on screen.
    case Qt::Key_Up: Turn(degrees_ + 1); break;
    case Qt::Key_Left:
    case Qt::Key_Down: Turn(degrees_ - 1); break;
    case Qt::Key_PageUp: Turn(degrees_ + 15); break;
    case Qt::Key_PageDown: Turn(degrees_ - 15); break;
    default: QWidget::keyPressEvent(event);
    }
}

void DirectionDial::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    // Each wheel event turns exactly one degree; only the sign of the delta counts, not its size.
    if (delta != 0)
        Turn(degrees_ + (delta > 0 ? 1 : -1));
}

} // namespace pv
