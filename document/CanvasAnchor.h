// Where the old picture lies in the new canvas when the canvas size changes, from the anchor
// chosen on the 3 x 3 grid of the canvas-size dialog.
#pragma once

#include "raster/ImageRect.h"

#include <cstdint>

namespace pv {

// The old picture's top-left corner in the new canvas. Anchors go down each column of the
// grid: 0-2 the left column (top, middle, bottom), 3-5 the centre, 6-8 the right; a middle
// place takes half the size change, truncated toward zero. Any other anchor gives (0, 0).
SPoint AnchorOffset(int anchor, int32_t oldWidth, int32_t oldHeight, int32_t newWidth, int32_t newHeight);

} // namespace pv
