// The stroke-input filter between a canvas window and its paper.
#include "canvas/StrokeInput.h"

#include <cmath>

namespace pv {

float StrokeInput::MinimumDistance(int zoomStep)
{
    // Zoom step -2 keeps points 4 paper pixels apart, -1 keeps them 3 apart, and every other step
    // keeps them 2 apart.
    return zoomStep == -2 ? 4.0f : zoomStep == -1 ? 3.0f : 2.0f;
}

bool StrokeInput::Down(float x, float y, float pressure, uint8_t modifiers, bool playing)
{
    // A second Down during a stroke is treated as a move.
    if (drawing_)
        return Move(x, y, pressure);
    // A modifier press picks a tool or a colour; it never starts a stroke.
    if (playing || (modifiers & (modifier::kShift | modifier::kCtrl | modifier::kAlt | modifier::kSpace)))
        return false;
    if (!paper_.BeginStroke(image_, pen_, track_, x, y, pressure, true))
        return false;
    drawing_ = true;
    points_ = 1;
    lastX_ = x, lastY_ = y;
    return true;
}

bool StrokeInput::Move(float x, float y, float pressure)
{
    if (!drawing_)
        return false;
    // At kMaxPoints the stroke ends here and this point is dropped. Later moves return false
    // because drawing_ is now cleared.
    if (points_ >= kMaxPoints) {
        End();
        return false;
    }
    // The paper is marked modified even when the point is dropped below.
    paper_.SetModified(true);
    // points_ is 1 after Down, so the first move is always taken. Later points within the minimum
    // distance of the last kept point are dropped.
    if (points_ >= 2 && std::hypot(x - lastX_, y - lastY_) <= MinimumDistance(paper_.view.ZoomStepIndex()))
        return false;
    paper_.AddStrokePoint(image_, pen_, track_, x, y, pressure, true);
    ++points_;
    lastX_ = x, lastY_ = y;
    return true;
}

bool StrokeInput::Up(float x, float y)
{
    if (!drawing_)
        return false;
    // The end point is added with pressure 0 and skips the distance check.
    paper_.AddStrokePoint(image_, pen_, track_, x, y, 0, true);
    End();
    return true;
}

void StrokeInput::End()
{
    SExtent rect;
    paper_.EndStroke(image_, pen_, track_, rect, true);
    drawing_ = false;
}

} // namespace pv
