// TabletState: what a pressure tablet's samples do to the pen and the canvas, independent of the
// toolkit that delivers them. It keeps the `in-proximity flag`, makes the `eraser switch` when
// the stylus hovers with its eraser end (and undoes it when the stylus leaves the tablet), and
// lets a sample reach the canvas only when the canvas can take it. The rest of the program is
// reached through TabletTarget, which the canvas and pen windows implement.
#pragma once

#include <cstdint>
#include <optional>

namespace pv {

// One report of the stylus, in screen pixels.
struct TabletSample {
    float x = 0, y = 0;
    float pressure = 0;     // 0..1; 0 while the stylus hovers
    bool inverted = false;  // the eraser end points at the tablet
    bool proximity = true;  // false: the stylus has just left the tablet's range
};

// The operations a tablet needs from the windows. Queries describe the moment a sample arrives.
class TabletTarget {
public:
    virtual ~TabletTarget() = default;

    virtual bool HasActiveCanvas() const = 0;
    // The user drags or sizes the canvas window; samples would land on a moving target.
    virtual bool CanvasMovingOrSizing() const = 0;
    // A tool mode that owns the pointer (a dialog-driven tool, say) is running.
    virtual bool ModalToolActive() const = 0;
    // The active canvas replays recorded events; live input must not mix into them.
    virtual bool CanvasPlaying() const = 0;
    // Whether the top-level window under the screen pixel is the active canvas.
    virtual bool CanvasIsWindowAt(int x, int y) const = 0;
    virtual uint8_t PenKind() const = 0;

    // A pressed point in screen pixels, drawn with the current pen. The canvas begins a stroke
    // when none is open, otherwise adds the point: only it knows whether a stroke is open, as a
    // held modifier may refuse the start and a long stroke ends itself.
    virtual void StrokePoint(float x, float y, float pressure) = 0;
    // The stylus is lifted over the point (pressure 0); ends an open stroke there.
    virtual void StrokeUp(float x, float y) = 0;
    virtual void MoveCanvasCursor(float x, float y) = 0;
    // The pen window chooses the slot that holds the kind, or puts the kind in the current slot
    // when no slot holds it.
    virtual void SelectPenKind(uint8_t kind) = 0;
};

class TabletState {
public:
    explicit TabletState(TabletTarget &target) : target_(target) {}

    void Feed(const TabletSample &sample);

    // Shifts later samples by (x, y) so that they follow a canvas that scrolls by warping the
    // pointer; (0, 0) when the scroll ends.
    void SetOrigin(float x, float y);

    bool InProximity() const { return inProximity_; }

private:
    void LeaveProximity();
    void Draw(float x, float y, float pressure);
    void SwitchToEraser();

    TabletTarget &target_;
    bool inProximity_ = false;
    std::optional<uint8_t> switchedFrom_; // the kind to restore while the `eraser switch` is active
    float originX_ = 0, originY_ = 0;
};

} // namespace pv
