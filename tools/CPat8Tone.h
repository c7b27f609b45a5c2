// CPat8Tone: a generated screen tone, its attributes, a small preview tile, and the maker
// that answers its values (shared with its list, or its own).
#pragma once

#include "tools/CPat8.h"
#include "tools/CToneMaker.h"
#include "tools/SToneAttr.h"

#include <memory>

namespace pv {

class CPat8Tone : public CPat8 {
public:
    static constexpr int32_t kPreviewSize = 64;

    // Sets the maker (the shared one, or an own one when shared is null) from the
    // attributes and renders the preview; false for invalid attributes, leaving the
    // tone as it was.
    bool Create(const SToneAttr &attr, CToneMaker *shared);

    uint8_t Value(int32_t x, int32_t y) const override;
    const SToneAttr &Attr() const { return attr_; }
    // The preview is the tile of a generated tone.
    const TChannel &Preview() const { return tile_; }

private:
    SToneAttr attr_;
    std::unique_ptr<CToneMaker> own_;
    CToneMaker *maker_ = nullptr;
};

} // namespace pv
