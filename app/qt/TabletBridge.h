// TabletBridge: the tablet state machine's view of the desktop program — the active canvas
// window, whether a dialog holds the pointer, the pen and the pen window's choice of kind.
#pragma once

#include "tools/TabletState.h"

#include <functional>

namespace pv {

class CanvasWindow;
class PenWindow;
class TStroke;

class TabletBridge : public TabletTarget {
public:
    TabletBridge(std::function<CanvasWindow *()> activeCanvas, TStroke &pen, PenWindow &penWindow)
        : activeCanvas_(std::move(activeCanvas)), pen_(pen), penWindow_(penWindow)
    {
    }
    bool HasActiveCanvas() const override;
    bool CanvasMovingOrSizing() const override { return false; }
    bool ModalToolActive() const override;
    bool CanvasPlaying() const override;
    bool CanvasIsWindowAt(int x, int y) const override;
    uint8_t PenKind() const override;
    void StrokePoint(float x, float y, float pressure) override;
    void StrokeUp(float x, float y) override;
    void MoveCanvasCursor(float, float) override {} // the pointer is already there
    void SelectPenKind(uint8_t kind) override;

private:
    std::function<CanvasWindow *()> activeCanvas_;
    TStroke &pen_;
    PenWindow &penWindow_;
};

} // namespace pv
