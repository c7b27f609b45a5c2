// CToneMaker: builds the halftone tile of a generated tone from its attributes and answers
// the tone value at any paper pixel by folding the pixel back onto the tile.
#pragma once

#include "raster/TChannel.h"
#include "tools/SToneAttr.h"

#include <array>
#include <cstdint>
#include <vector>

namespace pv {

class CToneMaker {
public:
    // Rebuilds what the change needs: the lattice and spot buffer when pitch, angle or shape
    // change, only the tile when just density or softness do. False, and the maker keeps its
    // previous tone, when the attributes are invalid.
    bool Set(const SToneAttr &attr);

    bool IsValid() const { return tile_.IsValid(); }
    // 0..255; 255 (fully covered) at the dot centres first as density grows.
    uint8_t Value(int32_t x, int32_t y) const;
    // The tile pixel a paper pixel folds onto; always inside the tile.
    void TileCoordinates(int32_t x, int32_t y, int32_t &tileX, int32_t &tileY) const;

    const TChannel &Tile() const { return tile_; }
    // The normalised spot value (0..1) of a tile pixel.
    float SpotAt(int32_t x, int32_t y) const { return spots_[size_t(y) * tile_.Width() + x]; }
    int32_t CellMultiplier() const { return n_; }
    int32_t LatticeA() const { return a_; }
    int32_t LatticeB() const { return b_; }

private:
    struct DensityEntry {
        float value = 0;
        int32_t equalBelow = 0, equalAbove = 0; // neighbouring percents with the same value
    };

    void BuildLattice(double pitch, double angleDegrees);
    void BuildSpots(int32_t shape);
    void BuildDensityTable();
    void BuildTile(int32_t density, int32_t softness);

    SToneAttr attr_;
    int32_t n_ = 1, a_ = 0, b_ = 0, rowOffset_ = 0;
    double length_ = 0, sine_ = 0, cosine_ = 1;
    TChannel tile_;
    std::vector<float> spots_;
    std::array<DensityEntry, 101> densities_{};
};

} // namespace pv
