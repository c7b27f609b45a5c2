// The steps the tool groups share.
#include "canvas/ToolHandler.h"

#include "canvas/OptionLines.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace pv {

namespace {

// Clamping to ±1e9 before lround keeps the result inside int32_t, whose limit is about 2.1e9; a
// point at 5e12 becomes 1e9.
int32_t RoundedCoordinate(float v) { return int32_t(std::lround(std::clamp(v, -1e9f, 1e9f))); }

} // namespace

// The float result keeps the sub-pixel part. Callers choose how to round it: PaperPixel rounds to
// the nearest pixel, while OverSelectedPixel floors.
SFillPoint ToolWork::PaperPoint(const PointerEvent &event) const
{
    float x = event.x, y = event.y;
    paper.view.WindowToPaper(window.ClientWidth(), window.ClientHeight(), x, y);
    return {x, y};
}

// lround rounds halves away from zero, so 3.5 gives 4, 3.4 gives 3 and -3.5 gives -4.
SPoint ToolWork::PaperPixel(const PointerEvent &event) const
{
    const SFillPoint p = PaperPoint(event);
    return {RoundedCoordinate(p.x), RoundedCoordinate(p.y)};
}

// With no active layer, the paper pixel is returned unchanged.
SPoint ToolWork::LayerPixel(const PointerEvent &event) const
{
    SPoint p = PaperPixel(event);
    if (const CLayerData *layer = paper.ActiveLayer())
        p.x += layer->offsetX, p.y += layer->offsetY;
    return p;
}

// The step is the whole part of the zoom, and at least 1. At zoom 3.5 the step is 3, so x = 10
// becomes trunc(3.33) * 3 = 9. trunc goes toward zero, so x = -4 becomes -3.
PointerEvent ToolWork::Snapped(PointerEvent event) const
{
    const float step = std::max(std::floor(paper.view.ZoomFactor()), 1.0f);
    event.x = std::trunc(event.x / step) * step;
    event.y = std::trunc(event.y / step) * step;
    return event;
}

SPoint ToolWork::PaperDistance(float dx, float dy) const
{
    // The difference of two window points on the paper: the view's turn undone, its zoom
    // divided out, and nothing of its scrolling left.
    PointerEvent origin, moved;
    moved.x = dx, moved.y = dy;
    const SFillPoint a = PaperPoint(origin), b = PaperPoint(moved);
    // The int32_t casts truncate toward zero, so 2.7 gives 2 and -2.7 gives -2. The clamp keeps
    // the casts in range.
    return {int32_t(std::clamp(b.x - a.x, -1e9f, 1e9f)), int32_t(std::clamp(b.y - a.y, -1e9f, 1e9f))};
}

// Both points go through the same mapping, so the scrolling cancels and only zoom and turn remain.
// At zoom 2 with no turn, (3, 0) becomes (6, 0).
SPoint ToolWork::WindowDistance(SPoint distance) const
{
    float ax = 0, ay = 0, bx = float(distance.x), by = float(distance.y);
    const int32_t w = window.ClientWidth(), h = window.ClientHeight();
    paper.view.PaperToWindow(w, h, ax, ay);
    paper.view.PaperToWindow(w, h, bx, by);
    return {RoundedCoordinate(bx - ax), RoundedCoordinate(by - ay)};
}

// The points keep their order, and closed passes through unchanged.
ToolOverlay ToolWork::OverlayOf(const std::vector<SFillPoint> &paperPoints, bool closed) const
{
    ToolOverlay overlay{{}, closed};
    overlay.points.reserve(paperPoints.size());
    for (SFillPoint p : paperPoints) {
        paper.view.PaperToWindow(window.ClientWidth(), window.ClientHeight(), p.x, p.y);
        overlay.points.push_back(p);
    }
    return overlay;
}

void ToolWork::AutoScroll(const PointerEvent &event)
{
    if (!settings.useAutoScroll)
        return;
    // dx is how far the pointer lies outside the client area, with the sign reversed. With a width
    // of 800 and x = 810, the clamp gives 799, so dx = -11 and the paper pans 11 pixels left.
    const float dx = std::clamp(event.x, 0.0f, float(window.ClientWidth() - 1)) - event.x;
    const float dy = std::clamp(event.y, 0.0f, float(window.ClientHeight() - 1)) - event.y;
    if (dx == 0 && dy == 0)
        return;
    SuspendSmooth();
    // The paper point under the pointer moves by (dx, dy); so does the pointer, which keeps
    // it under the pen. A stylus cannot be moved: its later points are moved instead.
    window.Pan(dx, dy);
    // The press point moves with the pan, so distances measured from the press keep meaning the
    // same paper distance.
    press.x += dx, press.y += dy;
    if (event.tablet)
        tabletOffsetX += dx, tabletOffsetY += dy;
    else
        window.MoveCursorBy(dx, dy);
}

