// The tool groups on a canvas without a window: each group's gestures make their one recorded
// step (or none), the recording replays to the same picture, and the figure mechanics, the
// constraints of the modifier keys, the move group's drags, the eyedropper and the option
// window's lines behave as a painter expects, also when a figure fails half-way.
#include "CanvasFixture.h"

#include "canvas/FigureDraft.h"
#include "canvas/OptionLines.h"

#include <new>
#include <stdexcept>

namespace pv::test {
namespace {

using namespace tool_group;
using namespace sub_mode;
using modifier::kAlt, modifier::kCtrl, modifier::kShift, modifier::kSpace;

// ORed with a colour to build an expected opaque pixel, e.g. kOpaque | 0x00FF00 for opaque green.
constexpr uint32_t kOpaque = 0xFF000000, kBlank = 0x00FFFFFF; // black, and a new layer's clear pixel

// Only the alpha byte decides. kBlank has alpha 0, so it is not painted; any kOpaque pixel has
// alpha 0xFF, so it is.
bool Painted(uint32_t pixel) { return (pixel >> 24) != 0; }

// A figure drawn with a sub-mode, and where it paints the layer and where it leaves it blank.
struct FigureCase {
    // Used in failure messages.
    const char *name;
    // The sub-mode selected before draw runs.
    int32_t subMode;
    // Performs the gesture on a canvas already set to the group and sub-mode.
    std::function<void(Canvas &)> draw;
    // Points passed to LayerPixel: each must be painted, or each must stay blank.
    std::vector<SPoint> painted, blank;
};

// Where a figure painted the layer and where it left it blank.
void ExpectPainted(const Canvas &canvas, const char *name, const std::vector<SPoint> &painted, const std::vector<SPoint> &blank)
{
    // A pixel must be painted for each expected-painted point; a failure names the figure and the
    // point.
    for (const SPoint p : painted)
        EXPECT_TRUE(Painted(canvas.LayerPixel(p.x, p.y))) << name << " at " << p.x << "," << p.y;
    for (const SPoint p : blank)
        EXPECT_FALSE(Painted(canvas.LayerPixel(p.x, p.y))) << name << " at " << p.x << "," << p.y;
}

// Squared keeps the drag's sign on each axis and uses the larger extent for both. (30,12) becomes
// (30,30) and (-5,20) becomes (-20,20); a zero drag stays zero.
TEST(FigureDraft, TheConstraintsOfADrag)
{
    const struct {
        SFillPoint b, squared;
    } squares[] = {{{30, 12}, {30, 30}}, {{-5, 20}, {-20, 20}}, {{-40, -10}, {-40, -40}}, {{0, 0}, {0, 0}}};
    for (const auto &c : squares) {
        const SFillPoint s = Squared({0, 0}, c.b);
        // EXPECT_FLOAT_EQ allows only a few units of rounding in the last place, so the squared
        // corner must come out exactly, not approximately.
        EXPECT_FLOAT_EQ(c.squared.x, s.x) << c.b.x << "," << c.b.y;
        EXPECT_FLOAT_EQ(c.squared.y, s.y) << c.b.x << "," << c.b.y;
    }
    // Nearest multiple of 15 degrees, the length kept.
    const struct {
        SFillPoint b;
        float degrees;
    } lines[] = {{{10, 1}, 0}, {{10, 9}, 45}, {{-3, 40}, 90}, {{-20, -12}, -150}};
    for (const auto &c : lines) {
        const SFillPoint s = SnappedTo15Degrees({5, 5}, {5 + c.b.x, 5 + c.b.y});
        // The length is kept: for (10,9), both distances are about 13.45.
        EXPECT_NEAR(std::hypot(c.b.x, c.b.y), std::hypot(s.x - 5, s.y - 5), 1e-3);
        EXPECT_NEAR(c.degrees, std::atan2(s.y - 5, s.x - 5) * 180 / 3.14159265, 1e-3);
    }
    // An ellipse about two pixels a point, inside its box; none without area.
    const std::vector<SFillPoint> ellipse = EllipseOutline({10, 20}, {50, 40});
    EXPECT_GT(ellipse.size(), 40u);
    EXPECT_LT(ellipse.size(), 60u);
    for (const SFillPoint p : ellipse) {
        EXPECT_GE(p.x, 10 - 1e-3f);
        EXPECT_LE(p.x, 50 + 1e-3f);
        // Each point must lie on the ellipse itself, so the normalised equation sums to 1.
        EXPECT_NEAR(1, std::pow((p.x - 30) / 20, 2) + std::pow((p.y - 30) / 10, 2), 1e-3);
    }
    // A box of zero width has no area, so no outline points are produced.
    EXPECT_TRUE(EllipseOutline({10, 20}, {10, 40}).empty());
}

TEST(OptionLines, TheOptionWindowsFormats)
{
    // Integers are padded to four characters, so 5 reads "   5" and -30 reads " -30".
    EXPECT_EQ("x :    5,   y :  -30", PixelPositionLine(5, -30));
    EXPECT_EQ("dx :   12,   dy :    0", PixelDistanceLine(12, 0));
    // Floats keep one decimal in four characters; 100.0 is wider, so the field just grows.
    EXPECT_EQ("x :  1.5,   y : 100.0", PositionLine(1.5f, 100));
    EXPECT_EQ("dx : -2.5,   dy :  0.0", DistanceLine(-2.5f, 0));
    const struct {
        uint32_t colour;
        const char *rgb, *hsv;
    } colours[] = {
        {0x0000FF, "r : 0,  g : 0,  b : 255", "h : 240,  s : 255,  v : 255"},
        {0xFF808080, "r : 128,  g : 128,  b : 128", "h : 0,  s : 0,  v : 128"},
    };
    for (const auto &c : colours) {
        const OptionTexts texts = ColourLines(c.colour);
        EXPECT_EQ(c.rgb, texts.first);
        EXPECT_EQ(c.hsv, texts.second);
        EXPECT_EQ(c.colour & 0xFFFFFF, texts.swatch);
    }
}

// The layer's pixel (10, 10) is a transparent red over white paper: the composite shows white,
// the layer holds red.
TEST(Eyedropper, PicksFromTheCompositeOrWithCtrlFromTheLayer)
{
    // Each picked entry holds a colour and a flag as the fake window received them. The flag is
    // set for the right button in the eyedropper, whether chosen or lent by Shift, and is clear
    // for another tool's right-click picker.
    const struct {
        const char *name;
        uint8_t group;
        MouseButton button;
        uint8_t keys;
        bool rightClickPicker;
        std::vector<FakeWindow::Pick> picked;
    } cases[] = {
        {"eyedropper, left", kEyedropper, MouseButton::Left, 0, false, {{0xFFFFFF, false}}},
        {"eyedropper, right", kEyedropper, MouseButton::Right, 0, false, {{0xFFFFFF, true}}},
        {"eyedropper, Ctrl: the layer", kEyedropper, MouseButton::Left, kCtrl, false, {{0xFF0000, false}}},
        {"Shift lends it to the brush", kBrush, MouseButton::Left, kShift, false, {{0xFFFFFF, false}}},
        {"Shift and Ctrl with the brush", kBrush, MouseButton::Left, kShift | kCtrl, false, {{0xFF0000, false}}},
        {"brush, right button, picker off", kBrush, MouseButton::Right, 0, false, {}},
        {"brush, right button", kBrush, MouseButton::Right, 0, true, {{0xFFFFFF, false}}},
        {"brush, right button with Shift", kBrush, MouseButton::Right, kShift, true, {{0xFFFFFF, true}}},
        {"gradation, right button", kMove, MouseButton::Right, 0, true, {{0xFFFFFF, false}}},
    };
    for (const auto &c : cases) {
        Canvas canvas;
        // Red with zero alpha: the composite over white paper shows 0xFFFFFF, while the layer
        // itself holds 0xFF0000.
        canvas.paper->LayerAt(0)->Image()->WritePixel(10, 10, 0x00FF0000);
        // Without this setting, the brush's right button picks nothing.
        canvas.settings.useRBtnColPicker = c.rightClickPicker;
        // The move group is tried with its gradation sub-mode, which also honours the right-click
        // picker.
        canvas.Use(c.group, c.group == kMove ? kGradation : 0);
        const int32_t steps = canvas.Steps();
        // (10.2, 9.9) must land on pixel (10,10): the Ctrl cases read 0xFF0000, while layer pixel
        // (10,9) is blank and would read 0xFFFFFF.
        canvas.controller->MouseDown(c.button, {10.2f, 9.9f, 1, c.keys});
        canvas.controller->MouseMove({30, 30, 1, c.keys}); // ignored once the colour is taken
        canvas.controller->MouseUp(c.button, {30, 30, 1, c.keys});
        EXPECT_EQ(c.picked, canvas.window.picked) << c.name;
        // Picking a colour makes no stroke, so the step count stays the same.
        EXPECT_EQ(steps, canvas.Steps()) << c.name << ": no stroke, no step";
        // The check also runs for cases where Shift lent the eyedropper, proving it was given back
        // at the release.
        EXPECT_EQ(c.group, canvas.modes.Group()) << c.name << ": the lent tool is given back";
    }
    // Hovering shows the colour under the pointer.
    Canvas canvas;
    canvas.Use(kEyedropper, 0);
    // A move with no button pressed, over white paper.
    canvas.controller->MouseMove({40, 40});
    // The options show the hovered colour's lines, and the pointer position is kept.
    EXPECT_EQ(ColourLines(0xFFFFFF), canvas.window.options);
    EXPECT_EQ(40, canvas.window.pointer.x);
}

TEST(FillGroup, EachClickIsOneStepThatReplays)
{
    const struct {
        int32_t subMode;
        uint8_t keys;
        // The square of blue from (40,40) to (60,60) is painted first; a click at (50,50) lands
        // inside it.
        uint32_t inside, outside; // the layer at (50, 50) inside the square and (5, 5) outside
        // Selection values at the two points: 255 is fully selected, 0 is not.
        uint8_t selectedInside, selectedOutside;
    } cases[] = {
        {kFillLayer, 0, kOpaque | 0x00FF00, kOpaque | 0x00FF00, 0, 0},
        {kClearLayer, 0, kBlank, kBlank, 0, 0},
        {kFloodFill, 0, kOpaque | 0x00FF00, kBlank, 0, 0},
        {kMagicWand, 0, kOpaque | 0x0000FF, kBlank, 255, 0},
    };
    for (const auto &c : cases) {
        Canvas canvas;
        // The square is filled in blue before the pen turns green, so the wand selects by blue and
        // the fills paint green.
        canvas.pen.SetColor(0x0000FF);
        ASSERT_TRUE(canvas.paper->FillShape(canvas.image, canvas.pen, Figure::Rectangle, {40, 40}, {60, 60}, true));
        canvas.pen.SetColor(0x00FF00);
        canvas.Use(kFill, c.subMode);
        const int32_t steps = canvas.Steps();
        canvas.Click(50, 50, c.keys);
        // Every sub-mode, clearing included, records exactly one step per click.
        EXPECT_EQ(steps + 1, canvas.Steps()) << "sub-mode " << c.subMode;
        EXPECT_EQ(c.inside, canvas.LayerPixel(50, 50)) << "sub-mode " << c.subMode;
        // Flood fill stops at the square's edge, so the white outside stays blank. Fill layer
        // paints (5,5) green as well.
        EXPECT_EQ(c.outside, canvas.LayerPixel(5, 5)) << "sub-mode " << c.subMode;
        EXPECT_EQ(c.selectedInside, canvas.Selected(50, 50)) << "sub-mode " << c.subMode;
        EXPECT_EQ(c.selectedOutside, canvas.Selected(5, 5)) << "sub-mode " << c.subMode;
        // Replays the recording on a fresh paper and expects the same picture.
        ExpectReplaysTheSame(canvas);
    }
}

TEST(FillGroup, TheWandCombinesWithShiftAndCtrl)
{
    Canvas canvas;
    canvas.pen.SetColor(0x0000FF);
    ASSERT_TRUE(canvas.paper->FillShape(canvas.image, canvas.pen, Figure::Rectangle, {40, 40}, {60, 60}, true));
    // The selection starts empty, so the first click replaces it with the blue square.
    canvas.Use(kFill, kMagicWand);
    canvas.Click(50, 50);
    EXPECT_EQ(255, canvas.Selected(50, 50));
    EXPECT_EQ(0, canvas.Selected(5, 5));
    // The selection now has content, so Shift adds with the wand instead of lending the
    // eyedropper.
    canvas.Click(5, 5, kShift); // adds the white around it
    EXPECT_EQ(255, canvas.Selected(50, 50));
    EXPECT_EQ(255, canvas.Selected(5, 5));
    EXPECT_TRUE(canvas.window.picked.empty()) << "Shift adds with the wand once a selection has content";
    // Ctrl subtracts the region under the click, here the square, leaving the white surround
    // selected.
    canvas.Click(50, 50, kCtrl); // takes the square away again
    EXPECT_EQ(0, canvas.Selected(50, 50));
    EXPECT_EQ(255, canvas.Selected(5, 5));
    ExpectReplaysTheSame(canvas);
}

TEST(FigureFill, EachFigureFillsWhatItEnclosesAsOneStep)
{
    const FigureCase cases[] = {
        {"rectangle", kRectangle, [](Canvas &c) { c.Drag({{20, 20}, {60, 50}, {80, 70}}); }, {{21, 21}, {79, 69}}, {{19, 50}, {81, 50}}},
        {"ellipse", kEllipse, [](Canvas &c) { c.Drag({{20, 20}, {80, 70}}); }, {{50, 45}, {25, 45}}, {{21, 21}, {79, 69}}},
        {"polygon, ended by a double click", kPolygon,
         [](Canvas &c) {
             // Each release adds a vertex; the third vertex at (20,100) closes a triangle whose
             // long edge is x+y=120, so (80,80) lies outside it.
             c.Click(20, 20);
             c.Click(100, 20);
             c.Click(20, 100);
             // The double click comes at the last vertex's point and ends the polygon; the
             // following release must add nothing.
             c.controller->DoubleClick(MouseButton::Left, {20, 100});
             c.controller->MouseUp(MouseButton::Left, {20, 100});
         },
         {{25, 25}, {55, 40}}, {{80, 80}, {25, 110}}},
        {"freehand", kFreehand, [](Canvas &c) { c.Drag({{20, 20}, {100, 20}, {100, 100}}); }, {{90, 30}}, {{30, 90}}},
    };
    for (const auto &c : cases) {
        Canvas canvas;
        canvas.Use(kFigureFill, c.subMode);
        const int32_t steps = canvas.Steps();
        c.draw(canvas);
        // The whole figure is one step.
        EXPECT_EQ(steps + 1, canvas.Steps()) << c.name;
        ExpectPainted(canvas, c.name, c.painted, c.blank);
        // The click-figure flag is cleared once the figure ends.
        EXPECT_EQ(0, canvas.controller->InputFlags() & input_flag::kClickFigure) << c.name;
        // No outline is left on screen.
        EXPECT_TRUE(canvas.controller->Overlays().empty()) << c.name;
        ExpectReplaysTheSame(canvas);
    }
}

// Clicks of a polygon: each release adds a vertex; a double click or Space carries it out; the
// right button takes the last vertex back and gives the figure up at one; Escape gives it up.
TEST(FigureMechanics, APolygonBuiltClickByClick)
{
    const struct {
        const char *name;
        std::function<void(Canvas &)> end;
        bool filled;
    } cases[] = {
        {"double click", [](Canvas &c) { c.controller->DoubleClick(MouseButton::Left, {20, 100}); }, true},
        {"Space", [](Canvas &c) { c.controller->Key(CanvasKey::Space, 0, false); }, true},
        {"right button twice: the last vertex, then the figure",
         [](Canvas &c) {
             // The first right click removes only the last vertex, so the figure stays open.
             c.controller->MouseDown(MouseButton::Right, {0, 0});
             c.controller->MouseUp(MouseButton::Right, {0, 0});
             EXPECT_TRUE(c.controller->InputFlags() & input_flag::kClickFigure);
             // The second right click gives the figure up, so nothing is painted and no step is
             // made.
             c.controller->MouseDown(MouseButton::Right, {0, 0});
             c.controller->MouseUp(MouseButton::Right, {0, 0});
         },
         false},
        {"Escape", [](Canvas &c) { c.controller->Key(CanvasKey::Escape, 0, false); }, false},
    };
    for (const auto &c : cases) {
        Canvas canvas;
        canvas.Use(kFigureFill, kPolygon);
        const int32_t steps = canvas.Steps();
        // The first release starts a click figure, which sets the flag.
        canvas.Click(20, 20);
        EXPECT_TRUE(canvas.controller->InputFlags() & input_flag::kClickFigure) << c.name;
        // A press, a drag to the vertex and the release there.
        canvas.Drag({{60, 60}, {100, 20}});
        canvas.Click(20, 100);
        // One overlay holds the vertices placed so far: three after three releases.
        ASSERT_EQ(1u, canvas.controller->Overlays().size());
        EXPECT_EQ(3u, canvas.controller->Overlays()[0].points.size()) << c.name;
        EXPECT_EQ(steps, canvas.Steps()) << c.name << ": nothing before the end";
        c.end(canvas);
        EXPECT_EQ(steps + (c.filled ? 1 : 0), canvas.Steps()) << c.name;
        // (30,30) lies inside the triangle, so it is painted only when the polygon was carried
        // out.
        EXPECT_EQ(c.filled, Painted(canvas.LayerPixel(30, 30))) << c.name;
        EXPECT_EQ(0, canvas.controller->InputFlags() & input_flag::kClickFigure) << c.name;
    }
}

TEST(FigureStroke, ThePenFollowsTheFigureAndIsGivenBackAsItWas)
{
    const FigureCase cases[] = {
        {"rectangle", kRectangle, [](Canvas &c) { c.Drag({{20, 20}, {80, 70}}); }, {{20, 45}, {80, 45}, {50, 20}, {50, 70}}, {{50, 45}}},
        {"ellipse", kEllipse, [](Canvas &c) { c.Drag({{20, 20}, {80, 70}}); }, {{20, 45}, {80, 45}, {50, 20}, {50, 70}},
         {{50, 45}, {22, 22}}},
        {"straight line at 15 degrees with Ctrl", kStraightLine, [](Canvas &c) { c.Drag({{20, 40}, {100, 43}}, kCtrl); },
         {{60, 40}, {99, 40}}, {{100, 43}}},
        {"polyline ended with Space", kPolyline,
         [](Canvas &c) {
             c.Click(20, 20);
             c.Click(100, 20);
             c.Click(100, 100);
             c.controller->Key(CanvasKey::Space, 0, false);
         },
         {{60, 20}, {100, 60}}, {{60, 60}}},
    };
    for (const auto &c : cases) {
        Canvas canvas;
        // Pressure settings are turned on before drawing, so the check afterwards shows that the
        // figure gave the pen back as it was.
        canvas.pen.SetMaxRadius(1.5f);
        canvas.pen.SetSizeByPressure(true);
        canvas.pen.SetOpacityByPressure(true);
        canvas.Use(kFigureStroke, c.subMode);
        const int32_t steps = canvas.Steps();
        c.draw(canvas);
        EXPECT_EQ(steps + 1, canvas.Steps()) << c.name;
        ExpectPainted(canvas, c.name, c.painted, c.blank);
        // Pressure for size and opacity is back on and smoothing is not turned off after the
        // figure.
        EXPECT_TRUE(canvas.pen.sizeByPressure() && canvas.pen.opacityByPressure() && !canvas.pen.noSmoothing()) << c.name;
        ExpectReplaysTheSame(canvas);
    }
}

// The paper's host throws while the figure is drawn: the failure is told, the figure given
// up, the pen given back, and the recording holds whole steps only.
TEST(FigureStroke, AFailureHalfWayIsToldAndLeavesNoHalfStep)
{
    const struct {
        std::function<void()> fail;
        const char *message;
    } cases[] = {
        {[] { throw std::bad_alloc(); }, kFigureOutOfMemory},
        {[] { throw std::runtime_error("broken"); }, kFigureException},
    };
    for (const auto &c : cases) {
        Canvas canvas;
        canvas.pen.SetSizeByPressure(true);
        canvas.Use(kFigureStroke, kPolyline);
        canvas.Click(20, 20);
        canvas.Click(100, 20);
        canvas.Click(100, 100);
        // The counter is captured by reference, so the hook sees the running count.
        int calls = 0;
        // Throws on the second invalidation, after the drawing has already reached the host.
        canvas.host.onInvalidate = [&] {
            if (++calls == 2)
                c.fail();
        };
        // Space carries out the polyline, which is what triggers the drawing and the throw.
        canvas.controller->Key(CanvasKey::Space, 0, false);
        // Clears the hook so the replay below does not throw again.
        canvas.host.onInvalidate = nullptr;
        ASSERT_GE(calls, 2) << "the drawing reached the host";
        // Exactly one warning is given, chosen by the kind of failure: out of memory or any other
        // exception.
        EXPECT_EQ(std::vector<std::string>{c.message}, canvas.messages.warnings);
        EXPECT_TRUE(canvas.pen.sizeByPressure());
        EXPECT_FALSE(canvas.pen.noSmoothing());
        // No stroke is left open in the recorded events, so the recording holds only whole steps.
        EXPECT_FALSE(canvas.paper->Events().StrokeOpen());
        EXPECT_FALSE(canvas.controller->StrokeInProgress());
        EXPECT_EQ(0, canvas.controller->InputFlags() & input_flag::kClickFigure);
        // Edits are allowed again after the failure.
        EXPECT_TRUE(canvas.controller->EditAllowed());
        ExpectReplaysTheSame(canvas);
    }
}

TEST(SelectionGroup, ShapesModesAndThePlainClick)
{
    Canvas canvas;
    canvas.Use(kSelection, kRectangle);
    // Ctrl without a selection makes a square.
    canvas.Drag({{20, 20}, {60, 40}}, kCtrl);
    EXPECT_EQ(255, canvas.Selected(50, 50));
    EXPECT_EQ(0, canvas.Selected(50, 65));
    EXPECT_TRUE(canvas.paper->selectionEnabled && canvas.paper->selectionVisible) << "a new selection shows";
    // Shift adds; Ctrl, with a selection, subtracts instead of squaring.
    canvas.Drag({{100, 20}, {120, 30}}, kShift);
    EXPECT_EQ(255, canvas.Selected(110, 25));
    EXPECT_EQ(255, canvas.Selected(30, 30));
    // A selection now exists, so Ctrl subtracts the unsquared box (10,10)-(40,30): (30,25) leaves
    // the selection while (30,35) stays.
    canvas.Drag({{10, 10}, {40, 30}}, kCtrl);
    EXPECT_EQ(0, canvas.Selected(30, 25));
    EXPECT_EQ(255, canvas.Selected(50, 35));
    EXPECT_EQ(255, canvas.Selected(30, 35)) << "not squared: the subtracted part is 30 x 20";
    // A click inside keeps the selection; a plain click outside drops it as a step.
    const int32_t steps = canvas.Steps();
    // A click inside the selection keeps it and records nothing.
    canvas.Click(50, 50);
    EXPECT_EQ(255, canvas.Selected(50, 50));
    EXPECT_EQ(steps, canvas.Steps());
    // A plain click outside the selection drops it, and this is recorded as a step.
    canvas.Click(150, 120);
    EXPECT_EQ(0, canvas.Selected(50, 50));
    EXPECT_EQ(steps + 1, canvas.Steps());
    // An ellipse, polygon and freehand.
    canvas.Use(kSelection, kEllipse);
    canvas.Drag({{20, 20}, {80, 60}});
    EXPECT_EQ(255, canvas.Selected(50, 40));
    EXPECT_EQ(0, canvas.Selected(22, 22));
    canvas.Use(kSelection, kFreehand);
    // Shift adds the freehand region and keeps the ellipse.
    canvas.Drag({{100, 100}, {180, 100}, {180, 140}}, kShift);
    EXPECT_EQ(255, canvas.Selected(170, 105));
    EXPECT_EQ(255, canvas.Selected(50, 40));
    ExpectReplaysTheSame(canvas);
}

TEST(MoveGroup, ALayerDragShowsWithoutARecordAndEndsAsOneStep)
{
    Canvas canvas;
    ASSERT_TRUE(canvas.paper->FillShape(canvas.image, canvas.pen, Figure::Rectangle, {40, 40}, {60, 60}, true));
    canvas.Use(kMove, kMoveLayer);
    const int32_t steps = canvas.Steps();
    canvas.controller->MouseDown(MouseButton::Left, {50, 50});
    // Moves made during the drag only show the layer; none is recorded yet.
    canvas.controller->MouseMove({60, 45});
    canvas.controller->MouseMove({75, 40});
    // The layer's offset has the opposite sign to the drag: moving the pointer 25 to the right
    // gives offsetX -25.
    EXPECT_EQ(-25, canvas.paper->LayerAt(0)->offsetX) << "shown moved";
    EXPECT_EQ(steps, canvas.Steps());
    // The options show the drag distance (25,-10).
    EXPECT_EQ(PixelDistanceLine(25, -10), canvas.window.options.second);
    // The composite shows the layer where it is dragged to.
    EXPECT_EQ(0u, canvas.paper->Composite().RowPixels(35)[70] & 0xFFFFFF);
    EXPECT_EQ(0xFFFFFFu, canvas.paper->Composite().RowPixels(45)[45] & 0xFFFFFF);
    // The release records the whole drag as one step.
    canvas.controller->MouseUp(MouseButton::Left, {75, 40});
    EXPECT_EQ(steps + 1, canvas.Steps());
    EXPECT_TRUE(Painted(canvas.LayerPixel(70, 35)));
    EXPECT_FALSE(Painted(canvas.LayerPixel(45, 45)));
    // The options are cleared after the drag.
    EXPECT_EQ(OptionTexts{}, canvas.window.options);
    ExpectReplaysTheSame(canvas);

    // Escape, a second button, or a click put the layer back and record nothing.
    const CLayerData &layer = *canvas.paper->LayerAt(0);
    // Saves the offsets from before the drags that are cancelled below.
    const SPoint before{layer.offsetX, layer.offsetY};
    for (const auto &end : std::vector<std::function<void(Canvas &)>>{
             [](Canvas &c) { c.controller->Key(CanvasKey::Escape, 0, false); },
             [](Canvas &c) { c.controller->MouseDown(MouseButton::Right, {90, 90}); },
         }) {
        canvas.controller->MouseDown(MouseButton::Left, {50, 50});
        canvas.controller->MouseMove({80, 90});
        // Either ending puts the layer back before the release, so the release finds no drag to
        // record.
        end(canvas);
        canvas.controller->MouseUp(MouseButton::Left, {80, 90});
        EXPECT_EQ(before.x, layer.offsetX);
        EXPECT_EQ(before.y, layer.offsetY);
        EXPECT_EQ(steps + 1, canvas.Steps());
        // The left button is no longer counted as held.
        EXPECT_EQ(0, canvas.controller->InputFlags() & input_flag::kLeft);
    }
    // Over both cancellations, the window beeps exactly once.
    EXPECT_EQ(1, canvas.window.beeps);
}

TEST(MoveGroup, TheSelectionMovesAloneOrWithTheLayer)
{
    Canvas canvas;
    ASSERT_TRUE(canvas.paper->FillShape(canvas.image, canvas.pen, Figure::Rectangle, {40, 40}, {60, 60}, true));
    canvas.Use(kSelection, kRectangle);
    canvas.Drag({{40, 40}, {60, 60}});
    ASSERT_EQ(255, canvas.Selected(50, 50));

    // A drag inside the selection moves it: its outline on screen first, then the selection.
    const int32_t steps = canvas.Steps();
    // The press is inside the selection, so the move tool is lent for the drag.
    canvas.controller->MouseDown(MouseButton::Left, {50, 50});
    EXPECT_EQ(kMove, canvas.modes.Group()) << "the move tool is lent";
    canvas.controller->MouseMove({70, 60});
    // Until the release, only the outline shifts, by (20,10).
    EXPECT_EQ(20, canvas.controller->SelectionShift().x);
    EXPECT_EQ(10, canvas.controller->SelectionShift().y);
    EXPECT_EQ(255, canvas.Selected(50, 50)) << "not moved before the release";
    canvas.controller->MouseUp(MouseButton::Left, {70, 60});
    // On release the shift goes back to zero, the selection group is current again, and the
    // selection itself moves.
    EXPECT_EQ(0, canvas.controller->SelectionShift().x);
    EXPECT_EQ(kSelection, canvas.modes.Group());
    EXPECT_EQ(steps + 1, canvas.Steps());
    EXPECT_EQ(0, canvas.Selected(45, 45));
    EXPECT_EQ(255, canvas.Selected(75, 65));
    // Moving the selection leaves the layer's pixels where they were.
    EXPECT_TRUE(Painted(canvas.LayerPixel(45, 45))) << "the layer stays";
    // Both move together.
    canvas.Use(kMove, kMoveLayerAndSelection);
    // A 30-pixel drag down: the selection and the square move together, so the square now spans y
    // 70 to 90.
    canvas.Drag({{70, 60}, {70, 90}});
    EXPECT_EQ(steps + 2, canvas.Steps());
    EXPECT_EQ(255, canvas.Selected(75, 95));
    EXPECT_TRUE(Painted(canvas.LayerPixel(45, 75)));
    EXPECT_FALSE(Painted(canvas.LayerPixel(45, 45)));
    ExpectReplaysTheSame(canvas);
}

TEST(MoveGroup, ACropRectangle)
{
    const struct {
        const char *name;
        // Converted to int when passed to SetZoomStep.
        float zoom; // the view's zoom step
        PointerEvent from, to;
        uint8_t keys;
        int32_t width, height;
    } cases[] = {
        {"inside", 0, {20, 30}, {120, 90}, 0, 100, 60},
        {"partly outside enlarges", 0, {150, 100}, {230, 180}, 0, 80, 80},
        {"with Shift cut to the paper", 0, {150, 100}, {230, 180}, kShift, 50, 50},
        {"with Ctrl square", 0, {20, 30}, {120, 90}, kCtrl, 100, 100},
        {"no larger than a canvas may be", -8, {0, 0}, {1000, 1}, 0, 10000, 17},
    };
    for (const auto &c : cases) {
        Canvas canvas;
        canvas.paper->view.SetZoomStep(int(c.zoom));
        canvas.Use(kMove, kCrop);
        const int32_t steps = canvas.Steps();
        // Shift would lend the eyedropper at the press: it counts at the release.
        canvas.controller->MouseDown(MouseButton::Left, {c.from.x, c.from.y, 1, uint8_t(c.keys & ~kShift)});
        canvas.controller->MouseMove({c.to.x, c.to.y, 1, c.keys});
        // During the drag, one overlay shows the crop rectangle.
        ASSERT_EQ(1u, canvas.controller->Overlays().size()) << c.name;
        canvas.controller->MouseUp(MouseButton::Left, {c.to.x, c.to.y, 1, c.keys});
        // Each crop is one recorded step that sets the paper's new size.
        EXPECT_EQ(steps + 1, canvas.Steps()) << c.name;
        // "partly outside" keeps the full 80 by 80. With Shift, the rectangle is cut at the
        // paper's edge: x 150 to 200 and y 100 to 150 give 50 by 50. Ctrl squares 100 by 60 to 100
        // by 100.
        EXPECT_EQ(c.width, canvas.paper->Width()) << c.name;
        EXPECT_EQ(c.height, canvas.paper->Height()) << c.name;
    }
    // An empty rectangle, or one that Shift cuts to nothing, does nothing; nor does the cutter.
    for (const auto &[subMode, from, to, keys] : {std::tuple{kCrop, PointerEvent{20, 20}, PointerEvent{20, 90}, uint8_t(0)},
                                                  std::tuple{kCrop, PointerEvent{210, 20}, PointerEvent{260, 90}, kShift},
                                                  std::tuple{kCut, PointerEvent{20, 20}, PointerEvent{90, 90}, uint8_t(0)}}) {
        Canvas canvas;
        canvas.Use(kMove, subMode);
        const int32_t steps = canvas.Steps();
        canvas.controller->MouseDown(MouseButton::Left, from);
        canvas.controller->MouseMove({to.x, to.y, 1, keys});
        canvas.controller->MouseUp(MouseButton::Left, {to.x, to.y, 1, keys});
        EXPECT_EQ(steps, canvas.Steps());
        // The paper keeps its width of 200.
        EXPECT_EQ(200, canvas.paper->Width());
    }
}

TEST(MoveGroup, TheGradationDrag)
{
    Canvas canvas;
    canvas.Use(kMove, kGradation);
    canvas.controller->MouseDown(MouseButton::Left, {20, 50});
    canvas.controller->MouseMove({120, 50});
    ASSERT_EQ(1u, canvas.controller->Overlays().size());
    // The gradation overlay is an open line, not a closed shape.
    EXPECT_FALSE(canvas.controller->Overlays()[0].closed);
    // The options show the current end point.
    EXPECT_EQ(PositionLine(120, 50), canvas.window.options.second);
    canvas.controller->MouseUp(MouseButton::Left, {120, 50});
    // The window's entry runs from red to blue along the drag.
    EXPECT_EQ(kOpaque | 0xFF0000, canvas.LayerPixel(10, 50));
    // Past its end, the layer is blue.
    EXPECT_EQ(kOpaque | 0x0000FF, canvas.LayerPixel(150, 50));
    // x 70 lies halfway between 20 and 120; the blend depends only on the position along the drag,
    // so y 80 still gives about 0x80 red and blue.
    const uint32_t middle = canvas.LayerPixel(70, 80);
    EXPECT_NEAR(0x80, int(middle >> 16 & 0xFF), 3);
    EXPECT_NEAR(0x80, int(middle & 0xFF), 3);
    ExpectReplaysTheSame(canvas);
    // With Shift only the points are set, for the pens that paint with the gradation.
    const int32_t steps = canvas.Steps();
    canvas.controller->MouseDown(MouseButton::Left, {20, 20});
    // Shift is held at the release, so the drag only sets the gradation's points and paints
    // nothing.
    canvas.controller->MouseMove({20, 120, 1, kShift});
    canvas.controller->MouseUp(MouseButton::Left, {20, 120, 1, kShift});
    EXPECT_EQ(steps, canvas.Steps());
    // The end point is still stored.
    EXPECT_FLOAT_EQ(120, canvas.paper->gradation.endY);
}

TEST(TextGroup, AClickPlacesTheTextAtTheLayerPoint)
{
    Canvas canvas;
    // The layer point is the canvas point plus offsetX, so a click at x 30 lands at 37.
    canvas.paper->LayerAt(0)->offsetX = 7;
    for (const int32_t subMode : {kTextOnLayer, kTextInSelection}) {
        canvas.Use(kText, subMode);
        canvas.Click(30, 40);
    }
    ASSERT_EQ(2u, canvas.window.placedText.size());
    EXPECT_EQ(37, canvas.window.placedText[0].layerPoint.x);
    EXPECT_EQ(40, canvas.window.placedText[0].layerPoint.y);
    EXPECT_FALSE(canvas.window.placedText[0].intoSelection);
    EXPECT_TRUE(canvas.window.placedText[1].intoSelection);
    // Without a selection that has content, the text replaces the selection.
    EXPECT_EQ(MaskMode::Replace, canvas.window.placedText[1].combine);

    // Into a selection with content, the keys choose how the text combines with it.
    canvas.Use(kSelection, kRectangle);
    canvas.Drag({{10, 10}, {50, 50}});
    canvas.Use(kText, kTextInSelection);
    // With content, the keys pick the combine mode: none replaces, Shift adds, Ctrl subtracts, and
    // both together intersect.
    for (const auto &[keys, mode] : {std::pair{uint8_t(0), MaskMode::Replace}, {kShift, MaskMode::Add},
                                     {kCtrl, MaskMode::Subtract}, {uint8_t(kShift | kCtrl), MaskMode::Intersect}}) {
        canvas.Click(30, 40, keys);
        EXPECT_EQ(mode, canvas.window.placedText.back().combine) << int(keys);
    }
    // Two placements from the first loop and four from this one.
    EXPECT_EQ(6u, canvas.window.placedText.size());
    EXPECT_TRUE(canvas.window.picked.empty()) << "the keys lend the text tool no other tool";
}

TEST(CanvasController, TheMiddleButtonsToolAndAToolChangeMidDrag)
{
    Canvas canvas;
    // Choice 5 of the middle-button table.
    canvas.settings.mouseMBtnFunc = 5; // rectangle fill
    const int32_t steps = canvas.Steps();
    canvas.controller->MouseDown(MouseButton::Middle, {20, 20});
    canvas.controller->MouseMove({60, 50});
    // The middle-button drag fills the rectangle (20,20)-(60,50) as one step.
    canvas.controller->MouseUp(MouseButton::Middle, {60, 50});
    EXPECT_EQ(steps + 1, canvas.Steps());
    EXPECT_EQ(kOpaque, canvas.LayerPixel(40, 40));
    // The middle button uses its tool without changing the chosen group.
    EXPECT_EQ(kBrush, canvas.modes.Group());
    // Another tool chosen while a layer is dragged: the drag ends as its release would.
    canvas.Use(kMove, kMoveLayer);
    canvas.controller->MouseDown(MouseButton::Left, {40, 40});
    canvas.controller->MouseMove({50, 40});
    canvas.Use(kBrush, 0);
    // ToolChanged ends the layer drag as a release at (50,40): the rectangle moves 10 to the
    // right, to x 30 to 70.
    canvas.controller->ToolChanged({50, 40});
    EXPECT_EQ(steps + 2, canvas.Steps());
    // (65,40) now lies inside the moved rectangle.
    EXPECT_TRUE(Painted(canvas.LayerPixel(65, 40)));
    // (25,40) now lies outside it.
    EXPECT_FALSE(Painted(canvas.LayerPixel(25, 40)));
    // The drag is already over, so this move and the release go nowhere.
    canvas.controller->MouseMove({90, 40});
    canvas.controller->MouseUp(MouseButton::Left, {90, 40});
    EXPECT_EQ(steps + 2, canvas.Steps()) << "the rest of the drag goes nowhere";
    ExpectReplaysTheSame(canvas);
}

} // namespace
} // namespace pv::test
