// The tablet's Qt adapter.
#include "TabletAdapter.h"

#include <QPointingDevice>
#include <QTabletEvent>

namespace pv {

TabletSample SampleOf(const QTabletEvent &event)
{
    TabletSample sample;
    sample.x = float(event.globalPosition().x());
    sample.y = float(event.globalPosition().y());
    // A release reports the pressure it had; lifted, the stylus presses nothing.
    sample.pressure = event.type() == QEvent::TabletRelease ? 0.0f : float(event.pressure());
    sample.inverted = event.pointerType() == QPointingDevice::PointerType::Eraser;
    sample.proximity = true;
    return sample;
}

bool TabletProximity::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::TabletLeaveProximity) {
        TabletSample left;
        left.proximity = false;
        state_.Feed(left);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pv
