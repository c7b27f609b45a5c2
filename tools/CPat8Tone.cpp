// CPat8Tone: creation from attributes and the lookup through the maker.
#include "tools/CPat8Tone.h"

namespace pv {

bool CPat8Tone::Create(const SToneAttr &attr, CToneMaker *shared)
{
    if (!ValidToneAttr(attr) || !tile_.Resize(kPreviewSize, kPreviewSize))
        return false;
    // An own maker is made only when there is no shared maker and none exists yet; later calls
    // reuse it.
    if (!shared && !own_)
        own_ = std::make_unique<CToneMaker>();
    CToneMaker *maker = shared ? shared : own_.get();
    // On failure, maker_ and attr_ keep their previous values, so the tone keeps answering as
    // before.
    if (!maker->Set(attr))
        return false;
    // A shared maker replaces the own one, which is freed.
    if (shared)
        own_.reset();
    maker_ = maker;
    attr_ = attr;
    for (int32_t y = 0; y < kPreviewSize; ++y)
        for (int32_t x = 0; x < kPreviewSize; ++x)
            tile_.At(x, y) = maker->Value(x, y);
    kind = kGenerated;
    width = height = kPreviewSize;
    name = attr.name;
    valid = true;
    return true;
}

uint8_t CPat8Tone::Value(int32_t x, int32_t y) const
{
    if (!maker_)
        return 255;
    // Here the offset is subtracted before the maker is asked.
    const uint8_t v = maker_->Value(x - offsetX, y - offsetY);
    return invert ? uint8_t(255 - v) : v;
}

} // namespace pv
