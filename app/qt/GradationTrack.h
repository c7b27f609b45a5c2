// GradationTrack: the gradation editor's track — the ramp being edited, magnified and scrolled,
// with a marker under each stop. A click on a marker selects its stop, a click elsewhere puts a
// new stop there in the ramp's own colour; a selected inner stop is dragged along (its joined
// partner with it) and, let go above or below the track, removed. The arrow keys choose the
// neighbouring stop and Delete removes an inner one; the right button and the menu key ask for
// the editor's commands.
#pragma once

#include "app/GradTrackScale.h"
#include "tools/CColorSlotGroup.h"

#include <QWidget>

#include <functional>
#include <string>

namespace pv {

class GradationTrack : public QWidget {
public:
    GradationTrack(QWidget *parent, const CColorSlotGroup &ramp);

    CColorSlotGroup &Ramp() { return ramp_; }
    const CColorSlotGroup &Ramp() const { return ramp_; }
    // The selected stop's slot; always a counting stop of a valid ramp.
    int Selected() const { return selected_; }
    void Select(int slot);
    // After the ramp was changed from outside: the selection kept valid, the track redrawn.
    void RampChanged();
    // Magnification 1, 2, 4 or 8 and the magnified pixels scrolled past.
    void SetView(int zoom, int32_t scroll);
    const GradTrackScale &Scale() const { return scale_; }

    // The ramp, the selection or the part in view changed.
    std::function<void()> changed;
    // The commands asked for at a screen point.
    std::function<void(QPoint screen)> menuAsked;
    // An edit the ramp refuses, with the message to show.
    std::function<void(const std::string &message)> refused;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    int BandHeight() const;
    // The stop whose marker lies under the pixel column, or -1.
    int StopAt(int x) const;
    void Remove(int slot);
    void Changed();

    CColorSlotGroup ramp_;
    GradTrackScale scale_;
    int selected_ = 0;
    bool dragging_ = false;
};

} // namespace pv
