// The canvas controller without a window: the stroke-input filter's minimum distance by zoom
// step and its point cap, modifiers that never start a stroke, a second button ending a
// stroke as one step, keys that edit only when nothing is being drawn or replayed, the view
// group's drags and auto-scrolling.
#include "CanvasFixture.h"

namespace pv::test {
namespace {

TEST(StrokeInput, PointsCloserThanTheZoomsMinimumAreDropped)
{
    const struct {
        int zoomStep;
        float step;
        bool kept;
    } cases[] = {{-2, 3.5f, false}, {-2, 4.5f, true}, {-1, 3.0f, false}, {-1, 3.5f, true}, {0, 3.5f, true}, {0, 2.0f, false}, {3, 2.5f, true}};
    for (const auto &c : cases) {
        Canvas canvas;
        canvas.paper->view.SetZoomStep(c.zoomStep);
        StrokeInput input(*canvas.paper, canvas.image, canvas.pen);
        ASSERT_TRUE(input.Down(10, 10, 1, 0, false));
        ASSERT_TRUE(input.Move(20, 10, 1)); // the second point is always taken
        EXPECT_EQ(c.kept, input.Move(20 + c.step, 10, 1)) << "zoom step " << c.zoomStep << ", " << c.step << " pixels";
        EXPECT_TRUE(input.Up(40, 10));
    }
}

TEST(StrokeInput, AModifierOrAReplayNeverStartsAStroke)
{
    Canvas canvas;
    StrokeInput input(*canvas.paper, canvas.image, canvas.pen);
    for (const uint8_t held : {modifier::kShift, modifier::kCtrl, modifier::kAlt, modifier::kSpace})
        EXPECT_FALSE(input.Down(10, 10, 1, held, false));
    EXPECT_FALSE(input.Down(10, 10, 1, 0, true));
    EXPECT_FALSE(input.Drawing());
}

TEST(StrokeInput, TheStrokeEndsAtItsPointCap)
{
    Canvas canvas;
    const int32_t steps = canvas.Steps();
    StrokeInput input(*canvas.paper, canvas.image, canvas.pen);
    ASSERT_TRUE(input.Down(0, 0, 1, 0, false));
    for (int32_t i = 1; i < StrokeInput::kMaxPoints; ++i)
        ASSERT_TRUE(input.Move(float(i % 2 ? 100 : 10), 50, 1)) << i;
    EXPECT_TRUE(input.Drawing());
    EXPECT_FALSE(input.Move(150, 50, 1)) << "the 60,001st point";
    EXPECT_FALSE(input.Drawing());
    EXPECT_EQ(steps + 1, canvas.Steps());
}

TEST(CanvasController, ASecondButtonEndsTheStrokeAsOneStep)
{
    Canvas canvas;
    CanvasController &controller = *canvas.controller;
    const int32_t steps = canvas.Steps();
    controller.MouseDown(MouseButton::Left, {20, 20});
    controller.MouseMove({60, 40});
    ASSERT_TRUE(controller.StrokeInProgress());
    controller.MouseDown(MouseButton::Right, {60, 40});
    EXPECT_FALSE(controller.StrokeInProgress());
    EXPECT_EQ(1, canvas.window.beeps);
    EXPECT_EQ(steps + 1, canvas.Steps());
    EXPECT_EQ(1, canvas.paper->UndoManager()->UndoCount());
    controller.MouseUp(MouseButton::Left, {60, 40}); // the cancelled drag's release does nothing
    EXPECT_EQ(steps + 1, canvas.Steps());
}

TEST(CanvasController, ModifiersLendATool)
{
    Canvas canvas;
    CModeMngr &modes = canvas.modes;
    CanvasController &controller = *canvas.controller;
    const int32_t steps = canvas.Steps();
    // Space: the hand pans for the drag, then the brush is back.
    controller.MouseDown(MouseButton::Left, {50, 50, 1, modifier::kSpace});
    controller.MouseMove({70, 40, 1, modifier::kSpace});
    controller.MouseUp(MouseButton::Left, {70, 40, 1, modifier::kSpace});
    EXPECT_FLOAT_EQ(20, canvas.window.panX);
    EXPECT_FLOAT_EQ(-10, canvas.window.panY);
    EXPECT_EQ(tool_group::kBrush, modes.Group());
    // Space and Ctrl: a click zooms in.
    controller.MouseDown(MouseButton::Left, {50, 50, 1, uint8_t(modifier::kSpace | modifier::kCtrl)});
    controller.MouseUp(MouseButton::Left, {50, 50, 1, 0});
    EXPECT_EQ(1, canvas.window.zooms);
    // Shift lends the eyedropper: no stroke.
    controller.MouseDown(MouseButton::Left, {50, 50, 1, modifier::kShift});
    EXPECT_FALSE(controller.StrokeInProgress());
    controller.MouseUp(MouseButton::Left, {50, 50, 1, modifier::kShift});
    EXPECT_EQ(steps, canvas.Steps());
    EXPECT_EQ(CursorId::Hand, controller.Cursor({50, 50, 1, modifier::kSpace}));
    EXPECT_EQ(CursorId::Point2, controller.Cursor({50, 50, 1, 0}));
    // The middle button lends the settings' tool: choice 0 pans.
    canvas.settings.mouseMBtnFunc = 0;
    controller.MouseDown(MouseButton::Middle, {50, 50, 1, 0});
    controller.MouseMove({40, 55, 1, 0});
    controller.MouseUp(MouseButton::Middle, {40, 55, 1, 0});
    EXPECT_FLOAT_EQ(10, canvas.window.panX);
    EXPECT_EQ(tool_group::kBrush, modes.Group());
    // While a recording plays the brush beeps.
    canvas.window.playing = true;
    controller.MouseDown(MouseButton::Left, {50, 50, 1, 0});
    EXPECT_EQ(1, canvas.window.beeps);
    EXPECT_FALSE(controller.StrokeInProgress());
}

TEST(CanvasController, KeysEditOnlyWhenNothingIsDrawnOrReplayed)
{
    Canvas canvas;
    CanvasController &controller = *canvas.controller;
    const int32_t steps = canvas.Steps();
    controller.MouseDown(MouseButton::Left, {20, 20});
    controller.Key(CanvasKey::Delete, 0, false);
    controller.Key(CanvasKey::Insert, 0, false);
    EXPECT_TRUE(controller.StrokeInProgress()) << "no packet in the middle of the stroke";
    controller.MouseUp(MouseButton::Left, {30, 20});
    EXPECT_EQ(steps + 1, canvas.Steps());
    canvas.window.playing = true;
    controller.Key(CanvasKey::Insert, 0, false);
    EXPECT_EQ(steps + 1, canvas.Steps());
    canvas.window.playing = false;
    controller.Key(CanvasKey::Insert, 0, false);
    controller.Key(CanvasKey::Backspace, 0, true); // repeated: ignored
    controller.Key(CanvasKey::Backspace, 0, false);
    EXPECT_EQ(steps + 3, canvas.Steps());
    controller.Key(CanvasKey::ZoomIn, modifier::kCtrl, false);
    EXPECT_EQ(1, canvas.window.zooms);
}

TEST(CanvasController, TheViewGroupTurnsTheViewAndDragsThePenRadius)
{
    // The window is 200 x 150, its centre (100, 75).
    Canvas canvas;
    CModeMngr &modes = canvas.modes;
    CanvasController &controller = *canvas.controller;
    ASSERT_TRUE(modes.SetTool(tool_group::kView, sub_mode::kRotate));
    // A quarter turn of the pointer about the centre turns the view back by 90 degrees.
    controller.MouseDown(MouseButton::Left, {150, 75});
    EXPECT_TRUE(canvas.window.smoothSuspended);
    controller.MouseMove({100, 125});
    controller.MouseUp(MouseButton::Left, {100, 125});
    ASSERT_EQ(1u, canvas.window.degrees.size());
    EXPECT_NEAR(-90, canvas.window.degrees[0], 1e-3);
    EXPECT_FALSE(canvas.window.smoothSuspended);
    // A click without moving sets the view upright.
    controller.MouseDown(MouseButton::Left, {150, 75});
    controller.MouseUp(MouseButton::Left, {150, 75});
    EXPECT_EQ(std::vector<float>({canvas.window.degrees[0], 0.0f}), canvas.window.degrees);
    // Escape during the drag puts the angle of the press back and ends the drag.
    canvas.paper->view.SetRotationDegrees(30);
    canvas.window.degrees.clear();
    controller.MouseDown(MouseButton::Left, {150, 75});
    controller.MouseMove({100, 125});
    controller.Key(CanvasKey::Escape, 0, false);
    EXPECT_FLOAT_EQ(30, canvas.window.degrees.back());
    EXPECT_EQ(0, controller.InputFlags() & input_flag::kLeft);
    EXPECT_FALSE(canvas.window.smoothSuspended);

    // The pen radius follows half the horizontal drag in paper pixels, within 0.1..200.
    ASSERT_TRUE(modes.SetTool(tool_group::kView, sub_mode::kPenRadius));
    canvas.pen.SetMaxRadius(10);
    canvas.paper->view.SetZoomStep(0);
    controller.MouseDown(MouseButton::Left, {50, 50});
    controller.MouseMove({90, 50});
    EXPECT_FLOAT_EQ(30, canvas.pen.maxRadius());
    controller.MouseMove({-10, 50}); // 10 - 30: below the smallest radius, unchanged
    EXPECT_FLOAT_EQ(30, canvas.pen.maxRadius());
    controller.MouseUp(MouseButton::Left, {-10, 50});
    EXPECT_EQ(1, canvas.window.penChanges);
}

TEST(CanvasController, ADragLeavingTheWindowScrollsItWhenAutoScrollingIsOn)
{
    const struct {
        bool on, tablet;
        PointerEvent out;
        float scrollX, scrollY, cursorX;
    } cases[] = {
        {false, false, {230, 75}, 0, 0, 0},
        {true, false, {230, 75}, -31, 0, -31}, // back to the last column, 199
        {true, false, {120, -5}, 0, 5, 0},
        {true, true, {230, 75}, -31, 0, 0},    // a stylus is not moved; its points are
    };
    for (const auto &c : cases) {
        Canvas canvas;
        CanvasController &controller = *canvas.controller;
        canvas.settings.useAutoScroll = c.on;
        PointerEvent press{100, 75}, out = c.out;
        press.tablet = out.tablet = c.tablet;
        controller.MouseDown(MouseButton::Left, press);
        controller.MouseMove(out);
        EXPECT_FLOAT_EQ(c.scrollX, canvas.window.panX) << c.on << c.tablet;
        EXPECT_FLOAT_EQ(c.scrollY, canvas.window.panY);
        EXPECT_FLOAT_EQ(c.cursorX, canvas.window.cursorX);
        EXPECT_EQ(c.on && (c.scrollX || c.scrollY), canvas.window.smoothSuspended);
        // The stylus at the same place again is at the edge now: no further scroll.
        controller.MouseMove(out);
        EXPECT_FLOAT_EQ(c.scrollX * (c.tablet ? 1 : 2), canvas.window.panX) << c.on << c.tablet;
        controller.MouseUp(MouseButton::Left, out);
        EXPECT_FALSE(canvas.window.smoothSuspended);
        EXPECT_EQ(1, canvas.paper->UndoManager()->UndoCount());
    }
}

} // namespace
} // namespace pv::test
