// The figure tools: figure stroke, figure fill and selection share how a figure is drawn —
// rectangles, ellipses, lines and freehand outlines by dragging, polygons and polylines click
// by click (a vertex at each release, a double click or Space to finish, the right button to
// take the last vertex back, Escape to give up) — and differ in what the finished figure does.
#include "canvas/ToolHandlers.h"

#include "canvas/OptionLines.h"

#include <cmath>

namespace pv {

using namespace sub_mode;

namespace {

bool HasArea(SFillPoint a, SFillPoint b) { return a.x != b.x && a.y != b.y; }

std::vector<SPoint> WholePoints(const std::vector<SFillPoint> &points)
{
    std::vector<SPoint> whole;
    whole.reserve(points.size());
    for (const SFillPoint p : points)
        whole.push_back({int32_t(std::lround(p.x)), int32_t(std::lround(p.y))});
    return whole;
}

// A figure drawn with the pen follows its vertices exactly and evenly: pressure does not change
// its size or opacity and nothing smooths it. The pen is given back as it was however the
// drawing ends.
class FigurePen {
public:
    explicit FigurePen(TStroke &pen)
        : pen_(pen), sizeByPressure_(pen.sizeByPressure()), opacityByPressure_(pen.opacityByPressure()),
          noSmoothing_(pen.noSmoothing())
    {
        pen.SetSizeByPressure(false);
        pen.SetOpacityByPressure(false);
        pen.SetNoSmoothing(true);
    }
    ~FigurePen()
    {
        pen_.SetSizeByPressure(sizeByPressure_);
        pen_.SetOpacityByPressure(opacityByPressure_);
        pen_.SetNoSmoothing(noSmoothing_);
    }
    FigurePen(const FigurePen &) = delete;
    FigurePen &operator=(const FigurePen &) = delete;

private:
    TStroke &pen_;
    bool sizeByPressure_, opacityByPressure_, noSmoothing_;
};

// A stroke begun for a figure ends as one step, also when its drawing throws: the recording
// never keeps half a step.
class FigureStroke {
public:
    explicit FigureStroke(StrokeInput &input) : input_(input) {}
    ~FigureStroke()
    {
        if (!input_.Drawing())
            return;
        try {
            input_.Up(end_.x, end_.y);
        } catch (...) {
        }
    }
    FigureStroke(const FigureStroke &) = delete;
    FigureStroke &operator=(const FigureStroke &) = delete;

