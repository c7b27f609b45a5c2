// What the recorder reads of the paper: its gradation (points, form and ramp) and the current
// pattern of the tone list in use.
#include "document/TPaper.h"

#include "events/ToneDefinition.h"

#include <algorithm>
#include <cstring>

namespace pv {

events::GradationPointsRecord TPaper::RecorderView::GradationPoints() const
{
    const CGradation &g = paper_.gradation;
    // The start point comes first and the end point second, both taken from the 16-suffixed fields
    // as they are.
    return {{g.startX16, g.startY16}, {g.endX16, g.endY16}};
}

events::GradationFormRecord TPaper::RecorderView::GradationForm() const
{
    const CGradation &g = paper_.gradation;
    events::GradationFormRecord form;
    form.shape = g.shape;
    form.mirror = g.mirror;
    form.wrap = g.wrap;
    // The repeat is clamped to fit the 16-bit field, so 70000 becomes 65535.
    form.repeat = uint16_t(std::min(g.repeat, 65535));
    return form;
}

events::GradationRamp TPaper::RecorderView::CurrentGradationRamp() const { return {GradationForm(), paper_.gradation.stops}; }

std::optional<events::TonePatternSource> TPaper::RecorderView::CurrentTonePattern() const
{
    // Without a tone list, or with no entry at its current index, there is no pattern.
    const CPat8 *pattern = paper_.toneList ? paper_.toneList->Entry(paper_.toneList->Current()) : nullptr;
    if (!pattern)
        return std::nullopt;
    events::TonePatternSource source{events::DefinitionOf(*pattern), pattern->serial, {}};
    if (pattern->kind == CPatObj::kPlain) {
        // The packed copy is rebuilt only when the pattern's definition differs from the one last
        // packed. The tile's rows are copied one by one into a buffer of width × height bytes.
        if (packedDefinition_ != pattern->definition) {
            const TChannel &tile = pattern->Tile();
            const size_t width = size_t(tile.Width());
            packedPixels_.resize(width * size_t(tile.Height()));
            for (int32_t y = 0; y < tile.Height(); ++y)
                std::memcpy(packedPixels_.data() + size_t(y) * width, tile.Row(y), width);
            packedDefinition_ = pattern->definition;
        }
        // Only plain patterns carry pixels; for any other kind, pixels stays empty.
        source.pixels = packedPixels_;
    }
    return source;
}

} // namespace pv