// The flag ensures the window is told only once, however often a drag auto-scrolls. RestoreSmooth
// undoes it once in the same way.
void ToolWork::SuspendSmooth()
{
    if (!smoothSuspended_)
        window.SuspendSmooth(true);
    smoothSuspended_ = true;
}

void ToolWork::RestoreSmooth()
{
    if (smoothSuspended_)
        window.SuspendSmooth(false);
    smoothSuspended_ = false;
}

bool ToolWork::SelectionHasContent() const
{
    const CMaskData *mask = paper.CurrentMask();
    return paper.selectionEnabled && mask && mask->IsPresent();
}

bool ToolWork::OverSelectedPixel(const PointerEvent &event) const
{
    if (!SelectionHasContent())
        return false;
    const SFillPoint p = PaperPoint(event);
    return paper.CurrentMask()->ValueAt(int32_t(std::floor(p.x)), int32_t(std::floor(p.y))) != 0;
}

// Visible and enabled are set before select runs, so the new selection is made and shown as
// active. The previous flags come back only when select reports failure.
bool ToolWork::MakeSelection(const std::function<bool()> &select)
{
    const uint8_t before = paper.SelectionFlags();
    paper.SetSelectionFlags(UndoPaper::kSelectionVisible | UndoPaper::kSelectionEnabled);
    const bool made = select();
    if (!made)
        paper.SetSelectionFlags(before);
    window.OverlayChanged();
    return made;
}

// Shift with Ctrl intersects, Shift alone adds, Ctrl alone subtracts. Without a present selection
// every combination replaces.
MaskMode ToolWork::CombineMode(uint8_t modifiers) const
{
    if (!SelectionHasContent())
        return MaskMode::Replace;
    const bool shift = modifiers & modifier::kShift, ctrl = modifiers & modifier::kCtrl;
    return shift && ctrl ? MaskMode::Intersect : shift ? MaskMode::Add : ctrl ? MaskMode::Subtract : MaskMode::Replace;
}

// With Ctrl the active layer's own pixel is read, at layer coordinates. Otherwise the composite is
// read at paper coordinates. A point outside the image gives no colour, and the mask keeps only
// the low 24 bits.
std::optional<uint32_t> ToolWork::ColourUnder(const PointerEvent &event) const
{
    const SPoint p = PaperPixel(event);
    if (event.modifiers & modifier::kCtrl) {
        const CLayerData *layer = paper.ActiveLayer();
        if (!layer || !layer->Image())
            return std::nullopt;
        const int32_t x = p.x + layer->offsetX, y = p.y + layer->offsetY;
        if (x < 0 || y < 0 || x >= layer->Image()->Width() || y >= layer->Image()->Height())
            return std::nullopt;
        return layer->Image()->Pixel(x, y) & 0xFFFFFF;
    }
    const TTC &composite = paper.Composite();
    if (!composite.IsValid() || p.x < 0 || p.y < 0 || p.x >= composite.Width() || p.y >= composite.Height())
        return std::nullopt;
    return composite.RowPixels(p.y)[p.x] & 0xFFFFFF;
}

// Nothing is picked while a stroke is being drawn, or when ColourUnder finds no pixel.
void ToolWork::PickColour(const PointerEvent &event, bool second)
{
    if (stroke.Drawing())
        return;
    if (const std::optional<uint32_t> colour = ColourUnder(event))
        window.PickColour(*colour, second);
}

void ToolWork::ShowColourUnder(const PointerEvent &event)
{
    const std::optional<uint32_t> colour = ColourUnder(event);
    // When no colour lies under the pointer, the option lines are emptied rather than left showing
    // an old colour.
    window.ShowOptions(colour ? ColourLines(*colour) : OptionTexts{});
}

void ToolWork::ShowTexts(std::string first, std::string second) { window.ShowOptions({std::move(first), std::move(second), {}}); }

// Only an exception produces a warning: out of memory has its own text, and anything else gets the
// general figure message. A false returned by body itself is passed on silently.
bool ToolWork::Guarded(const std::function<bool()> &body)
{
    const char *failure = kFigureException;
    try {
        return body();
    } catch (const std::bad_alloc &) {
        failure = kFigureOutOfMemory;
    } catch (...) {
    }
    paper.Messages().Warning(failure);
    return false;
}

} // namespace pv
