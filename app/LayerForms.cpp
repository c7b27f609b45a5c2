// The fills and the angle of the layer dialogs.
#include "app/LayerForms.h"

#include "raster/SLayerParam.h"

#include <array>

namespace pv {
namespace {

// The rows in the order of NewLayerFill's values, each with its language-table id and built-in
// text; NewLayerFills hands them out as a span, so nothing is copied.
constexpr std::array<NewLayerFillRow, 4> kFills{{
    {NewLayerFill::Transparent, "newLayerFillClear", "透明"},
    {NewLayerFill::Black, "newLayerFillBlack", "黒"},
    {NewLayerFill::White, "newLayerFillWhite", "白"},
    {NewLayerFill::Neutral, "newLayerFillNeutral", "ニュートラル"},
}};

// Colours keep alpha in the top byte and red, green and blue in the low 24 bits, so this is alpha
// at full with no colour.
constexpr uint32_t kOpaque = 0xFF000000;
constexpr int32_t kMaxDegrees = 180;

} // namespace

std::span<const NewLayerFillRow> NewLayerFills() { return kFills; }

std::vector<NewLayerFill> FillsOffered(int mode)
{
    std::vector<NewLayerFill> offered{NewLayerFill::Transparent, NewLayerFill::Black, NewLayerFill::White};
    // Only a mode whose flags mark a neutral colour gets the fourth fill; every other mode gets
    // the first three.
    if (LayerParam(mode).flags & kModeHasNeutralColour)
        offered.push_back(NewLayerFill::Neutral);
    return offered;
}

uint32_t FillColour(NewLayerFill fill, int mode)
{
    // The mode's colour without its alpha: a fillColour of 0x80808080 gives 0x808080, so neutral
    // returns 0xFF808080 and transparent 0x00808080.
    const uint32_t modeColour = LayerParam(mode).fillColour & 0xFFFFFF;
    switch (fill) {
    case NewLayerFill::Black: return kOpaque;
    case NewLayerFill::White: return kOpaque | 0xFFFFFF;
    case NewLayerFill::Neutral: return kOpaque | modeColour;
    case NewLayerFill::Transparent: break;
    }
    // Transparent ends here with alpha 0, so the layer starts see-through but holds the mode's
    // colour.
    return modeColour;
}

BoxValue ReadAngleBox(std::string_view text)
{
    // Hundredths are what the operation turns by.
    return ReadNumberBox(text, {"角度", -kMaxDegrees, kMaxDegrees}, 2);
}

} // namespace pv
