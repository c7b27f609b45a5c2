// SToneAttr: the parameters of a generated screen tone, their validity, the text the tone
// window shows for them, and the lines-per-inch range the tone dialog offers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pv {

struct SToneAttr {
    int32_t shape = 0;       // dot shape 0..9
    float resolution = 300;  // dots per inch
    float lines = 55;        // lines per inch
    float density = 10;      // percent
    float angle = 0;         // degrees
    int32_t softness = 10;   // density steps
    uint8_t flags = 1;       // 1 once initialised
    std::string name;

    // Pixels per screen line.
    float Pitch() const { return resolution / lines; }
};

constexpr int kToneShapeCount = 10;
constexpr float kMinTonePitch = 3;
constexpr float kMaxTonePitch = 128;

// The shape's display name, "???" for an index outside 0..9.
const char *ToneShapeName(int32_t shape);
// "Round 55L 10% 0D 10, 300dpi" for the default attributes.
std::string ToneDisplayText(const SToneAttr &attr);

bool ValidTonePitch(float pitch);
// Attributes from files and recordings are untrusted: shape 0..9, angle 0..90, density
// 0..100 and a pitch within 3..128; softness is a step count and must not be negative.
bool ValidToneAttr(const SToneAttr &attr);
// The attributes with the resolution multiplied by scale/100; nothing when the scaled pitch
// would leave its range.
std::optional<SToneAttr> ScaledToneAttr(const SToneAttr &attr, int32_t scalePercent);

// Whole lines-per-inch values whose pitch stays within 3..128 at a resolution; the lowest
// is at least 1 so that the pitch is defined.
int32_t MinLinesPerInch(int32_t resolution);
int32_t MaxLinesPerInch(int32_t resolution);

} // namespace pv
