// Colour-range selection: the coverage of a pixel, passes over plain and tiled images under a
// selection, the pick-list rules and the range box check.
#include "selection/CColorRangePicks.h"
#include "selection/ColorRangeCoverage.h"

#include <gtest/gtest.h>

#include <memory>

namespace pv {
namespace {

// The colour the coverage cases measure their distances from.
constexpr uint32_t kGrey = 0xFF808080;

// A pixel of alpha a whose red, green and blue differ from kGrey by dr, dg, db.
uint32_t Off(int dr, int dg, int db, uint32_t a = 255)
{
    // Each offset must stay within -128..127 so that 0x80 plus it still fits one byte.
    return a << 24 | uint32_t(0x80 + dr) << 16 | uint32_t(0x80 + dg) << 8 | uint32_t(0x80 + db);
}

TEST(ColorRange, CoverageFadesBetweenTheRangeAndOneAndAHalfTimesIt)
{
    // The distance d is the sum of squared channel differences. For example, Off(15, 5, 0) gives
    // 225 + 25 = 250, halfway across the fade from 200 to 300, so its coverage is 128. A pixel of
    // alpha 128 at the same distance gets 191, while full coverage stays at 255; alpha 2 is the
    // lowest alpha that is still matched.
    const SColorRangeEntry range10{kGrey, true, 10}; // T = 200
    struct Case {
        const char *what;
        uint32_t pixel;
        int coverage;
    } cases[] = {
        {"the colour itself", kGrey, 255},
        {"d = 200, the edge of full selection", Off(10, 10, 0), 255},
        {"d = 201", Off(10, 10, 1), 253},
        {"d = 250", Off(15, 5, 0), 128},
        {"d = 299, the last partial", Off(13, 11, -3), 2},
        {"d = 300", Off(10, 10, 10), 0},
        {"far away", 0xFF000000, 0},
        {"d = 250 at alpha 128 counts more", Off(15, 5, 0, 128), 191},
        {"full selection is not grown", Off(1, 0, 0, 128), 255},
        {"alpha 2 is still read", Off(0, 0, 0, 2), 255},
        {"alpha 1 is not", Off(0, 0, 0, 1), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.coverage, ApplyColorRange({&range10, 1}, c.pixel, 0)) << c.what;

    // With range 0, only the exact colour is selected; the alpha byte is left out of the
    // comparison.
    const SColorRangeEntry range0{kGrey, true, 0};
    EXPECT_EQ(255, ColorRangeWeight(range0, kGrey | 0xFF000000));
    EXPECT_EQ(0, ColorRangeWeight(range0, Off(1, 0, 0)));
    EXPECT_EQ(255, ColorRangeWeight(range0, kGrey & 0x00FFFFFF)) << "the alpha byte is no colour";
}

TEST(ColorRange, EntriesAddAndSubtractInOrder)
{
    // Entries apply in order, starting from the given coverage. The grey pixel lies 250 away from
    // lessHalf's colour, so each subtracting lessHalf removes 128: 255 - 128 = 127, and 200 - 128
    // = 72. An empty list leaves the start value of 9 as it is.
    const SColorRangeEntry all{kGrey, true, 10}, half{kGrey, true, 10};
    const SColorRangeEntry lessHalf{Off(15, 5, 0), false, 10}; // 128 away at d = 250
    const SColorRangeEntry lessAll{kGrey, false, 10};
    const uint32_t pixel = kGrey;
    struct Case {
        std::vector<SColorRangeEntry> entries;
        uint8_t start;
        int coverage;
    } cases[] = {
        {{all, half}, 0, 255},
        {{all, lessHalf}, 0, 127},
        {{lessAll}, 0, 0},
        {{lessAll, all}, 0, 255},
        {{}, 9, 9},
        {{lessHalf}, 200, 72},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.coverage, ApplyColorRange(c.entries, pixel, c.start)) << "from " << int(c.start);
}

// A w x h image whose pixel (x, y) is Off(x, y, 0) and alpha 255.
template <class Image> void Paint(Image &image)
{
    // The channel offsets wrap at 40 so Off keeps each channel within a byte. TMTC is written
    // through At, and any other image type through WritePixel.
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x) {
            const uint32_t pixel = Off(x % 40, y % 40, 0);
            if constexpr (std::is_same_v<Image, TMTC>)
                image.At(x, y) = pixel;
            else
                image.WritePixel(x, y, pixel);
        }
}

TEST(ColorRange, APassLeavesUnselectedPixelsAlone)
{
    TMTC source(6, 1);
    Paint(source);
    // The source lies at paper (10, 5); the selection covers paper x 12..14 of its row.
    CMaskData selection(0, 3, 1);
    selection.Image()->FillRect({0, 0, 3, 1}, 255);
    selection.Image()->WriteValue(1, 0, 0);
    selection.ox = -12;
    selection.oy = -5;
    TChannel coverage(6, 1);
    coverage.Fill(7);
    const SColorRangeEntry entry{kGrey, true, 3}; // 255 up to d = 18, 56 more at d = 25
    // Pixels outside the selection keep the 7 already in the channel. Source x 2 is Off(2, 0, 0),
    // d = 4, and x 4 is d = 16; both are within 18, so both get 255.
    ASSERT_TRUE(ApplyColorRange(source, {{0, 0, 6, 1}, {10, 5}, &selection}, {&entry, 1}, coverage));
    const int expected[6] = {7, 7, 255, 7, 255, 7};
    for (int32_t x = 0; x < 6; ++x)
        EXPECT_EQ(expected[x], coverage.At(x, 0)) << "x " << x;

    const CMaskData none(1); // an empty selection limits nothing
    ASSERT_TRUE(ApplyColorRange(source, {{0, 0, 6, 1}, {10, 5}, &none}, {&entry, 1}, coverage));
    EXPECT_EQ(255, coverage.At(0, 0));
    // Coverage adds onto what the channel holds: source x 5 is d = 25, which adds 56 to the 7 left
    // by the first pass, giving 63.
    EXPECT_EQ(63, coverage.At(5, 0));
    // An extent of x 3 plus width 6 reaches past the six-pixel source, so the pass is refused.
    EXPECT_FALSE(ApplyColorRange(source, {{3, 0, 6, 1}, {}, nullptr}, {&entry, 1}, coverage)) << "beyond the source";
}

TEST(ColorRange, TiledAndPlainImagesGiveTheSameCoverage)
{
    // The results are written at coordinates relative to the part, so both channels are
    // part-sized.
    constexpr int32_t w = 70, h = 75; // several tiles, partial ones at the edges
    TMTC plain(w, h);
    CBlockVMTC tiled(w, h);
    Paint(plain);
    Paint(tiled);
    const SColorRangeEntry entries[] = {{kGrey, true, 20}, {Off(30, 30, 0), true, 6}, {Off(5, 5, 0), false, 3}};
    const SExtent part{3, 2, 60, 70};
    TChannel a(part.width, part.height), b(part.width, part.height);
    a.Fill(0);
    b.Fill(0);
    ASSERT_TRUE(ApplyColorRange(plain, {part, {}, nullptr}, entries, a));
    ASSERT_TRUE(ApplyColorRange(tiled, {part, {}, nullptr}, entries, b));
    for (int32_t y = 0; y < part.height; ++y)
        for (int32_t x = 0; x < part.width; ++x)
            ASSERT_EQ(a.At(x, y), b.At(x, y)) << x << ", " << y;
    // Part pixel (10, 10) is source (13, 12), which lies 169 + 144 = 313 from grey. That is within
    // the 800 of range 20, so it is fully selected.
    EXPECT_EQ(255, a.At(10, 10));
    // Part pixel (0, 0) is source (3, 2), which lies 4 + 9 = 13 from Off(5, 5, 0). That is within
    // 18, so the subtracting third entry removes all of its coverage.
    EXPECT_EQ(0, a.At(0, 0)) << "taken away by the third colour";
}

TEST(ColorRange, AResultWorthASelectionHasSomePixelAboveOne)
{
    // A channel holding only 0s and 1s counts as no selection; a single pixel of 2 or more is
    // enough to count.
    TChannel c(5, 4);
    c.Fill(1);
    EXPECT_FALSE(HasColorRangeCoverage(c));
    c.At(4, 3) = 2;
    EXPECT_TRUE(HasColorRangeCoverage(c));
}

TEST(ColorRange, TheSourcePartUnderTheSelection)
{
    CMaskData selection(0, 50, 50);
    selection.Image()->FillRect({10, 20, 5, 4}, 255); // paper (10, 20) with the origin at 0
    const SPoint layerAt{4, 8};
    // The selected pixels start at paper (10, 20). Less the layer's position (4, 8), that puts
    // them at source (6, 12), with the size unchanged.
    const SExtent under = ColorRangeSourceRect(100, 100, layerAt, &selection);
    EXPECT_EQ(6, under.x);
    EXPECT_EQ(12, under.y);
    EXPECT_EQ(5, under.width);
    EXPECT_EQ(4, under.height);
    EXPECT_EQ(100, ColorRangeSourceRect(100, 80, layerAt, nullptr).width);
    // A 5 x 5 layer at (4, 8) spans paper x 4..8, which stops short of the selection at x 10, so
    // the result is empty.
    EXPECT_EQ(0, ColorRangeSourceRect(5, 5, layerAt, &selection).width) << "the layer misses the selection";
}

TEST(ColorRangePicks, PickingEditsTheList)
{
    constexpr uint32_t pen = 0xAB000000, red = 0xFFFF0000, blue = 0x800000FF;
    // The picks start with the pen colour as one adding entry at the given range.
    CColorRangePicks picks(pen, 30);
    EXPECT_EQ(std::vector<SColorRangeEntry>({{pen, true, 30}}), picks.Entries());

    // In New mode, a plain pick replaces the whole list; Shift appends an adding entry, and Ctrl
    // appends a subtracting one.
    EXPECT_EQ(PickResult::Ignored, picks.Pick(0x00FF0000, false, false).result) << "alpha 0";
    EXPECT_EQ(PickResult::Restarted, picks.Pick(red, false, false).result);
    EXPECT_EQ(PickResult::Appended, picks.Pick(blue, true, false).result) << "Shift adds";
    EXPECT_EQ(PickResult::Appended, picks.Pick(red, false, true).result) << "Ctrl subtracts";
    // SetRange changes only the last entry; the two earlier entries keep 30.
    picks.SetRange(90);
    EXPECT_EQ(std::vector<SColorRangeEntry>({{red, true, 30}, {blue, true, 30}, {red, false, 90}}), picks.Entries());

    picks.SetMode(PickMode::Add);
    // red | 0x01000000 equals red, since red's alpha is already 0xFF. The adding red entry is
    // taken out and appended again at the current range of 90, while the subtracting red entry
    // stays where it is.
    picks.Pick(red | 0x01000000, false, false); // the same colour again moves to the end
    EXPECT_EQ(std::vector<SColorRangeEntry>({{blue, true, 30}, {red, false, 90}, {red | 0x01000000, true, 90}}),
              picks.Entries());

    // Reset goes back to New mode and a range of 50, with only the given pen colour in the list.
    picks.Reset(pen);
    EXPECT_EQ(PickMode::New, picks.Mode());
    EXPECT_EQ(50, picks.Range());
    EXPECT_EQ(std::vector<SColorRangeEntry>({{pen, true, 50}}), picks.Entries());
}

TEST(ColorRangePicks, TheListHoldsAtMost256Colours)
{
    // The starting entry plus 255 picks fills the list to 256. The next new colour is refused with
    // a message, and the list is left unchanged.
    CColorRangePicks picks(0xFF000000);
    picks.SetMode(PickMode::Subtract);
    for (uint32_t i = 1; i < 256; ++i)
        ASSERT_EQ(PickResult::Appended, picks.Pick(0xFF000000 | i, false, false).result);
    ASSERT_EQ(256u, picks.Entries().size());
    const SPickOutcome full = picks.Pick(0xFF123456, false, false);
    EXPECT_EQ(PickResult::Refused, full.result);
    EXPECT_EQ("これ以上色を追加できません！", full.message);
    EXPECT_EQ(256u, picks.Entries().size());
    // A colour already in the list is still taken at the limit, since it moves rather than adding
    // an entry.
    EXPECT_EQ(PickResult::Appended, picks.Pick(0xFF000005, false, false).result) << "a colour picked again";
}

TEST(ColorRangePicks, TheRangeBoxOnOk)
{
    const std::string outside = "範囲は 0 ～ 255 にしてください！";
    struct Case {
        const char *text;
        std::optional<std::string> message;
        int range;
    } cases[] = {
        {"", "空欄があります！", -1}, {"  ", "空欄があります！", -1}, {"0", std::nullopt, 0},
        {"255", std::nullopt, 255},  {" 42 ", std::nullopt, 42},     {"256", outside, -1},
        {"-1", outside, -1},         {"1a", outside, -1},
    };
    // Blank or all-space text gets one message, and anything that is not a whole number from 0 to
    // 255 gets the other. Spaces around a number are allowed, as in " 42 ". Whenever a message is
    // returned, range keeps its earlier value of 7.
    for (const Case &c : cases) {
        uint8_t range = 7;
        EXPECT_EQ(c.message, CheckColorRangeText(c.text, range)) << '"' << c.text << '"';
        EXPECT_EQ(c.range < 0 ? 7 : c.range, range) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace pv
