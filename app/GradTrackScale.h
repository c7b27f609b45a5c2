// GradTrackScale: where the gradation editor's track shows each ramp position. The track is a
// band of pixels showing the ramp magnified 1, 2, 4 or 8 times and scrolled along it; positions
// are 16.16 ramp values (0..0x10000). Also the percent texts the editor shows for a position
// and for the part of the ramp in view.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pv {

struct GradTrackScale {
    static constexpr std::array<int, 4> kZooms{1, 2, 4, 8};
    static constexpr int32_t kOne = 0x10000;

    int32_t left = 0;   // where position 0 lies before any scrolling
    int32_t width = 1;  // the pixels the whole ramp spans at zoom 1
    int zoom = 1;
    int32_t scroll = 0; // magnified pixels scrolled past, 0..ScrollMaximum()

    int32_t ScrollMaximum() const { return width * (zoom - 1); }
    // The ramp position under a pixel column, held to 0..0x10000.
    int32_t PositionAt(int32_t x) const;
    // The pixel column showing a position (outside the band when scrolled out of view).
    int32_t XOf(int32_t position) const;
    // The first and the last position in view.
    int32_t FirstVisible() const { return PositionAt(left); }
    int32_t LastVisible() const { return PositionAt(left + width); }
};

// "37.5": the position in percent, one decimal, rounded.
std::string PositionPercent(int32_t position);

} // namespace pv
