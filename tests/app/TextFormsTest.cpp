// The text window's forms: a spacing box takes whole numbers a recording can hold ("" and "-"
// are 0, anything else puts the value before back); the font section of the settings gives
// the window its font, the window's own font until one was chosen; the font record describes
// the font as the system would (the character height in pixels at 96 dots per inch, negative
// as the record asks for the character's height, the weight, italic, the character set — the
// default set when the face names none — and the face, marked with "@" for vertical writing).
#include "app/TextForms.h"

#include <gtest/gtest.h>

#include <optional>

namespace pv {
namespace {

TEST(TextForms, ASpacingBoxTakesWholeNumbersTheRecordingCanHold)
{
    const struct {
        const char *typed;
        std::optional<int32_t> taken;
    } cases[] = {
        {"", 0},      {"-", 0},         {"7", 7},          {"-2", -2},           {"32767", 32767}, {"-32768", -32768},
        {"32768", {}}, {"-32769", {}}, {"1.5", {}},       {"3a", {}},           {" 3", {}},       {"+3", {}},
        {"--1", {}},  {"99999999999", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.taken, SpacingOf(c.typed)) << '"' << c.typed << '"';
}

TEST(TextForms, TheSettingsGiveTheWindowItsFontAndKeepWhatItChose)
{
    const TextFont own{"Window Sans", 9, -1, false, false, false};
    CAppProfile profile;
    const TextSettings first = TextSettingsOf(profile, own);
    EXPECT_EQ("Window Sans", first.font.face) << "no face chosen yet: the window's own";
    EXPECT_EQ(9, first.font.point);

    TextSettings chosen = first;
    chosen.font = {"Chosen Mincho", 24, 128, true, true, true};
    chosen.charSpacing = -2, chosen.lineSpacing = 5, chosen.useFont = false, chosen.usePreview = false;
    KeepTextSettings(profile, chosen);
    const TextSettings again = TextSettingsOf(profile, own);
    EXPECT_EQ("Chosen Mincho", again.font.face);
    EXPECT_EQ(24, again.font.point);
    EXPECT_EQ(128, again.font.charset);
    EXPECT_TRUE(again.font.italic && again.font.bold);
    EXPECT_FALSE(again.font.vertical) << "vertical writing is chosen for each session";
    EXPECT_EQ(-2, again.charSpacing);
    EXPECT_EQ(5, again.lineSpacing);
    EXPECT_FALSE(again.useFont || again.usePreview);

    profile.point = 0; // a face kept without its size
    EXPECT_EQ(9, TextSettingsOf(profile, own).font.point);
    profile.spacing = 40000, profile.leading = -40000; // edited by hand
    EXPECT_EQ(32767, TextSettingsOf(profile, own).charSpacing);
    EXPECT_EQ(-32768, TextSettingsOf(profile, own).lineSpacing);
}

TEST(TextForms, TheRecordDescribesTheFontAsTheSystemWould)
{
    const struct {
        TextFont font;
        int32_t charSpacing, lineSpacing;
        int32_t height, weight;
        uint8_t italic, charSet;
        const char *face;
    } cases[] = {
        {{"Sans", 12, -1, false, false, false}, 0, 0, -16, 400, 0, 1, "Sans"},
        {{"Sans", 9, 128, true, true, false}, -2, 3, -12, 700, 1, 128, "Sans"},
        {{"Mincho", 10, 128, false, false, true}, 0, 0, -13, 400, 0, 128, "@Mincho"},
        {{"Sans", 0, 300, false, false, false}, 32767, -32768, 0, 400, 0, 1, "Sans"},
    };
    for (const auto &c : cases) {
        TextSettings settings;
        settings.font = c.font, settings.charSpacing = c.charSpacing, settings.lineSpacing = c.lineSpacing;
        const events::FontRecord record = FontRecordOf(settings);
        EXPECT_EQ(c.height, record.font.height) << c.face << ' ' << c.font.point;
        EXPECT_EQ(c.weight, record.font.weight) << c.face;
        EXPECT_EQ(c.italic, record.font.italic) << c.face;
        EXPECT_EQ(c.charSet, record.font.charSet) << c.face;
        EXPECT_EQ(c.face, record.font.faceName);
        EXPECT_EQ(c.charSpacing, record.charSpacing) << c.face;
        EXPECT_EQ(c.lineSpacing, record.lineSpacing) << c.face;
    }
}

} // namespace
} // namespace pv
