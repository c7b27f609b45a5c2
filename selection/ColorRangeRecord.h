// The colour-range selection's picked colours: each colour in pixel form with its range and
// whether it adds to the selection or takes from it, and which image the selection reads. The
// byte form these travel in belongs to the event stream.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pv {

enum class ColorRangeTarget : uint32_t { ActiveLayer = 0, DisplayedImage = 1 };

struct SColorRangeEntry {
    static constexpr size_t kMaxEntries = 256; // colours a selection holds at most

    uint32_t colour = 0; // pixel form 0xAARRGGBB; only red, green and blue are compared
    bool add = true;     // false: the colour's coverage is taken away
    uint8_t range = 0;

    bool operator==(const SColorRangeEntry &) const = default;
};

} // namespace pv
