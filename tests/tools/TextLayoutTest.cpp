// The text layout with made-up glyphs: where each glyph lands across rows or down columns
// (line ends, spacings, bold, quarter-turned vertical glyphs, the clip), the union of what was
// drawn and the count, grey levels mixed into the channel, glyphs that are refused and told of
// once, a font without a line height, and pens that never wrap however far they are sent.
#include "FakeGlyphs.h"

#include "raster/PixelMath.h"
#include "tools/TextLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace pv::test {
namespace {

// The channel every test draws into, small enough that each expected picture spells out every
// pixel.
constexpr int32_t kWidth = 12, kHeight = 8;
// The int32_t extremes, used as spacings, advances, line heights and glyph offsets whose sums
// would overflow 32-bit pen arithmetic.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();

// Line height 2. Most glyphs are one pixel, so that a picture shows where each landed.
FakeFont Font()
{
    FakeFont font;
    font.glyphs[U'a'] = DrawnGlyph({"#"}, 1, 1, 3); // ink one right of the pen, on the row above it
    // 'w' advances 10, far enough that a char spacing of -2 shows plainly as a second glyph at
    // column 8.
    font.glyphs[U'w'] = DrawnGlyph({"#"}, 0, 1, 10);
    font.glyphs[U'y'] = DrawnGlyph({"#"}, 0, 1, 0, 2); // advances down only
    // Two rows by two columns with ink at the top left and across the bottom, so a quarter turn
    // shows in the picture.
    font.glyphs[U'L'] = DrawnGlyph({"#.", "##"}, 0, 2, 3);
    // Partial coverage, read back as '+', for the grey-level test.
    font.glyphs[U'g'] = DrawnGlyph({"+"}, 0, 1, 3);
    // No ink: it only moves the pen and is not counted among the drawn glyphs.
    font.glyphs[U' '] = SpaceGlyph(3);
    font.glyphs[U'!'] = {{3, 1, 0, 1, 3, 0}, {64, 64, 64}};                 // rows not padded
    font.glyphs[U'?'] = {{5, 2, 0, 1, 3, 0}, std::vector<uint8_t>(9, 64)}; // a row cut short
    return font;
}

// The channel drawn back: '#' full coverage, '+' partial, '.' none.
std::vector<std::string> Drawn(const TChannel &channel)
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < channel.Height(); ++y) {
        std::string row;
        for (int32_t x = 0; x < channel.Width(); ++x)
            row += channel.At(x, y) == 255 ? '#' : channel.At(x, y) ? '+' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Turns the rectangle into an array so a whole rect compares in one EXPECT_EQ and prints readably
// on failure.
std::array<int32_t, 4> Edges(SEdgeRect r) { return {r.left, r.top, r.right, r.bottom}; }

// Lays the text out into a channel that held something before.
TextLayoutResult Layout(const FakeFont &font, const TextLayoutInput &input, TChannel &channel,
                        SEdgeRect clip = {0, 0, kWidth, kHeight})
{
    // Filling with 0x55 first means an all-dot picture proves that the layout cleared the channel
    // itself, rather than finding it empty.
    channel.Fill(0x55);
    return LayoutText(font, input, channel, clip);
}

TEST(TextLayout, GlyphsLandWhereTheirMetricsAndTheSpacingsSendThem)
{
    // The expected picture for cases that draw nothing: every pixel cleared.
    const std::vector<std::string> blank(kHeight, std::string(kWidth, '.'));
    const struct {
        const char *what;
        bool bold, vertical;
        SPoint start;
        int32_t charSpacing, lineSpacing;
        const char *text;
        SEdgeRect clip;
        std::vector<std::string> picture;
        // Glyphs counted are those whose bitmap meets the clip, ink or not; spaces and characters
        // the font lacks are not counted.
        int32_t glyphs;
        std::array<int32_t, 4> rect; // the union of the drawn bitmaps, padding included
    } cases[] = {
        {"along a line, each at its origin",
         false, false, {0, 2}, 0, 0, "aaL", {0, 0, kWidth, kHeight},
         {"......#.....",
          ".#..#.##....",
          "............",
          "............",
          "............",
          "............",
          "............",
          "............"}, 3, {1, 0, 10, 2}},
        {"CR LF, CR and a lone LF each end one line",
         false, false, {0, 1}, 0, 0, "a\r\na\ra\na", {0, 0, kWidth, kHeight},
         {".#..........",
          "............",
          ".#..........",
          "............",
          ".#..........",
          "............",
          ".#..........",
          "............"}, 4, {1, 0, 5, 7}},
        {"line spacing lengthens the line, the pen goes back to its start",
         false, false, {3, 1}, 0, 1, "aa\na", {0, 0, kWidth, kHeight},
         {"....#..#....",
          "............",
          "............",
          "....#.......",
          "............",
          "............",
          "............",
          "............"}, 3, {4, 0, 11, 4}},
        {"a negative char spacing pulls the next glyph in",
         false, false, {0, 1}, -2, 0, "ww", {0, 0, kWidth, kHeight},
         {"#.......#...",
          "............",
          "............",
          "............",
          "............",
          "............",
          "............",
          "............"}, 2, {0, 0, 12, 1}},
        {"a space only advances; a character the font lacks does not even do that",
         false, false, {0, 1}, 0, 0, "a xa", {0, 0, kWidth, kHeight},
         {".#.....#....",
          "............",
          "............",
          "............",
          "............",
          "............",
          "............",
          "............"}, 2, {1, 0, 11, 1}},
        {"bold widens every glyph and sends the next one a pixel further",
         true, false, {0, 1}, 0, 0, "aa\na", {0, 0, kWidth, kHeight},
         {".##..##.....",
          "............",
          ".##.........",
          "............",
          "............",
          "............",
          "............",
          "............"}, 3, {1, 0, 10, 3}},
        {"a downward advance takes the line spacing too",
         false, false, {0, 1}, 0, 1, "yy", {0, 0, kWidth, kHeight},
         {"#...........",
          "............",
          "............",
          "#...........",
          "............",
          "............",
          "............",
          "............"}, 2, {0, 0, 4, 4}},
        {"vertical: down the column, then the next column to the left",
         false, true, {9, 0}, 0, 0, "aa\naa", {0, 0, kWidth, kHeight},
         {"............",
          ".......#.#..",
          "............",
          "............",
          ".......#.#..",
          "............",
          "............",
          "............"}, 4, {7, 1, 10, 8}},
        {"vertical glyphs are turned a quarter clockwise",
         false, true, {4, 2}, 0, 0, "L", {0, 0, kWidth, kHeight},
         {"............",
          "............",
          "....##......",
          "....#.......",
          "............",
          "............",
          "............",
          "............"}, 1, {4, 2, 6, 6}},
        {"vertical: the second advance moves across",
         false, true, {4, 0}, 0, 1, "yy", {0, 0, kWidth, kHeight},
         {"....#..#....",
          "............",
          "............",
          "............",
          "............",
          "............",
          "............",
          "............"}, 2, {4, 0, 8, 4}},
        {"glyphs partly off the channel are cut, those wholly off are not drawn",
         false, false, {-1, 1}, 0, 0, "Laaaaa", {0, 0, kWidth, kHeight},
         {"#..#..#..#..",
          "............",
          "............",
          "............",
          "............",
          "............",
          "............",
          "............"}, 4, {0, 0, 12, 1}},
        {"the clip cuts too; a glyph whose bitmap meets it counts, ink or not",
         false, false, {0, 1}, 0, 0, "aaaa", {2, 0, 8, kHeight},
         {"....#..#....",
          "............",
          "............",
          "............",
          "............",
          "............",
          "............",
          "............"}, 3, {2, 0, 8, 1}},
        {"a clip beyond the channel is cut to it",
         false, false, {5, 1}, 0, 0, "aa", {-100, -100, 100, 100},
         {"......#..#..",
          "............",
          "............",
          "............",
          "............",
          "............",
          "............",
          "............"}, 2, {6, 0, 12, 1}},
        {"text off the channel draws nothing",
         false, false, {-50, 1}, 0, 0, "aaa\naaa", {0, 0, kWidth, kHeight}, blank, 0, {0, 0, 0, 0}},
        {"only line breaks draw nothing",
         false, false, {0, 1}, 0, 0, "\r\n\r\n\n\r", {0, 0, kWidth, kHeight}, blank, 0, {0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FakeFont font = Font();
        font.bold = c.bold;
        font.vertical = c.vertical;
        TChannel channel(kWidth, kHeight);
        // In the first case the pen starts at (0, 2): the first 'a' inks (1, 1) and moves the pen
        // 3, the second inks (4, 1), and 'L' at pen 6 inks column 6 on row 0 and columns 6 and 7
        // on row 1. The rect still reaches 10, since it spans each bitmap's padded rows rather
        // than its ink.
        const TextLayoutResult result = Layout(font, {c.start, c.charSpacing, c.lineSpacing, c.text}, channel, c.clip);
        EXPECT_EQ(c.picture, Drawn(channel));
        EXPECT_EQ(c.glyphs, result.glyphs);
        EXPECT_EQ(c.rect, Edges(result.rect));
        // No glyph in these texts is refused, so every case must report no errors.
        EXPECT_EQ(0, result.errors.count);
    }
}

TEST(TextLayout, GreyLevelsAreWeightsOfFullCoverage)
{
    TChannel channel(kWidth, kHeight);
    EXPECT_EQ(1, Layout(Font(), {{0, 1}, 0, 0, "g"}, channel).glyphs);
    // The partial coverage replaces the 0x55 the channel held, rather than being mixed into it.
    EXPECT_EQ(127, channel.At(0, 0));
    // A second half-grey glyph on the same pixel mixes full coverage into the first.
    EXPECT_EQ(2, Layout(Font(), {{0, 1}, -3, 0, "gg"}, channel).glyphs);
    // Char spacing -3 cancels the advance of 3, so both glyphs hit (0, 0); the expected value is
    // ExactMix over full coverage, the stored 127 and the new glyph's 127.
    EXPECT_EQ(ExactMix(255, 127, 127), channel.At(0, 0));
    // Column 1 lies inside the padded bitmap but carries no ink, so it stays cleared.
    EXPECT_EQ(0, channel.At(1, 0));
}

TEST(TextLayout, RefusedGlyphsAreSkippedAndToldOnce)
{
    TChannel channel(kWidth, kHeight);
    const TextLayoutResult result = Layout(Font(), {{0, 1}, 0, 0, "a?a!a"}, channel);
    // Of "a?a!a" only the three 'a' draw; '?' is short of bytes and '!' has rows without padding,
    // so both are refused and counted.
    EXPECT_EQ(3, result.glyphs);
    EXPECT_EQ(2, result.errors.count);
    // '!' adds to the count but not to the text, which keeps the 5, 2 and nine bytes of '?'.
    EXPECT_EQ("ERROR!   X: 5, Y: 2, len: 9", result.errors.first) << "the first one's text";
    EXPECT_EQ(".#..#..#....", Drawn(channel)[0]) << "the pen did not move for them";
}

TEST(TextLayout, AFontWithoutALineHeightDrawsNothing)
{
    FakeFont font = Font();
    font.lineHeight.reset();
    TChannel channel(kWidth, kHeight);
    const TextLayoutResult result = Layout(font, {{0, 1}, 0, 0, "aa"}, channel);
    // -1 rather than 0 tells a font without a line height apart from text that simply drew
    // nothing.
    EXPECT_EQ(-1, result.glyphs);
    EXPECT_EQ(std::vector<std::string>(kHeight, std::string(kWidth, '.')), Drawn(channel)) << "yet cleared";
}

TEST(TextLayout, PensSentFarNeverWrapBackOntoTheChannel)
{
    // In 32 bits each of these moves would wrap round to a few pixels from where it started.
    FakeFont far = Font();
    // One step of 'm' moves the pen by the int32_t maximum, past any column of the channel.
    far.glyphs[U'm'] = DrawnGlyph({"#"}, 0, 1, kMax);
    // Both offsets at the int32_t minimum put the bitmap far up and left of any pen on the
    // channel.
    far.glyphs[U'o'] = DrawnGlyph({"#"}, kMin, kMin, 3);
    const std::string lines = [] {
        // One 'a' on each of 1001 lines, so the line step is applied a thousand times after the
        // first line.
        std::string text = "a";
        for (int i = 0; i < 1000; ++i)
            text += "\na";
        return text;
    }();
    const struct {
        const char *what;
        bool vertical;
        std::optional<int32_t> lineHeight;
        TextLayoutInput input;
        int32_t glyphs;
    } cases[] = {
        {"the largest spacing and advance across", false, 2, {{4, 1}, kMax, kMax, std::string(1000, 'm')}, 1},
        {"the largest line height and spacing", false, kMax, {{0, 7}, 0, kMax, lines}, 1},
        {"the most negative line spacing, vertical", true, 2, {{4, 1}, 0, kMin, lines}, 1},
        {"origins at the far end", false, 2, {{4, 1}, 0, 0, "o"}, 0},
        {"a long text runs off and stays off", false, 2, {{0, 1}, 0, 0, std::string(200000, 'a')}, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // far is reused across cases, so vertical and lineHeight are set on every pass and no case
        // inherits the last one's.
        far.vertical = c.vertical;
        far.lineHeight = c.lineHeight;
        TChannel channel(kWidth, kHeight);
        // Only what lands on the 12-pixel channel counts: the first glyph before the pen runs off,
        // none for 'o', and for the 200000 'a' just those at columns 1, 4, 7 and 10.
        EXPECT_EQ(c.glyphs, Layout(far, c.input, channel).glyphs);
    }
}

} // namespace
} // namespace pv::test
