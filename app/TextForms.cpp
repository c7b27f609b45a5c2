// The text window's spacing boxes, kept settings and font record.
#include "app/TextForms.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace pv {

namespace {

constexpr int32_t kWeightNormal = 400, kWeightBold = 700;
constexpr uint8_t kDefaultCharset = 1, kAntialiasedQuality = 4;

// A recording keeps spacings as 16-bit values, so 40000 becomes 32767 and -40000 becomes -32768.
int32_t HeldToRecord(int32_t spacing)
{
    return std::clamp<int32_t>(spacing, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
}

} // namespace

std::optional<int32_t> SpacingOf(std::string_view text)
{
    // An empty box, or a lone minus sign while a negative number is being typed, reads as 0 rather
    // than being refused.
    if (text.empty() || text == "-")
        return 0;
    int32_t value = 0;
    // from_chars must use up the whole text, so "12a" stops at the letter and is refused; a
    // leading "+" is refused too, and so is a value outside the int16 range.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < std::numeric_limits<int16_t>::min() ||
        value > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return value;
}

TextSettings TextSettingsOf(const CAppProfile &profile, const TextFont &windowFont)
{
    TextSettings settings;
    // With no face kept, the window's font is taken whole, but its italic and bold are still
    // replaced by the kept ones below.
    if (profile.face.empty()) {
        settings.font = windowFont;
    } else {
        settings.font.face = profile.face;
        // A kept point of 0 or less falls back to the window's point.
        settings.font.point = profile.point > 0 ? profile.point : windowFont.point;
        settings.font.charset = profile.charset;
    }
    settings.font.italic = profile.italic;
    settings.font.bold = profile.bold;
    settings.charSpacing = HeldToRecord(profile.spacing);
    settings.lineSpacing = HeldToRecord(profile.leading);
    settings.useFont = profile.useFont;
    settings.usePreview = profile.usePreview;
    return settings;
}

// Stores the fields TextSettingsOf reads back, in the same form, so that a later session starts
// where this one stopped.
void KeepTextSettings(CAppProfile &profile, const TextSettings &settings)
{
    profile.face = settings.font.face;
    profile.point = settings.font.point;
    profile.charset = settings.font.charset;
    profile.italic = settings.font.italic;
    profile.bold = settings.font.bold;
    profile.spacing = settings.charSpacing;
    profile.leading = settings.lineSpacing;
    profile.useFont = settings.useFont;
    profile.usePreview = settings.usePreview;
}

events::FontRecord FontRecordOf(const TextSettings &settings)
{
    const TextFont &font = settings.font;
    events::FontRecord record;
    events::LogFontRecord &f = record.font;
    // A negative height asks for the character height, not the cell's.
    f.height = -TextPixelHeight(font.point);
    f.weight = font.bold ? kWeightBold : kWeightNormal;
    f.italic = font.italic ? 1 : 0;
    // A charset outside one byte, such as -1, becomes the default charset rather than being cut to
    // its low byte.
    f.charSet = font.charset >= 0 && font.charset <= 255 ? uint8_t(font.charset) : kDefaultCharset;
    f.quality = kAntialiasedQuality;
    // A leading "@" asks for the vertical form of the face, as GDI names it.
    f.faceName = (font.vertical ? "@" : "") + font.face;
    // These casts keep the value only while the spacings are in int16 range, which SpacingOf and
    // TextSettingsOf ensure.
    record.charSpacing = int16_t(settings.charSpacing);
    record.lineSpacing = int16_t(settings.lineSpacing);
    return record;
}

} // namespace pv
