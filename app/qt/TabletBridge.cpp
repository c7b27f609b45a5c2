// The tablet bridge.
#include "TabletBridge.h"

#include "PenWindow.h"

#include "canvas/qt/CanvasWindow.h"

#include <QApplication>

namespace pv {

// The callback is asked afresh on each query, so every answer follows the canvas that is active at
// that moment.
bool TabletBridge::HasActiveCanvas() const { return activeCanvas_() != nullptr; }

bool TabletBridge::ModalToolActive() const { return QApplication::activeModalWidget() != nullptr; }

bool TabletBridge::CanvasPlaying() const
{
    const CanvasWindow *canvas = activeCanvas_();
    return canvas && canvas->Playing();
}

// x and y are screen coordinates, as widgetAt takes them. The result is true only when the widget
// there is the canvas or lies inside it.
bool TabletBridge::CanvasIsWindowAt(int x, int y) const
{
    const CanvasWindow *canvas = activeCanvas_();
    const QWidget *under = QApplication::widgetAt(x, y);
    return canvas && under && (under == canvas || canvas->isAncestorOf(under));
}

uint8_t TabletBridge::PenKind() const { return pen_.kind(); }

void TabletBridge::StrokePoint(float x, float y, float pressure)
{
    // A point that arrives with no active canvas is dropped, and StrokeUp does the same.
    if (CanvasWindow *canvas = activeCanvas_())
        canvas->TabletPoint({x, y}, pressure);
}

void TabletBridge::StrokeUp(float x, float y)
{
    if (CanvasWindow *canvas = activeCanvas_())
        canvas->TabletUp({x, y});
}

void TabletBridge::SelectPenKind(uint8_t kind) { penWindow_.SelectKind(kind); }

} // namespace pv
