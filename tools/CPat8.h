// CPat8: a plain screen pattern, an 8-bit tile repeated over the paper, optionally inverted.
#pragma once

#include "raster/TChannel.h"
#include "tools/CPatObj.h"

namespace pv {

class CPat8 : public CPatObj {
public:
    // The tile becomes a copy of the channel; false for an empty channel or no memory.
    bool CopyFrom(const TChannel &source);
    // A tile of size × size holding anti-aliased discs of the radius, spacing apart, drawn
    // on the scratch channel (which must be at least that large) and copied from its top-left.
    bool MakeDotGrid(TChannel &scratch, int32_t size, double radius, double spacing);

    uint8_t Value(int32_t x, int32_t y) const override;
    const TChannel &Tile() const { return tile_; }

    bool invert = false;

protected:
    TChannel tile_;
};

} // namespace pv
