// Input samples through the canvas controller to the view: a real 30-second stroke
// (painting30sec.dat) scaled onto a 4096 x 4096 paper, drawn with the pencil and the airbrush
// at radius 32 through the controller's stroke input, each sample followed by the rendering of
// what it changed into the window (smooth view at 50 %, so the view image is resampled). The
// rate is in samples a second; 1000 / rate is the time from a sample to its pixels in ms.
// Then the bottom layer of a 4096 x 4096 paper of 8 semi-transparent layers dragged across the
// window with the move tool, at 100 % and with the whole paper in view (25 %): each drag step
// composes the layers over the cache of those below and renders the window; the rate is in
// steps a second, and the slowest step of the run is given as a rate too (1000 / it is its
// time in ms; a step must stay under 16 ms). No peer: the figures stand against the program's
// own targets.
#include "common/BenchRate.h"
#include "common/PixelHash.h"
#include "common/RecordedStroke.h"

#include "canvas/CanvasController.h"
#include "document/PaperHost.h"
#include "tools/PenKinds.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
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
    void PickColour(uint32_t, bool) override {}
    void ShowOptions(const OptionTexts &) override {}
    void ShowPointer(SPoint) override {}
    void OverlayChanged() override {}
    const CGradObj *CurrentGradation() const override { return nullptr; }
    void PlaceText(const TextPlacement &) override {}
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
    const CAppProfile settings;
    CanvasController controller(*paper, image, pen, window, settings);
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

constexpr int kLayers = 8;

using bench::Hash;

struct LayeredPaper {
    LayeredPaper() : paper(TPaper::CreatePaper(host, 8, pen))
    {
        paper->InitPaper("drag", image, 72, kSide, kSide, kSide, kSide);
        for (int layer = 0; layer < kLayers; ++layer) {
            if (layer > 0)
                paper->AddLayer(image, layer, kSide, kSide, 3, 255, true, false);
            CBlockVMTC &pixels = *paper->LayerAt(layer)->Image();
            for (int32_t tile = 0; tile < pixels.TileCount(); ++tile) {
                if (!pixels.AllocTile(tile))
                    continue;
                const SExtent r = pixels.TileRect(tile);
                for (int32_t y = r.y; y < r.y + r.height; ++y)
                    for (int32_t x = r.x; x < r.x + r.width; ++x) {
                        const uint32_t h = Hash(uint32_t(y * kSide + x) ^ uint32_t(layer << 28));
                        pixels.PixelAddress(x, y)[0] = (0x40 + (h & 0x7F)) << 24 | (h >> 8 & 0xFFFFFF);
                    }
            }
        }
        paper->SelectLayer(image, 0);
        paper->RecomposeAll();
    }
    WindowHost host;
    TStroke pen;
    TFlowImage image;
    std::unique_ptr<TPaper> paper;
};

void DragLayer(benchmark::State &state, int zoomStep, bool slowest)
{
    static LayeredPaper picture; // made once: both cases drag the same paper
    TPaper &paper = *picture.paper;
    paper.view.SetZoomStep(zoomStep);
    Window window;
    const CAppProfile settings;
    CModeMngr modes;
    modes.SetTool(tool_group::kMove, sub_mode::kMoveLayer);
    CanvasController controller(paper, picture.image, picture.pen, window, settings, &modes);
    const auto show = [&] {
        if (picture.host.dirty.right > picture.host.dirty.left)
            paper.PaintRect(picture.host.dirty, kClientW, kClientH);
        picture.host.dirty = {};
    };
    constexpr int kSteps = 60;
    double worstMs = 0;
    for (auto _ : state) {
        controller.MouseDown(MouseButton::Left, {700, 500});
        for (int i = 1; i <= kSteps; ++i) {
            const auto start = std::chrono::steady_clock::now();
            controller.MouseMove({700.0f + float(i) * 5, 500.0f + float(i) * 3});
            show();
            worstMs = std::max(worstMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        // Back where it started: the release moves nothing and records nothing.
        controller.MouseMove({700, 500});
        controller.MouseUp(MouseButton::Left, {700, 500});
        show();
    }
    if (slowest)
        bench::SetFixedRate(state, 1000.0 / worstMs, "steps/s");
    else
        bench::SetRate(state, kSteps, "steps/s");
}

const bool registered = [] {
    benchmark::RegisterBenchmark("pencil-r32-4096-smooth50/ours", Draw, kPenPencil)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("airbrush-r32-4096-smooth50/ours", Draw, kPenAirbrush)->Unit(benchmark::kMillisecond);
    for (const auto &[name, step] : {std::pair{"layer-drag-4096x8-100", 0}, std::pair{"layer-drag-4096x8-25", -5}}) {
        benchmark::RegisterBenchmark((std::string(name) + "/ours").c_str(), DragLayer, step, false)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string(name) + "-slowest/ours").c_str(), DragLayer, step, true)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

} // namespace
