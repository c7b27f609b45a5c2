// EntryPreviews: the pictures the gradation and tone windows show of their entries — a ramp over
// a checkerboard, so that its opacity shows, and a tone's values with the covered pixels dark.
#pragma once

#include "tools/CColorSlotGroup.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <functional>

namespace pv {

// The ramp from position `from` to `to` (16.16) across the image; grey for a ramp that is not valid.
QImage RampImage(const CColorSlotGroup &ramp, QSize size, int32_t from = 0, int32_t to = CColorSlotGroup::kOne);
// A tone's values from the paper's top-left corner; 255 is fully covered and shows black.
QImage ToneImage(QSize size, const std::function<uint8_t(int32_t x, int32_t y)> &covered);

} // namespace pv
