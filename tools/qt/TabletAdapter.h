// The tablet's Qt side: a QTabletEvent as the toolkit-free tablet state machine's sample (the
// pressure, the eraser end from the pointer type, the screen position), and the stylus leaving
// the tablet's range, which Qt reports to the application object rather than to a window.
#pragma once

#include "tools/TabletState.h"

#include <QObject>

class QTabletEvent;

namespace pv {

TabletSample SampleOf(const QTabletEvent &event);

// Installed on the application: tells the state machine when the stylus leaves the tablet.
class TabletProximity : public QObject {
public:
    TabletProximity(QObject *parent, TabletState &state) : QObject(parent), state_(state) {}
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TabletState &state_;
};

} // namespace pv
