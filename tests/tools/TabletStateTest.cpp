// The tablet state machine against a stand-in for the canvas and pen windows: the eraser switch
// and its restore when the stylus leaves, which samples reach the canvas, and samples that are
// no point on the screen.
#include "tools/PenKinds.h"
#include "tools/TabletState.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace pv {
namespace {

// Answers as the windows would and logs what the tablet asks of them, in order.
struct FakeWindows : TabletTarget {
    // The switches the tablet checks before it forwards a sample; each test sets them to pick its
    // case. canvasUnder is the answer to every CanvasIsWindowAt query, whatever pixel is asked.
    bool canvas = true, movingOrSizing = false, modalTool = false, playing = false, canvasUnder = true;
    // Starts as the pencil, so a switch that a test makes without setting this restores the
    // pencil, which Log prints as "kind 0".
    uint8_t penKind = kPenPencil;
    // Each call the tablet makes on the windows, as one line of text; tests compare the whole
    // list, so both the order and the number of calls matter.
    std::vector<std::string> calls;
    mutable std::vector<std::pair<int, int>> pixelsAsked; // asking leaves the windows as they are

    bool HasActiveCanvas() const override { return canvas; }
    bool CanvasMovingOrSizing() const override { return movingOrSizing; }
    bool ModalToolActive() const override { return modalTool; }
    bool CanvasPlaying() const override { return playing; }
    bool CanvasIsWindowAt(int x, int y) const override
    {
        // Recorded in the order asked, so tests can check which samples query the window under the
        // pen and with which integer coordinates.
        pixelsAsked.emplace_back(x, y);
        return canvasUnder;
    }
    uint8_t PenKind() const override { return penKind; }

    void StrokePoint(float x, float y, float pressure) override { Log("point", x, y, pressure); }
    void StrokeUp(float x, float y) override { Log("up", x, y); }
    void MoveCanvasCursor(float x, float y) override { Log("cursor", x, y); }
    // The fake's kind changes only here or by a test setting penKind directly, which logs nothing;
    // later samples then see the switched kind just as after a real switch.
    void SelectPenKind(uint8_t kind) override
    {
        penKind = kind;
        // int{kind} makes the stream print a number; a uint8_t on its own would be written as a
        // character.
        Log("kind", int{kind});
    }

