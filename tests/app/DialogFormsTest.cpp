// The checks and arithmetic of the paper, layer and selection dialogs without their windows:
// number boxes read or refused with the program's messages (empty, unreadable, out of bounds,
// decimals), sizes kept in proportion, the anchor grid's buttons placing the old picture where
// they stand, the resolution offered, the new layer's fills per blend mode, the angle and the
// grow and shrink amount.
#include "app/LayerForms.h"
#include "app/PaperForms.h"
#include "app/SelectionForms.h"
#include "document/CanvasAnchor.h"
#include "raster/SLayerParam.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace pv {
namespace {

// value is empty when the text is refused, and problem is the empty string when it is read.
struct BoxCase {
    const char *text;
    std::optional<int32_t> value;
    const char *problem;
};

void ExpectBox(const BoxValue &read, const BoxCase &c)
{
    EXPECT_EQ(c.value, read.value) << '"' << c.text << '"';
    EXPECT_EQ(std::string(c.problem), read.problem) << '"' << c.text << '"';
}

TEST(DialogForms, NumberBoxesReadWholeNumbersWithinTheirBounds)
{
    const NumberBox width{"幅", 1, 10000};
    const BoxCase cases[] = {
        {"640", 640, ""},
        {"  1 ", 1, ""},
        {"10000", 10000, ""},
        {"", std::nullopt, "幅が必要です！"},
        {"   ", std::nullopt, "幅が必要です！"},
        {"0", std::nullopt, "幅は 1 ～ 10000 にしてください！"},
        {"-3", std::nullopt, "幅は 1 ～ 10000 にしてください！"},
        {"10001", std::nullopt, "幅は 1 ～ 10000 にしてください！"},
        {"99999999999999999999", std::nullopt, "幅は 1 ～ 10000 にしてください！"},
        {"12a", std::nullopt, "不正な文字により数値を読みとれません！"},
        {"1.5", std::nullopt, "不正な文字により数値を読みとれません！"},
        {"6 4", std::nullopt, "不正な文字により数値を読みとれません！"},
        {"+5", std::nullopt, "不正な文字により数値を読みとれません！"},
    };
    // Leading and trailing blanks are ignored and a leading minus is read, so "-3" fails only its
    // bounds. A value too long for any integer gets the bounds message, while a plus sign, a
    // decimal point, an inner space or a letter gets the unreadable message.
    for (const BoxCase &c : cases)
        ExpectBox(ReadNumberBox(c.text, width), c);
    // A box with its own word for an empty box.
    ExpectBox(ReadNumberBox(" ", {"幅", 1, 32, kEmptyBox}), {" ", std::nullopt, "空欄があります！"});
}

TEST(DialogForms, NumberBoxesWithDecimalsCountTheirLastPlace)
{
    const NumberBox angle{"角度", -180, 180};
    const BoxCase cases[] = {
        {"45", 4500, ""},
        {"-12.5", -1250, ""},
        {"0.125", 13, ""}, // finer than hundredths: the nearest
        {"-180", -18000, ""},
        {"180.004", 18000, ""},
        {"180.006", std::nullopt, "角度は -180 ～ 180 にしてください！"},
        {"inf", std::nullopt, "角度は -180 ～ 180 にしてください！"},
        {"1e2", std::nullopt, "不正な文字により数値を読みとれません！"},
        {"nan", std::nullopt, "不正な文字により数値を読みとれません！"},
        {"1,5", std::nullopt, "不正な文字により数値を読みとれません！"},
    };
    // With 2 places, values come back as hundredths: 0.125 is 12.5 hundredths, which becomes 13.
    // 180.004 gives 18000, within bounds, while 180.006 gives 18001, outside them. inf gets the
    // bounds message, while nan, exponents and a comma are unreadable.
    for (const BoxCase &c : cases)
        ExpectBox(ReadNumberBox(c.text, angle, 2), c);
    // ReadAngleBox follows the same rules in hundredths, with its own label.
    ExpectBox(ReadAngleBox("-90.25"), {"-90.25", -9025, ""});
    ExpectBox(ReadAngleBox(""), {"", std::nullopt, "角度が必要です！"});
}

TEST(DialogForms, SizesReadWidthFirstAndKeepTheirProportions)
{
    const struct {
        const char *width, *height;
        std::optional<std::pair<int32_t, int32_t>> size;
        const char *problem;
    } cases[] = {
        {"640", "480", std::pair{640, 480}, ""},
        {"", "", std::nullopt, "幅が必要です！"},
        {"640", "", std::nullopt, "高さが必要です！"},
        {"0", "x", std::nullopt, "幅は 1 ～ 10000 にしてください！"},
        {"640", "10001", std::nullopt, "高さは 1 ～ 10000 にしてください！"},
    };
    for (const auto &c : cases) {
        // The width is checked first, so "0" and "x" report the width's bounds rather than the
        // unreadable height.
        const SizeValue read = ReadSizeBoxes(c.width, c.height, 10000);
        ASSERT_EQ(c.size.has_value(), read.size.has_value()) << c.width << " x " << c.height;
        if (c.size) {
            EXPECT_EQ(c.size->first, read.size->width);
            EXPECT_EQ(c.size->second, read.size->height);
        }
        EXPECT_EQ(std::string(c.problem), read.problem) << c.width << " x " << c.height;
    }
    // Keep returns the problem for a refused size and nothing for an accepted one, and it changes
    // kept only when the size is accepted.
    PixelSize kept{1, 1};
    EXPECT_EQ("高さが必要です！", Keep(ReadSizeBoxes("5", "", 10), kept));
    EXPECT_EQ(1, kept.width) << "nothing kept from a refused size";
    EXPECT_FALSE(Keep(ReadSizeBoxes("5", "7", 10), kept));
    EXPECT_EQ(5, kept.width);
    EXPECT_EQ(7, kept.height);

    const struct {
        int32_t typed, typedBefore, otherBefore, other;
    } proportions[] = {
        {320, 640, 480, 240}, {3, 2, 3, 5}, {1, 1000, 10, 1}, {10000, 1, 10000, 100000000}, {333, 1000, 1000, 333},
        {INT32_MAX, 1, INT32_MAX, INT32_MAX},
    };
    // The other side is its old length times typed over typedBefore, rounded: 3 × 3 / 2 = 4.5
    // gives 5 and 10 / 1000 gives 1. 10000 × 10000 gives 100000000, with no cap, and INT32_MAX ×
    // INT32_MAX is held at INT32_MAX.
    for (const auto &p : proportions)
        EXPECT_EQ(p.other, ProportionalSide(p.typed, p.typedBefore, p.otherBefore))
            << p.typed << " from " << p.typedBefore << ", other from " << p.otherBefore;
}

TEST(DialogForms, EachAnchorButtonPlacesTheOldPictureWhereItStands)
{
    // 100 x 100 to 120 x 90: the picture goes left, centre or right by the button's column and
    // top, middle or bottom by its row.
    const int32_t xs[] = {0, 10, 20}, ys[] = {0, -5, -10};
    std::set<int> anchors;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const int anchor = AnchorAt(row, column);
            anchors.insert(anchor);
            // The offset is the size difference times the column or row over 2: (120 − 100) ×
            // column / 2 gives 0, 10 and 20, and (90 − 100) × row / 2 gives 0, −5 and −10.
            const SPoint at = AnchorOffset(anchor, 100, 100, 120, 90);
            EXPECT_EQ(xs[column], at.x) << "row " << row << ", column " << column;
            EXPECT_EQ(ys[row], at.y) << "row " << row << ", column " << column;
        }
    // Nine distinct values show that each button gives its own anchor.
    EXPECT_EQ(9u, anchors.size());
    EXPECT_EQ(kCentreAnchor, AnchorAt(1, 1));
}

