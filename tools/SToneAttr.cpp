// SToneAttr: shape names, display text, validity and scaling of tone attributes.
#include "tools/SToneAttr.h"

#include <algorithm>
#include <cstdio>

namespace pv {

namespace {
constexpr const char *kShapeNames[kToneShapeCount] = {
    "Round", "Dot", "Dot(Cos)", "Line", "Line(X)", "Line(Y)", "Square", "Cross", "Diamond", "Rhomboid",
};
} // namespace

const char *ToneShapeName(int32_t shape)
{
    return shape >= 0 && shape < kToneShapeCount ? kShapeNames[shape] : "???";
}

std::string ToneDisplayText(const SToneAttr &attr)
{
    char text[160];
    // The float fields are truncated toward zero by the casts, so lines of 55.9 shows as "55L";
    // snprintf cuts the text short rather than overrunning the buffer.
    std::snprintf(text, sizeof text, "%s %dL %d%% %dD %d, %ddpi", ToneShapeName(attr.shape),
                  static_cast<int>(attr.lines), static_cast<int>(attr.density),
                  static_cast<int>(attr.angle), static_cast<int>(attr.softness),
                  static_cast<int>(attr.resolution));
    return text;
}

bool ValidTonePitch(float pitch)
{
    // Written so that NaN fails.
    return pitch >= kMinTonePitch && pitch <= kMaxTonePitch;
}

bool ValidToneAttr(const SToneAttr &attr)
{
    return attr.shape >= 0 && attr.shape < kToneShapeCount && attr.angle >= 0 && attr.angle <= 90 &&
           attr.density >= 0 && attr.density <= 100 && attr.softness >= 0 && attr.resolution > 0 &&
           attr.lines > 0 && ValidTonePitch(attr.Pitch());
}

std::optional<SToneAttr> ScaledToneAttr(const SToneAttr &attr, int32_t scalePercent)
{
    SToneAttr scaled = attr;
    // The pitch scales with the resolution: 300 dpi at 150 becomes 450, and with 55 lines the
    // pitch goes from about 5.5 to about 8.2, so the result stays valid.
    scaled.resolution = attr.resolution * static_cast<float>(scalePercent) / 100;
    if (!ValidToneAttr(scaled))
        return std::nullopt;
    return scaled;
}

int32_t MinLinesPerInch(int32_t resolution)
{
    // The ceiling of resolution / 128 keeps the pitch at most 128: at 300 dpi, (300 + 127) / 128 =
    // 3 gives a pitch of 100, where 2 would give 150.
    return std::max(1, (resolution + 127) / 128);
}

int32_t MaxLinesPerInch(int32_t resolution)
{
    // Truncation keeps the pitch at least 3: 300 dpi gives 100 lines, a pitch of exactly 3.
    return resolution / 3;
}

} // namespace pv
