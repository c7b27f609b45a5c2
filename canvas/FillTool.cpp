// The fill group: a click fills or clears the active layer, fills the region around it with
// the bucket, or selects it with the magic wand, each as one recorded step.
#include "canvas/ToolHandlers.h"

#include <algorithm>

namespace pv {

namespace {

SeedFillOptions OptionsOf(int32_t range, int32_t target, bool antiAlias)
{
    SeedFillOptions options;
    options.range = std::clamp(range, SeedFillOptions::kMinRange, SeedFillOptions::kMaxRange);
    options.displayedImage = target == 1;
    options.antiAlias = antiAlias;
    return options;
}

} // namespace

void FillTool::Press(const PointerEvent &event)
{
    TPaper &paper = work_.paper;
    const CAppProfile &s = work_.settings;
    switch (work_.modes.SubModeOf(tool_group::kFill)) {
    case sub_mode::kFillLayer:
        paper.FillLayer(work_.image, work_.pen, work_.pen.color(), true);
        break;
    case sub_mode::kClearLayer:
        paper.ClearLayer(work_.image, paper.ActiveLayerIndex(), true);
        break;
    case sub_mode::kFloodFill:
        paper.BucketFill(work_.image, work_.pen, work_.PaperPixel(event), OptionsOf(s.fillLimit, s.fillTarget, s.fillAntiAlias),
                         true);
        break;
    case sub_mode::kMagicWand: {
        const MaskMode mode = work_.CombineMode(event.modifiers);
        work_.MakeSelection([&] {
            return paper.SelectByWand(work_.PaperPixel(event), OptionsOf(s.wandLimit, s.wandTarget, s.wandAntiAlias), mode, true);
        });
        break;
    }
    default:
        return;
    }
    work_.flags |= input_flag::kMoved;
}

} // namespace pv
