// A canvas without a window: a paper of 200 x 150 shown at 1:1 in a window of the same size
// (so window and paper points are the same until the view moves), the tool modes, the
// settings, and a window that notes what the controller asked of it.
#pragma once

#include "../document/ReplayFixture.h"

#include "canvas/CanvasController.h"
#include "tools/CGradObj.h"
#include "tools/PenKinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace pv::test {

class FakeWindow : public CanvasPort {
public:
    int32_t ClientWidth() const override { return 200; }
    int32_t ClientHeight() const override { return 150; }
    bool Playing() const override { return playing; }
    void Beep() override { ++beeps; }
    void ZoomAtCentre(bool in) override { zooms += in ? 1 : -1; }
    void ZoomAt(float, float, bool in) override { zooms += in ? 1 : -1; }
    void Pan(float dx, float dy) override { panX += dx, panY += dy; }
    void Rotate(float to) override { degrees.push_back(to); }
    void SuspendSmooth(bool suspended) override { smoothSuspended = suspended; }
    void MoveCursorBy(float dx, float dy) override { cursorX += dx, cursorY += dy; }
    void PenChanged() override { ++penChanges; }
    void PickColour(uint32_t colour, bool second) override { picked.push_back({colour, second}); }
    void ShowOptions(const OptionTexts &texts) override { options = texts; }
    void ShowPointer(SPoint paper) override { pointer = paper; }
    void OverlayChanged() override { ++overlayChanges; }
    const CGradObj *CurrentGradation() const override { return &gradation; }
    void PlaceText(const TextPlacement &place) override { placedText.push_back(place); }

    struct Pick {
        uint32_t colour;
        bool second;
        bool operator==(const Pick &) const = default;
    };
    bool playing = false, smoothSuspended = false;
    int beeps = 0, zooms = 0, penChanges = 0, overlayChanges = 0;
    float panX = 0, panY = 0, cursorX = 0, cursorY = 0;
    std::vector<float> degrees;
    std::vector<Pick> picked;
    OptionTexts options;
    SPoint pointer;
    std::vector<TextPlacement> placedText;
    CGradObj gradation = CGradObj::TwoColour(0x0000FF, "red to blue", 0xFF0000); // ramp order 0x00BBGGRR
};

// A headless host that can be made to fail while the paper shows a change.
class FailingHost : public HeadlessPaperHost {
public:
    using HeadlessPaperHost::HeadlessPaperHost;
    void InvalidateRect(const SEdgeRect &) override
    {
        if (onInvalidate)
            onInvalidate();
    }
    std::function<void()> onInvalidate;
};

struct Canvas {
    Canvas() : paper(TPaper::CreatePaper(host, 8, pen))
    {
        EXPECT_TRUE(paper && paper->InitPaper("canvas", image, 72, 200, 150, 200, 150));
        pen.ApplyDefaults(kPenPencil);
        controller = std::make_unique<CanvasController>(*paper, image, pen, window, settings, &modes);
    }
    int32_t Steps() const { return paper->Events().StepCount(); }
    void Use(uint8_t group, int32_t subMode) { ASSERT_TRUE(modes.SetTool(group, subMode)); }
    // A left click, and a left drag through the points, all with the same keys held.
    void Click(float x, float y, uint8_t keys = 0)
    {
        controller->MouseDown(MouseButton::Left, {x, y, 1, keys});
        controller->MouseUp(MouseButton::Left, {x, y, 1, keys});
    }
    void Drag(std::initializer_list<PointerEvent> points, uint8_t keys = 0)
    {
        const PointerEvent *p = points.begin();
        controller->MouseDown(MouseButton::Left, {p->x, p->y, 1, keys});
        for (++p; p != points.end(); ++p)
            controller->MouseMove({p->x, p->y, 1, keys});
        controller->MouseUp(MouseButton::Left, {(p - 1)->x, (p - 1)->y, 1, keys});
    }
    // The layer's pixel at a paper point; 0 outside its image.
    uint32_t LayerPixel(int32_t x, int32_t y, int32_t layer = 0) const
    {
        const CLayerData &l = *paper->LayerAt(layer);
        x += l.offsetX, y += l.offsetY;
        const CBlockVMTC &image = *l.Image();
        return x < 0 || y < 0 || x >= image.Width() || y >= image.Height() ? 0 : image.Pixel(x, y);
    }
    uint8_t Selected(int32_t x, int32_t y) const { return paper->CurrentMask() ? paper->CurrentMask()->ValueAt(x, y) : 0; }

    RecordedMessages messages;
    FailingHost host{messages};
    TStroke pen;
    TFlowImage image;
    std::unique_ptr<TPaper> paper;
    FakeWindow window;
    CAppProfile settings;
    CModeMngr modes;
    std::unique_ptr<CanvasController> controller;
};

// The canvas's recording, saved as an event file and replayed onto an empty paper, gives the
// same picture: layers, their places, the masks, whether the selection limits painting, and
// the composite.
inline void ExpectReplaysTheSame(Canvas &canvas)
{
    Replay replay(ThroughEventFile(*canvas.paper), uint32_t(canvas.Steps()));
    ASSERT_EQ(PlaybackStart::Started, replay.start);
    ASSERT_EQ(PlaybackStep::Finished, PlayToEnd(replay.player, replay.now)) << replay.player.Error();
    TPaper &live = *canvas.paper, &played = *replay.picture.paper;
    ExpectSamePicture(live, played);
    for (int32_t i = 0; i < std::min(live.LayerCount(), played.LayerCount()); ++i) {
        EXPECT_EQ(live.LayerAt(i)->offsetX, played.LayerAt(i)->offsetX) << "layer " << i;
        EXPECT_EQ(live.LayerAt(i)->offsetY, played.LayerAt(i)->offsetY) << "layer " << i;
    }
    EXPECT_EQ(Masks(live), Masks(played));
    EXPECT_EQ(live.selectionEnabled, played.selectionEnabled);
}

} // namespace pv::test
