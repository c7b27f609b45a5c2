// The colour-range dialog's boxes without their window: the samples fit the box and show the
// source pixel under a point; a colour added after the others gives what the whole list gives;
// a selection limits the part shown and the samples the colours may select; the displayed image
// is read opaque where the active layer is transparent; and the pictures the boxes show.
#include "app/ColourRangePreview.h"

#include "../document/ReplayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pv {
namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

// A 40 x 20 picture whose layer is red on its left half and transparent on its right.
struct HalfRed : test::Picture {
    HalfRed()
    {
        EXPECT_TRUE(paper->InitPaper("half red", image, 72, 40, 20, 40, 20));
        paper->LayerAt(0)->Image()->MaskedFill({0, 0, 20, 20}, 0xFFFFFFFF, kRed);
        paper->RecomposeAll();
    }
    void Select(MaskMode mode, SFillPoint a, SFillPoint b)
    {
        ASSERT_TRUE(paper->SelectShape(Figure::Rectangle, a, b, mode, false));
    }
};

SColorRangeEntry Adding(uint32_t colour, uint8_t range) { return {colour, true, range}; }

uint32_t PictureAt(const std::vector<uint32_t> &picture, const ColourRangePreview &preview, int32_t x, int32_t y)
{
    return picture[size_t(y) * size_t(preview.Width()) + size_t(x)];
}

TEST(ColourRangePreview, SamplesFitTheBoxAndShowTheSourceUnderAPoint)
{
    HalfRed p;
    ColourRangePreview preview(*p.paper, ColorRangeTarget::ActiveLayer, 20);
    ASSERT_EQ(20, preview.Width()) << "the longer side fills the box";
    ASSERT_EQ(10, preview.Height());
    EXPECT_EQ(kRed, preview.PixelAt(9, 9));
    EXPECT_EQ(0u, preview.PixelAt(10, 0).value_or(kRed) >> 24) << "the transparent half";
    EXPECT_FALSE(preview.PixelAt(20, 0));
    EXPECT_FALSE(preview.PixelAt(0, -1));

    // The box's first picture: the source over the checkerboard's light square.
    const std::vector<uint32_t> source = preview.SourcePicture();
    EXPECT_EQ(kRed, PictureAt(source, preview, 0, 0));
    EXPECT_EQ(kWhite, PictureAt(source, preview, 15, 5));

    const SColorRangeEntry red = Adding(kRed, 10);
    preview.Recompute({&red, 1});
    const struct {
        ColourRangeDisplay display;
        uint32_t redHalf, clearHalf;
    } displays[] = {
        {ColourRangeDisplay::Greyscale, kWhite, kBlack},
        {ColourRangeDisplay::OverWhite, kRed, kWhite},
        {ColourRangeDisplay::OverBlack, kRed, kBlack},
    };
    for (const auto &d : displays) {
        const std::vector<uint32_t> shown = preview.CoveragePicture(d.display);
        EXPECT_EQ(d.redHalf, PictureAt(shown, preview, 3, 4)) << int(d.display);
        EXPECT_EQ(d.clearHalf, PictureAt(shown, preview, 16, 4)) << int(d.display);
    }

    // A small source is enlarged to the box.
    ColourRangePreview large(*p.paper, ColorRangeTarget::ActiveLayer, 80);
    EXPECT_EQ(80, large.Width());
    EXPECT_EQ(40, large.Height());
    EXPECT_EQ(kRed, large.PixelAt(39, 39));
    EXPECT_NE(kRed, large.PixelAt(40, 0));
}

TEST(ColourRangePreview, AColourAppliedOnTopGivesWhatTheWholeListGives)
{
    HalfRed p;
    // Shades of red across the red half, so that ranges select some of them partly.
    for (int32_t x = 0; x < 20; ++x)
        p.paper->LayerAt(0)->Image()->MaskedFill({x, 0, 1, 20}, 0xFFFFFFFF, kRed - uint32_t(x * 6 << 16));
    const SColorRangeEntry entries[] = {Adding(kRed, 40), {0xFF9A0000, false, 20}, Adding(0xFFC80000, 5)};
    ColourRangePreview whole(*p.paper, ColorRangeTarget::ActiveLayer, 40);
    ColourRangePreview stepped(*p.paper, ColorRangeTarget::ActiveLayer, 40);
    whole.Recompute(entries);
    stepped.Recompute({entries, 1});
    stepped.Apply(entries[1]);
    stepped.Apply(entries[2]);
    const std::vector<uint32_t> shown = whole.CoveragePicture(ColourRangeDisplay::Greyscale);
    EXPECT_EQ(shown, stepped.CoveragePicture(ColourRangeDisplay::Greyscale));
    const auto partial =
        std::count_if(shown.begin(), shown.end(), [](uint32_t c) { return c != kWhite && c != kBlack; });
    EXPECT_GT(partial, 0) << "some samples partly selected";
}

TEST(ColourRangePreview, ASelectionLimitsThePartShownAndWhatTheColoursSelect)
{
    HalfRed p;
    p.paper->LayerAt(0)->Image()->MaskedFill({0, 0, 40, 20}, 0xFFFFFFFF, kRed);
    // Two squares: their bounding box is the part shown; between them nothing may be selected.
    p.Select(MaskMode::Replace, {0, 0}, {10, 10});
    p.Select(MaskMode::Add, {20, 10}, {30, 20});
    ColourRangePreview preview(*p.paper, ColorRangeTarget::ActiveLayer, 30);
    ASSERT_EQ(30, preview.Width());
    ASSERT_EQ(20, preview.Height());
    const SColorRangeEntry red = Adding(kRed, 0);
    preview.Recompute({&red, 1});
    const std::vector<uint32_t> shown = preview.CoveragePicture(ColourRangeDisplay::Greyscale);
    EXPECT_EQ(kWhite, PictureAt(shown, preview, 5, 5));
    EXPECT_EQ(kWhite, PictureAt(shown, preview, 25, 15));
    EXPECT_EQ(kBlack, PictureAt(shown, preview, 25, 5)) << "red but not selected";
    preview.Apply(red);
    EXPECT_EQ(kBlack, PictureAt(preview.CoveragePicture(ColourRangeDisplay::Greyscale), preview, 25, 5));

    // A selection that misses a smaller layer leaves nothing to show.
    p.Select(MaskMode::Replace, {20, 10}, {30, 20});
    ASSERT_EQ(1, p.paper->AddLayer(p.image, 1, 8, 8, kNormalMode, 255, true, false));
    const ColourRangePreview missed(*p.paper, ColorRangeTarget::ActiveLayer, 30);
    EXPECT_EQ(0, missed.Width());
    EXPECT_FALSE(missed.PixelAt(0, 0));
}

TEST(ColourRangePreview, TheDisplayedImageIsReadOpaque)
{
    HalfRed p;
    const SColorRangeEntry white = Adding(kWhite, 0);
    for (const auto target : {ColorRangeTarget::ActiveLayer, ColorRangeTarget::DisplayedImage}) {
        ColourRangePreview preview(*p.paper, target, 40);
        const bool displayed = target == ColorRangeTarget::DisplayedImage;
        EXPECT_EQ(displayed ? kWhite : 0x00FFFFFFu, preview.PixelAt(30, 10)) << "the paper shows through";
        preview.Recompute({&white, 1});
        EXPECT_EQ(displayed ? kWhite : kBlack,
                  PictureAt(preview.CoveragePicture(ColourRangeDisplay::Greyscale), preview, 30, 10));
    }
}

} // namespace
} // namespace pv
