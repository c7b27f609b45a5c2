// Masks and the mask list: the four combination modes with their size rules, inversion
// against the paper, inflate and deflate, masks from layers.
#include "document/CLayerData.h"
#include "selection/CMaskMngr.h"

#include <gtest/gtest.h>

#include <memory>

namespace pv {
namespace {

// A w x h region of one value.
std::unique_ptr<TChannel> Region(int32_t w, int32_t h, uint8_t value)
{
    // The channel is filled after construction, so every pixel of the returned region holds value;
    // callers dereference the pointer inside one expression, so it lives just long enough for
    // CombineRegion to read it.
    auto r = std::make_unique<TChannel>(w, h);
    r->Fill(value);
    return r;
}

// A mask that has never held a region has no image, so the helper reports width 0 instead of
// reading through a null image.
int32_t Width(const CMaskData &m) { return m.Image() ? m.Image()->Width() : 0; }

TEST(Masks, TheListStartsWithOneEmptyMask)
{
    CMaskMngr masks(100, 80);
    ASSERT_EQ(1, masks.Count());
    EXPECT_EQ("ﾏｽｸ1", masks.Current()->name);
    EXPECT_FALSE(masks.Current()->IsPresent());
    // Select with an index one past the end (Count()) appends a new mask and makes it current;
    // ScalingWithThePaper relies on the same call to add an empty second mask.
    EXPECT_TRUE(masks.Select(1)) << "selecting the index after the last appends a mask";
    EXPECT_EQ("ﾏｽｸ2", masks.At(1)->name);
    EXPECT_EQ(1, masks.CurrentIndex());
    EXPECT_TRUE(masks.Move(1, 0));
    EXPECT_EQ("ﾏｽｸ2", masks.At(0)->name);
    EXPECT_TRUE(masks.Remove(0));
    EXPECT_FALSE(masks.Remove(0)) << "the list keeps at least one mask";
}

TEST(Masks, CombiningRegions)
{
    CMaskMngr masks(100, 80);
    // A 20 x 10 region placed at paper (10, 10) gives ox -10, so the origin field holds the
    // negated paper position; ValueAt takes paper coordinates, which is why (10, 10) is inside and
    // (9, 10) is not.
    ASSERT_TRUE(masks.CombineRegion(0, *Region(20, 10, 200), {10, 10}, MaskMode::Replace));
    const CMaskData &m = *masks.At(0);
    EXPECT_EQ(20, Width(m));
    EXPECT_EQ(-10, m.ox);
    EXPECT_EQ("ﾏｽｸ1", m.name) << "combinations keep the name";
    EXPECT_EQ(200, m.ValueAt(10, 10));
    EXPECT_EQ(0, m.ValueAt(9, 10));
    EXPECT_EQ(0, m.ValueAt(-50, -50)) << "outside its image a mask is 0";

    // Add a region beside it: the mask grows to the union.
    ASSERT_TRUE(masks.CombineRegion(0, *Region(5, 5, 255), {40, 30}, MaskMode::Add));
    // The union spans x 10..30 from the first region and 40..45 from the second, so the width is
    // 45 - 10 = 35.
    EXPECT_EQ(35, Width(*masks.At(0)));
    EXPECT_EQ(255, masks.At(0)->ValueAt(42, 32));
    EXPECT_EQ(200, masks.At(0)->ValueAt(12, 12));

    // Subtract keeps size and origin and never changes the mask it replaces.
    auto before = masks.CombineRegion(0, *Region(10, 10, 100), {5, 5}, MaskMode::Subtract);
    ASSERT_TRUE(before);
    EXPECT_EQ(200, before->ValueAt(12, 12)) << "the old mask is intact for undo";
    EXPECT_EQ(35, Width(*masks.At(0)));
    EXPECT_EQ(-10, masks.At(0)->ox);
    // At (20, 12) the subtracted region, which spans x 5..15, does not reach, so the old 200
    // stays.
    EXPECT_EQ(155, masks.At(0)->ValueAt(12, 12)) << "min(200, 255 - 100)";
    EXPECT_EQ(200, masks.At(0)->ValueAt(20, 12));

    // Intersect with a region elsewhere: nothing is left.
    ASSERT_TRUE(masks.CombineRegion(0, *Region(5, 5, 255), {80, 70}, MaskMode::Intersect));
    SEdgeRect box;
    EXPECT_FALSE(masks.At(0)->Image()->NonZeroBox(box));

    CMaskMngr empty(100, 80);
    // With no image in the mask, Subtract and Intersect have nothing to work on, and CombineRegion
    // returns a null previous mask.
    EXPECT_FALSE(empty.CombineRegion(0, *Region(5, 5, 255), {0, 0}, MaskMode::Subtract)) << "nothing to subtract from";
    EXPECT_FALSE(empty.CombineRegion(0, *Region(5, 5, 255), {0, 0}, MaskMode::Intersect));
}

TEST(Masks, AddingBeyondThePaperIsCroppedToIt)
{
    CMaskMngr masks(100, 80);
    masks.CombineRegion(0, *Region(20, 10, 255), {10, 10}, MaskMode::Replace);
    masks.CombineRegion(0, *Region(30, 30, 255), {90, 70}, MaskMode::Add);
    const SEdgeRect r = masks.At(0)->Rect();
    EXPECT_EQ(10, r.left);
    // The added region spans 90..120 by 70..100 on a 100 x 80 paper; the union is cut at right 100
    // and bottom 80, while left keeps the first region's 10.
    EXPECT_EQ(100, r.right);
    EXPECT_EQ(80, r.bottom);
}

TEST(Masks, InvertingCoversThePaper)
{
    CMaskMngr masks(50, 40);
    masks.CombineRegion(0, *Region(20, 20, 255), {40, 30}, MaskMode::Replace); // partly outside
    // The old mask covers 40..60 by 30..50, which runs past the 50 x 40 paper.
    ASSERT_TRUE(masks.Invert(0));
    const CMaskData &m = *masks.At(0);
    EXPECT_EQ(255, m.ValueAt(0, 0)) << "paper outside the old mask becomes selected";
    EXPECT_EQ(0, m.ValueAt(45, 35));
    // The inverted image covers the paper together with the old mask's area beyond it, so (55, 45)
    // reads 0 rather than falling outside the image.
    EXPECT_EQ(0, m.ValueAt(55, 45)) << "the old mask beyond the paper inverts too";

    CMaskMngr none(50, 40);
    ASSERT_TRUE(none.Invert(0));
    EXPECT_EQ(50, Width(*none.At(0))) << "an empty mask inverts to the whole paper";
    EXPECT_EQ(255, none.At(0)->ValueAt(49, 39));
}

TEST(Masks, InflateAndDeflate)
{
    CMaskMngr masks(100, 100);
    masks.CombineRegion(0, *Region(10, 10, 255), {20, 20}, MaskMode::Replace);
    // With false the mask shrinks: the image first grows to 12 wide, then the rim of 20..29
    // clears, leaving 21..28 selected.
    ASSERT_TRUE(masks.Inflate(0, 1, false));
    const CMaskData &shrunk = *masks.At(0);
    EXPECT_EQ(12, Width(shrunk)) << "the image first grew by one pixel on every side";
    EXPECT_EQ(0, shrunk.ValueAt(20, 20));
    EXPECT_EQ(255, shrunk.ValueAt(21, 21));
    EXPECT_EQ(255, shrunk.ValueAt(28, 28));
    EXPECT_EQ(0, shrunk.ValueAt(29, 28));

    CMaskMngr dot(100, 100);
    // The single lit pixel sits at (4, 4) of a region placed at (50, 50), so growing by 1 should
    // select paper 53..55 on both axes.
    auto one = Region(9, 9, 0);
    one->At(4, 4) = 255;
    dot.CombineRegion(0, *one, {50, 50}, MaskMode::Replace);
    ASSERT_TRUE(dot.Inflate(0, 1, true));
    int selected = 0;
    for (int y = 45; y < 65; ++y)
        for (int x = 45; x < 65; ++x)
            selected += dot.At(0)->ValueAt(x, y) == 255;
    EXPECT_EQ(9, selected) << "one pixel grows into a 3 x 3 block";
    EXPECT_EQ(255, dot.At(0)->ValueAt(53, 53));
}

TEST(Masks, SelectionCommands)
{
    CLayerData layer(0, false);
    ASSERT_TRUE(layer.CreateImage(60, 40, 3));
    CMaskMngr masks(60, 40);
    ASSERT_TRUE(masks.SelectAll(layer.ImageRectOnPaper()));
    EXPECT_EQ(255, masks.Current()->ValueAt(59, 39));
    // Moving right by 5 clears (2, 2) and selects (62, 2) even though it lies beyond the 60-wide
    // paper, so a move does not crop; a zero move returns false.
    EXPECT_TRUE(masks.MoveBy(5, 0));
    EXPECT_EQ(0, masks.Current()->ValueAt(2, 2));
    EXPECT_EQ(255, masks.Current()->ValueAt(62, 2));
    EXPECT_FALSE(masks.MoveBy(0, 0));
    // Deselect empties the current mask but keeps its entry and its name.
    ASSERT_TRUE(masks.Deselect());
    EXPECT_FALSE(masks.Current()->IsPresent());
    EXPECT_EQ("ﾏｽｸ1", masks.Current()->name);
}

} // namespace
} // namespace pv

