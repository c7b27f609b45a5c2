// TextForms: what the text window reads and keeps — its spacing boxes, which take whole numbers
// ("" and "-" count as 0, anything else keeps the value before), the font and spacings kept in
// the settings' font section between sessions, and the font record a recording keeps of them
// (for readers: playback draws the kept coverage and never needs the font).
#pragma once

#include "app/CAppProfile.h"
#include "events/StatePayloads.h"
#include "tools/TextFont.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace pv {

// The spacing a box's text gives; nothing when the text is no whole number the record can hold,
// and the box takes the value it had back.
std::optional<int32_t> SpacingOf(std::string_view text);

struct TextSettings {
    TextFont font;
    int32_t charSpacing = 0, lineSpacing = 0;
    bool useFont = true;     // the text box shows the text in the chosen font
    bool usePreview = true;  // the text is shown on the picture before it is drawn
};

// The kept settings; a face never chosen takes the given one (the window's own font), and
// spacings beyond what a recording holds are held at its ends.
TextSettings TextSettingsOf(const CAppProfile &profile, const TextFont &windowFont);
void KeepTextSettings(CAppProfile &profile, const TextSettings &settings);

// The font and spacings as a recording keeps them.
events::FontRecord FontRecordOf(const TextSettings &settings);

} // namespace pv