    void Through(const std::vector<SFillPoint> &points, float pressure)
    {
        end_ = points.front();
        if (!input_.Down(end_.x, end_.y, pressure, 0, false))
            return;
        for (size_t i = 1; i < points.size(); ++i) {
            end_ = points[i];
            input_.Move(end_.x, end_.y, pressure);
        }
        // The lift adds the last vertex once more, without pressure, so the last edge is
        // drawn whole.
        input_.Up(end_.x, end_.y);
    }

private:
    StrokeInput &input_;
    SFillPoint end_;
};

} // namespace

SFillPoint FigureTool::FigurePoint(const PointerEvent &event) const
{
    const SPoint p = work_.PaperPixel(work_.Snapped(event));
    return {float(p.x), float(p.y)};
}

void FigureTool::Press(const PointerEvent &event)
{
    startedByPress_ = !figure_.Active() || !figure_.ClickByClick();
    if (!startedByPress_) {
        // The next vertex is taken at the release.
        figure_.Follow(FigurePoint(event));
        work_.window.OverlayChanged();
        return;
    }
    startModifiers_ = event.modifiers;
    const SFillPoint p = FigurePoint(event);
    figure_.Start(KindOf(work_.modes.Current().subMode), p);
    if (figure_.ClickByClick())
        work_.flags |= input_flag::kClickFigure;
    work_.ShowTexts(PositionLine(p.x, p.y), DistanceLine(0, 0));
    work_.window.OverlayChanged();
}

void FigureTool::Follow(const PointerEvent &event)
{
    const SFillPoint first = figure_.First();
    SFillPoint p = FigurePoint(event);
    const bool ctrl = event.modifiers & modifier::kCtrl;
    switch (figure_.Kind()) {
    case FigureKind::Rectangle:
    case FigureKind::Ellipse:
        if (ctrl && CtrlSquares())
            p = Squared(first, p);
        break;
    case FigureKind::Line:
        if (ctrl)
            p = SnappedTo15Degrees(first, p);
        break;
    default:
        break;
    }
    figure_.Follow(p);
    const SFillPoint from = figure_.ClickByClick() ? figure_.Last() : first;
    work_.ShowTexts(PositionLine(first.x, first.y), DistanceLine(p.x - from.x, p.y - from.y));
    work_.window.OverlayChanged();
}

void FigureTool::Drag(const PointerEvent &event)
{
    if (!figure_.Active() || event.SamePlace(work_.last))
        return;
    Follow(event);
    work_.AutoScroll(event);
}

void FigureTool::Hover(const PointerEvent &event)
{
    // The next edge of a figure built click by click follows the pointer.
    if (figure_.Active() && figure_.ClickByClick())
        Follow(event);
}

void FigureTool::Release(const PointerEvent &event)
{
    if (!figure_.Active())
        return;
    if (figure_.ClickByClick()) {
        if (figure_.AddVertex(FigurePoint(event)))
            work_.window.OverlayChanged();
        return;
    }
    if (work_.flags & input_flag::kConsumed)
        return;
    if (!event.SamePlace(work_.last))
        Follow(event);
    Finish();
}

void FigureTool::DoubleClick(const PointerEvent &)
{
    if (figure_.Active() && figure_.ClickByClick())
        Finish();
}

void FigureTool::RightPress(const PointerEvent &)
{
    if (!figure_.Active() || !figure_.ClickByClick())
        return;
    if (figure_.RemoveVertex())
        work_.window.OverlayChanged();
    else
        End();
}

bool FigureTool::Key(CanvasKey key)
{
    if (!figure_.Active())
        return false;
    if (key == CanvasKey::Space && figure_.ClickByClick())
        Finish();
    else if (key == CanvasKey::Escape)
        End();
    else
        return false;
    return work_.flags & (input_flag::kLeft | input_flag::kMiddle);
}

void FigureTool::Cancel() { End(); }

ToolOverlay FigureTool::Overlay() const { return work_.OverlayOf(figure_.Outline(), figure_.Closed()); }

void FigureTool::Finish()
{
    if (work_.Guarded([this] { return Execute(figure_, startModifiers_); }))
        work_.paper.SetModified(true);
    End();
}

void FigureTool::End()
{
    figure_.Cancel();
    work_.flags &= uint16_t(~input_flag::kClickFigure);
    work_.ClearTexts();
    work_.window.OverlayChanged();
}

FigureKind FigureStrokeTool::KindOf(int32_t subMode) const
{
    switch (subMode) {
    case kPolygon: return FigureKind::Polygon;
    case kEllipse: return FigureKind::Ellipse;
    case kStraightLine: return FigureKind::Line;
    case kPolyline: return FigureKind::Polyline;
    default: return FigureKind::Rectangle;
    }
}

bool FigureStrokeTool::Execute(const FigureDraft &figure, uint8_t)
{
    const SFillPoint a = figure.First(), b = figure.Last();
    std::vector<SFillPoint> points;
    switch (figure.Kind()) {
    case FigureKind::Rectangle:
        if (HasArea(a, b))
            points = RectangleOutline(a, b);
        break;
    case FigureKind::Ellipse:
        points = EllipseOutline(a, b);
        break;
    case FigureKind::Polygon:
    case FigureKind::Polyline:
    case FigureKind::Line:
    case FigureKind::Freehand:
        points = figure.Points();
        if (points.size() == 2 && a.x == b.x && a.y == b.y)
            points.clear();
        break;
    }
    // Closed figures come back to where they began.
    const bool closed = figure.Kind() == FigureKind::Rectangle || figure.Kind() == FigureKind::Ellipse ||
                        figure.Kind() == FigureKind::Polygon;
    if (points.size() < 2 || (closed && points.size() < 3))
        return false;
    if (closed && (points.front().x != points.back().x || points.front().y != points.back().y))
        points.push_back(points.front());
    const FigurePen pen(work_.pen);
    FigureStroke stroke(work_.stroke);
    stroke.Through(points, work_.pen.EffectiveDensity(!work_.paper.UsesCurrentEngine()));
    return true;
}

FigureKind FigureFillTool::KindOf(int32_t subMode) const
{
    switch (subMode) {
    case kPolygon: return FigureKind::Polygon;
    case kEllipse: return FigureKind::Ellipse;
    case kFreehand: return FigureKind::Freehand;
    default: return FigureKind::Rectangle;
    }
}

bool FigureFillTool::Execute(const FigureDraft &figure, uint8_t)
{
    TPaper &paper = work_.paper;
    switch (figure.Kind()) {
    case FigureKind::Rectangle:
        return paper.FillShape(work_.image, work_.pen, Figure::Rectangle, figure.First(), figure.Last(), true);
    case FigureKind::Ellipse:
        return paper.FillShape(work_.image, work_.pen, Figure::Ellipse, figure.First(), figure.Last(), true);
    default:
        return paper.FillPolygon(work_.image, work_.pen, WholePoints(figure.Points()), true);
    }
}

FigureKind SelectionTool::KindOf(int32_t subMode) const
{
    // The selection group numbers its sub-modes as the figure-fill group does.
    switch (subMode) {
    case kPolygon: return FigureKind::Polygon;
    case kEllipse: return FigureKind::Ellipse;
    case kFreehand: return FigureKind::Freehand;
    default: return FigureKind::Rectangle;
    }
}

bool SelectionTool::CtrlSquares() const
{
    // Once a selection has content, Ctrl subtracts from it instead.
    return !work_.SelectionHasContent();
}

void SelectionTool::Release(const PointerEvent &event)
{
    // A plain click outside the selection drops it, unless it adds to a polygon being built.
    const bool building = Draft().ClickByClick() && !StartedByThisPress();
    if (!(work_.flags & input_flag::kMoved) && !(event.modifiers & (modifier::kShift | modifier::kCtrl)) && !building &&
        work_.SelectionHasContent() && !work_.OverSelectedPixel(event))
        work_.paper.MaskCommand(events::PacketId::Deselect, {}, true);
    FigureTool::Release(event);
}

bool SelectionTool::Execute(const FigureDraft &figure, uint8_t modifiers)
{
    TPaper &paper = work_.paper;
    const MaskMode mode = work_.CombineMode(modifiers);
    return work_.MakeSelection([&] {
        switch (figure.Kind()) {
        case FigureKind::Rectangle:
        case FigureKind::Ellipse:
            return paper.SelectShape(figure.Kind() == FigureKind::Rectangle ? Figure::Rectangle : Figure::Ellipse,
                                     figure.First(), figure.Last(), mode, true);
        default:
            return paper.SelectPolygon(WholePoints(figure.Points()), mode, true);
        }
    });
}

} // namespace pv
