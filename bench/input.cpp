// Input samples through the canvas controller to the view: a real 30-second stroke
// (painting30sec.dat) scaled onto a 4096 x 4096 paper, drawn with the pencil and the airbrush
// at radius 32 through the controller's stroke input, each sample followed by the rendering of
// what it changed into the window (smooth view at 50 %, so the view image is resampled). The
// rate is in samples a second; 1000 / rate is the time from a sample to its pixels in ms.
// No peer: the figure stands against the program's own target.
#include "common/BenchRate.h"
#include "common/RecordedStroke.h"

#include "canvas/CanvasController.h"
#include "document/PaperHost.h"
#include "tools/PenKinds.h"

#include <memory>
#include <vector>

namespace {

using namespace pv;

constexpr int32_t kSide = 4096;
constexpr int32_t kClientW = 1400, kClientH = 1000;

// A host that keeps the paper rectangle to repaint, as a window would until it paints.
class WindowHost : public HeadlessPaperHost {
public:
    void InvalidateRect(const SEdgeRect &rect) override
    {
        dirty = dirty.right > dirty.left ? SEdgeRect{std::min(dirty.left, rect.left), std::min(dirty.top, rect.top),
                                                     std::max(dirty.right, rect.right), std::max(dirty.bottom, rect.bottom)}
                                         : rect;
    }
    SEdgeRect dirty{};
};

class Window : public CanvasPort {
public:
    int32_t ClientWidth() const override { return kClientW; }
    int32_t ClientHeight() const override { return kClientH; }
    bool Playing() const override { return false; }
    void Beep() override {}
    void ZoomAtCentre(bool) override {}
    void ZoomAt(float, float, bool) override {}
    void Pan(float, float) override {}
    void Rotate(float) override {}
    void SuspendSmooth(bool) override {}
    void MoveCursorBy(float, float) override {}
    void PenChanged() override {}
};

void Draw(benchmark::State &state, int kind)
{
    WindowHost host;
    TStroke pen;
    pen.ApplyDefaults(kind);
    pen.SetMaxRadius(32);
    TFlowImage image;
    std::unique_ptr<TPaper> paper = TPaper::CreatePaper(host, 8, pen);
    paper->InitPaper("input", image, 72, kSide, kSide, kSide, kSide);
    paper->view.smooth = true;
    paper->view.SetZoomStep(-1);
    Window window;
    CanvasController controller(*paper, image, pen, window);
    // The stroke's samples, from the recorded 1000 x 1000 area onto the paper, in window pixels.
    std::vector<PointerEvent> events;
    for (const bench::StrokeSample &s : bench::RecordedStroke()) {
        float x = s.x * kSide / 1000, y = s.y * kSide / 1000;
        paper->view.PaperToWindow(kClientW, kClientH, x, y);
        events.push_back({x, y, s.pressure, 0});
    }
    const auto show = [&] {
        if (host.dirty.right > host.dirty.left)
            paper->PaintRect(host.dirty, kClientW, kClientH);
        host.dirty = {};
    };
    for (auto _ : state) {
        controller.MouseDown(MouseButton::Left, events.front());
        show();
        for (size_t i = 1; i + 1 < events.size(); ++i) {
            controller.MouseMove(events[i]);
            show();
        }
        controller.MouseUp(MouseButton::Left, events.back());
        show();
        int32_t layer = 0;
        SEdgeRect rect;
        paper->Undo(image, layer, rect); // the next round paints on the same empty paper
    }
    bench::SetRate(state, double(events.size()), "samples/s");
}

const bool registered = [] {
    benchmark::RegisterBenchmark("pencil-r32-4096-smooth50/ours", Draw, kPenPencil)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("airbrush-r32-4096-smooth50/ours", Draw, kPenAirbrush)->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