    // The fold writes each value after a space with the stream's default formatting, so 0.5f shows
    // as 0.5 and 10.0f as 10, which is how the expected strings spell them.
    template <typename... Values> void Log(const char *what, Values... values)
    {
        std::ostringstream line;
        line << what;
        ((line << ' ' << values), ...);
        calls.push_back(line.str());
    }
};

using Calls = std::vector<std::string>;

// Pressure 0 while in range, which the tablet handles as a lift: a hover over a usable canvas logs
// "up" at its point before anything else.
TabletSample Hover(float x, float y, bool inverted = false) { return {x, y, 0, inverted, true}; }
TabletSample Press(float x, float y, float pressure, bool inverted = false) { return {x, y, pressure, inverted, true}; }
// Out of range: the only sample that clears proximity and gives back a switched kind.
TabletSample Leave() { return {0, 0, 0, false, false}; }

class Tablet : public ::testing::Test {
protected:
    FakeWindows windows;
    // Declared after windows so it is built from a fake that already exists; swapping the two
    // members would hand TabletState a reference to an object not yet constructed.
    TabletState tablet{windows};
};

TEST_F(Tablet, EraserEndSwitchesToEraserAndTheTipGetsItsPenBack)
{
    windows.penKind = kPenWatercolour;
    tablet.Feed(Hover(10, 20, true));
    // The hover's lift comes first, then the switch, so the eraser is selected before any pressed
    // sample arrives.
    EXPECT_EQ((Calls{"up 10 20", "kind 3"}), windows.calls) << "hovering with the eraser end switches";

    windows.calls.clear();
    tablet.Feed(Press(11, 21, 0.5f, true));
    EXPECT_EQ((Calls{"point 11 21 0.5", "cursor 11 21"}), windows.calls) << "the eraser end draws as the eraser";

    // Turning the stylus round takes it out of range and brings the tip back.
    windows.calls.clear();
    tablet.Feed(Leave());
    // The watercolour saved at the switch comes back as soon as the stylus leaves, before any tip
    // sample.
    EXPECT_EQ((Calls{"kind 1"}), windows.calls);
    tablet.Feed(Hover(12, 22));
    tablet.Feed(Leave());
    // calls was not cleared after the restore, so the earlier "kind 1" is still first; the tip
    // hover adds only its lift and the second Leave adds nothing.
    EXPECT_EQ((Calls{"kind 1", "up 12 22"}), windows.calls) << "the tip alone switches nothing";
    EXPECT_EQ(kPenWatercolour, windows.penKind);
}

TEST_F(Tablet, AKindChosenDuringTheSwitchDoesNotReplaceTheOneToRestore)
{
    tablet.Feed(Hover(0, 0, true));
    windows.penKind = kPenAirbrush; // the user picks a slot while the eraser end hovers
    // This second eraser-end hover logs its lift but no second switch: the tablet already holds a
    // switch and keeps the kind it saved before it.
    tablet.Feed(Hover(0, 0, true));
    tablet.Feed(Leave());
    // The closing "kind 0" is the pencil FakeWindows starts with, not the airbrush set in the
    // middle of the switch.
    EXPECT_EQ((Calls{"up 0 0", "kind 3", "up 0 0", "kind 0"}), windows.calls);
}

TEST(TabletGuards, EraserSwitch)
{
    // A switch needs zero pressure with the eraser end, a canvas that is present, still and not
    // replaying, and a kind that is not already the eraser; a modal tool does not stop it.
    struct Case {
        const char *name;
        uint8_t kind;
        bool playing, canvas, movingOrSizing, modalTool;
        float pressure;
        bool inverted;
        bool switches;
    } cases[] = {
        {"hovering eraser end", kPenBlur, false, true, false, false, 0, true, true},
        {"hovering eraser end, modal tool", kPenBlur, false, true, false, true, 0, true, true},
        {"tip end", kPenBlur, false, true, false, false, 0, false, false},
        {"pressed, not hovering", kPenBlur, false, true, false, false, 0.3f, true, false},
        {"already the eraser", kPenEraser, false, true, false, false, 0, true, false},
        {"replaying", kPenBlur, true, true, false, false, 0, true, false},
        {"no canvas", kPenBlur, false, false, false, false, 0, true, false},
        {"canvas moving", kPenBlur, false, true, true, false, 0, true, false},
    };
    for (const Case &c : cases) {
        FakeWindows windows;
        windows.penKind = c.kind;
        windows.playing = c.playing;
        windows.canvas = c.canvas;
        windows.movingOrSizing = c.movingOrSizing;
        windows.modalTool = c.modalTool;
        TabletState tablet(windows);
        tablet.Feed(Press(0, 0, c.pressure, c.inverted));
        // The switch is read off the fake's kind, which only becomes the eraser through
        // SelectPenKind; a case that already starts as the eraser never counts as switched.
        EXPECT_EQ(c.switches, windows.penKind == kPenEraser && c.kind != kPenEraser) << c.name;

        // Leaving gives back the kind only when it was switched.
        windows.calls.clear();
        tablet.Feed(Leave());
        // Every switching case starts from kPenBlur, so the restore logs that kind, printed as 2.
        EXPECT_EQ(c.switches ? Calls{"kind 2"} : Calls{}, windows.calls) << c.name;
    }
}

TEST_F(Tablet, ProximityFlagFollowsTheStylus)
{
    EXPECT_FALSE(tablet.InProximity());
    tablet.Feed(Hover(1, 1));
    EXPECT_TRUE(tablet.InProximity());
    tablet.Feed(Leave());
    EXPECT_FALSE(tablet.InProximity());

    // Leaving again, or leaving with no switch made, selects no pen.
    windows.calls.clear();
    tablet.Feed(Leave());
    EXPECT_EQ(Calls{}, windows.calls);

    // Returning restores nothing by itself: a hover that arrives while there is no canvas still
    // marks the stylus as near.
    windows.canvas = false;
    tablet.Feed(Hover(1, 1));
    EXPECT_TRUE(tablet.InProximity());
    // No "up" either: with no canvas the hover's lift is not forwarded.
    EXPECT_EQ(Calls{}, windows.calls);
}

TEST(TabletGuards, WhichSamplesReachTheCanvas)
{
    // Presses reach the canvas only when a canvas exists, is not moving or sizing, not replaying,
    // has no modal tool and is the window under the pen. Lifts ignore replay and the window under
    // the pen, but still stop for a missing or moving canvas and for a modal tool.
    struct Case {
        const char *name;
        bool canvas, movingOrSizing, modalTool, playing, canvasUnder;
        float pressure;
        Calls calls;
    } cases[] = {
        {"pressed", true, false, false, false, true, 0.25f, {"point 3.5 4.5 0.25", "cursor 3.5 4.5"}},
        {"pressed, no canvas", false, false, false, false, true, 0.25f, {}},
        {"pressed, canvas moving", true, true, false, false, true, 0.25f, {}},
        {"pressed, modal tool", true, false, true, false, true, 0.25f, {}},
        {"pressed, replaying", true, false, false, true, true, 0.25f, {}},
        {"pressed over another window", true, false, false, false, false, 0.25f, {}},
        {"lifted", true, false, false, false, true, 0, {"up 3.5 4.5"}},
        {"lifted, replaying", true, false, false, true, true, 0, {"up 3.5 4.5"}},
        {"lifted over another window", true, false, false, false, false, 0, {"up 3.5 4.5"}},
        {"lifted, modal tool", true, false, true, false, true, 0, {}},
        {"lifted, no canvas", false, false, false, false, true, 0, {}},
        {"lifted, canvas moving", true, true, false, false, true, 0, {}},
        {"pressure above 1", true, false, false, false, true, 1.5f, {"point 3.5 4.5 1", "cursor 3.5 4.5"}},
        {"negative pressure lifts", true, false, false, false, true, -0.5f, {"up 3.5 4.5"}},
    };
    for (const Case &c : cases) {
        FakeWindows windows;
        windows.canvas = c.canvas;
        windows.movingOrSizing = c.movingOrSizing;
        windows.modalTool = c.modalTool;
        windows.playing = c.playing;
        windows.canvasUnder = c.canvasUnder;
        TabletState tablet(windows);
        // Every case feeds one sample at (3.5, 4.5): the logs show coordinates passed on
        // unrounded, pressure clamped to 1 from above, and any pressure at or below zero taken as
        // a lift.
        tablet.Feed(Press(3.5f, 4.5f, c.pressure));
        EXPECT_EQ(c.calls, windows.calls) << c.name;
    }
}

TEST_F(Tablet, WindowUnderThePenIsTheOneHoldingTheFlooredPixel)
{
    tablet.Feed(Press(10.7f, -0.5f, 1));
    tablet.Feed(Press(-3.0f, 2.999f, 1));
    // Flooring, not truncation toward zero: -0.5 gives -1 where a plain cast would give 0, and
    // 2.999 gives 2.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{10, -1}, {-3, 2}}), windows.pixelsAsked);
}

TEST_F(Tablet, OriginShiftsSamplesWhileTheCanvasScrolls)
{
    tablet.SetOrigin(5, -3);
    tablet.Feed(Press(10, 10, 1));
    tablet.Feed(Hover(10, 10));
    tablet.SetOrigin(0, 0);
    tablet.Feed(Press(10, 10, 1));
    // With origin (5, -3) the press at (10, 10) lands at (15, 7) and the hover logs its lift there
    // too; after resetting the origin the same press lands at (10, 10).
    EXPECT_EQ((Calls{"point 15 7 1", "cursor 15 7", "up 15 7", "point 10 10 1", "cursor 10 10"}), windows.calls);
    // Only the two presses ask for the window under the pen; the hover's lift does not.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{15, 7}, {10, 10}}), windows.pixelsAsked);
}

TEST_F(Tablet, SamplesThatAreNoScreenPointAreDropped)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Each sample carries NaN, an infinity, a coordinate past the int range (3e9 is over
    // 2147483647) or a NaN pressure; none may log a call or query a pixel, and the inverted hover
    // must not switch the kind.
    const TabletSample samples[] = {
        Press(nan, 0, 1), Press(0, inf, 1), Press(-inf, 0, 1), Press(3e9f, 0, 1),
        Press(0, -3e9f, 1), Press(0, 0, nan), Hover(nan, 0, true),
    };
    for (const TabletSample &sample : samples) {
        tablet.Feed(sample);
    }
    EXPECT_EQ(Calls{}, windows.calls);
    EXPECT_TRUE(windows.pixelsAsked.empty());

    // An origin that carries a sane sample off the int range drops it as well.
    tablet.SetOrigin(3e38f, 0);
    // 3e38 plus an origin of 3e38 passes the float maximum of about 3.4e38, so the shifted x is no
    // int coordinate even though the sample on its own is finite.
    tablet.Feed(Press(3e38f, 0, 1));
    EXPECT_EQ(Calls{}, windows.calls);
}

} // namespace
} // namespace pv
