// CPatObj: what every screen pattern has in common, and the value the pixel pipeline reads
// from it at a pixel.
#pragma once

#include <cstdint>
#include <string>

namespace pv {

class CPatObj {
public:
    enum Kind : int32_t { kPlain = 0, kGenerated = 1 };

    virtual ~CPatObj() = default;
    // 0..255 at a paper pixel, the pattern's offset applied; the pattern repeats without end.
    virtual uint8_t Value(int32_t x, int32_t y) const = 0;

    bool valid = false;
    uint32_t serial = 0; // given by the list that owns the pattern, renewed on change
    // Given by the list whenever what the pattern draws is made or replaced (the attribute
    // edit may keep the serial); recordings name their pattern definitions by it.
    uint32_t definition = 0;
    Kind kind = kPlain;
    int32_t offsetX = 0, offsetY = 0;
    int32_t width = 0, height = 0;
    int32_t scale = 100; // percent
    std::string name;
};

} // namespace pv
