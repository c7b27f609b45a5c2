// SAntView: how paper positions land on device pixels for drawing the marching ants, in
// 16.16 fixed point. The window's view fills it in for each drawing pass:
//   unrotated: scale = zoom, cosine = 1, sine = 0, paper = the view's image origin,
//              window = the window offset;
//   rotated:   scale = zoom, cosine and sine of the view angle, paper = the rotation centre,
//              window = (client width div 2, client height div 2).
// A paper point p then lies at window = window + scale · R · (p − paper), where R turns
// (dx, dy) into (dx cos + dy sin, −dx sin + dy cos).
#pragma once

#include <cmath>
#include <cstdint>

namespace pv {

struct SAntView {
    int32_t scale = 0x10000;
    int32_t cosine = 0x10000, sine = 0;
    int32_t paperX = 0, paperY = 0; // 16.16
    int32_t windowX = 0, windowY = 0;
};

inline int32_t ToFixed16(double v) { return int32_t(std::lround(v * 65536.0)); }

inline SAntView MakeAntView(double zoom, double cosine, double sine, double paperX, double paperY,
                            int32_t windowX, int32_t windowY)
{
    return {ToFixed16(zoom), ToFixed16(cosine), ToFixed16(sine), ToFixed16(paperX), ToFixed16(paperY), windowX, windowY};
}

} // namespace pv