namespace pv {
namespace {

TEST(Masks, ScalingWithThePaper)
{
    CMaskMngr masks(100, 80);
    auto region = std::make_unique<TChannel>(20, 10);
    region->Fill(255);
    masks.CombineRegion(0, *region, {40, 20}, MaskMode::Replace);
    masks.Select(1); // an empty second mask, current
    for (bool smooth : {false, true}) {
        // ScaledTo builds a new list and leaves masks as it was; for this hard-edged rectangle
        // both modes give 20 x 10 at (40, 20) halved to 10 x 5 at (20, 10).
        auto half = masks.ScaledTo(50, 40, smooth);
        ASSERT_TRUE(half);
        const CMaskData &m = *half->At(0);
        ASSERT_TRUE(m.Image());
        EXPECT_EQ(10, m.Image()->Width()) << "half size";
        EXPECT_EQ(5, m.Image()->Height());
        EXPECT_EQ(-20, m.ox) << "half origin";
        EXPECT_EQ(255, m.ValueAt(22, 12));
        EXPECT_EQ("ﾏｽｸ1", m.name);
        EXPECT_FALSE(half->At(1)->Image()) << "empty masks stay empty";
        EXPECT_EQ(1, half->CurrentIndex());
    }
    // A 1 x 1 paper is 1/100 of the width, so the 20-pixel region scales to less than one pixel.
    auto tiny = masks.ScaledTo(1, 1, false);
    ASSERT_TRUE(tiny);
    EXPECT_FALSE(tiny->At(0)->Image()) << "a mask that scales to no pixels becomes empty";
}

} // namespace
} // namespace pv
