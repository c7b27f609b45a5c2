// The anchors, the resolution and the resampling option of the paper's dialogs.
#include "app/PaperForms.h"

#include "document/TPaper.h"

namespace pv {

int AnchorAt(int row, int column) { return column * 3 + row; }

int32_t OfferedResolution(int32_t resolution)
{
    return resolution > 0 ? resolution : TPaper::kMinResolution;
}

BoxValue ReadResolutionBox(std::string_view text)
{
    return ReadNumberBox(text, {"解像度", TPaper::kMinResolution, TPaper::kMaxResolution});
}

} // namespace pv