TEST(DialogForms, TheResolutionOffersSeventyTwoWhenThePictureHasNone)
{
    // Zero or a negative resolution offers 72; any positive one is offered as it is.
    EXPECT_EQ(72, OfferedResolution(0));
    EXPECT_EQ(72, OfferedResolution(-1));
    EXPECT_EQ(300, OfferedResolution(300));
    const BoxCase cases[] = {
        {"350", 350, ""},
        {"72", 72, ""},
        {"600", 600, ""},
        {"", std::nullopt, "解像度が必要です！"},
        {"71", std::nullopt, "解像度は 72 ～ 600 にしてください！"},
        {"601", std::nullopt, "解像度は 72 ～ 600 にしてください！"},
        {"dpi", std::nullopt, "不正な文字により数値を読みとれません！"},
    };
    for (const BoxCase &c : cases)
        ExpectBox(ReadResolutionBox(c.text), c);
}

TEST(DialogForms, NewLayerFillsFollowTheBlendMode)
{
    constexpr int kMultiply = 0, kSubtract = 2, kOverlay = 5;
    using F = NewLayerFill;
    const struct {
        int mode;
        std::vector<NewLayerFill> offered;
        uint32_t transparent, neutral;
    } cases[] = {
        {kNormalMode, {F::Transparent, F::Black, F::White}, 0x00FFFFFF, 0},
        {kMultiply, {F::Transparent, F::Black, F::White, F::Neutral}, 0x00FFFFFF, 0xFFFFFFFF},
        {kSubtract, {F::Transparent, F::Black, F::White, F::Neutral}, 0x00000000, 0xFF000000},
        {kOverlay, {F::Transparent, F::Black, F::White, F::Neutral}, 0x007F7F7F, 0xFF7F7F7F},
    };
    // In each mode that offers Neutral, the transparent fill is the neutral colour with zero
    // alpha. Normal mode offers no Neutral, so its neutral of 0 skips that check.
    for (const auto &c : cases) {
        EXPECT_EQ(c.offered, FillsOffered(c.mode)) << "mode " << c.mode;
        EXPECT_EQ(c.transparent, FillColour(F::Transparent, c.mode)) << "mode " << c.mode;
        EXPECT_EQ(0xFF000000u, FillColour(F::Black, c.mode)) << "mode " << c.mode;
        EXPECT_EQ(0xFFFFFFFFu, FillColour(F::White, c.mode)) << "mode " << c.mode;
        if (c.neutral) {
            EXPECT_EQ(c.neutral, FillColour(F::Neutral, c.mode)) << "mode " << c.mode;
        }
    }
}

TEST(DialogForms, TheGrowAndShrinkBoxTakesOneToThirtyTwoPixels)
{
    const BoxCase cases[] = {
        {"1", 1, ""},
        {"32", 32, ""},
        {"", std::nullopt, "空欄があります！"},
        {"0", std::nullopt, "幅は 1 ～ 32 にしてください！"},
        {"33", std::nullopt, "幅は 1 ～ 32 にしてください！"},
        {"-1", std::nullopt, "幅は 1 ～ 32 にしてください！"},
        {"x", std::nullopt, "不正な文字により数値を読みとれません！"},
    };
    // An empty box gets the empty-box message rather than the required-value message, and the
    // bounds message names 1 and 32.
    for (const BoxCase &c : cases)
        ExpectBox(ReadSelectionStepsBox(c.text), c);
}

} // namespace
} // namespace pv
