// Layers and the layer stack: creation, names, order, thumbnails, serial lookups and merges.
#include "StackFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pv {
namespace {

using test::RecordedMessages;
using test::Serials;

TEST(LayerStack, AddingNamingAndOrder)
{
    RecordedMessages messages;
    CLayerMngr m;
    // Warnings go to the recorded host so the exact messages can be compared.
    m.SetMessageHost(messages);
    m.SetPaperSize(64, 48);
    // An empty stack has no active layer; adding the first layer makes it active.
    EXPECT_EQ(-1, m.Active());
    EXPECT_EQ(0, m.AddLayer(0, 64, 48, kNormalMode, false, 255, true)) << "index 0 of an empty list appends";
    EXPECT_EQ(0, m.Active());
    // The numbers in the names follow the positions 1 to 3, and the next default name carries 4.
    m.NameFromCounter(0, 1);
    EXPECT_EQ(1, m.AppendLayer(64, 48, 0, false, 200, true));
    m.NameFromCounter(1, 1);
    // The third layer is added hidden, so two of three are visible and the snapshot marks it 0.
    EXPECT_EQ(2, m.AppendLayer(64, 48, 1, false, 255, false));
    m.NameFromCounter(2, 1);
    EXPECT_EQ("ﾚｲﾔ1", m.At(0)->name);
    EXPECT_EQ("ﾚｲﾔ3", m.At(2)->name);
    EXPECT_EQ("ﾚｲﾔ4", m.NextDefaultName());
    EXPECT_EQ(200, m.At(1)->opacity);
    EXPECT_EQ(2, m.VisibleCount());
    EXPECT_EQ((std::vector<uint8_t>{1, 1, 0}), m.VisibilitySnapshot());

    const std::vector<int32_t> before = Serials(m);
    EXPECT_EQ(2, m.Move(2, 0)) << "the bottom layer of three to the top";
    // Move takes the destination first and returns it: the layer from index 0 ends at index 2, and
    // the other two each move down one.
    EXPECT_EQ((std::vector<int32_t>{before[1], before[2], before[0]}), Serials(m));
    // Every layer's index field is renumbered to match its new position.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(i, m.At(i)->index);
    // A move onto the same index changes nothing and returns -1.
    EXPECT_EQ(-1, m.Move(1, 1));
    EXPECT_EQ(2, m.Move(99, 0)) << "the destination is clamped";

    EXPECT_EQ(-1, m.AddLayer(-1, 64, 48, 3, false, 255, true));
    EXPECT_EQ((std::vector<std::string>{"不正なﾚｲﾔｲﾝﾃﾞｯｸｽです!"}), messages.warnings);
    EXPECT_EQ(-1, m.AddLayer(3, 40000, 48, 3, false, 255, true)) << "an image that cannot be made";
    EXPECT_EQ("ﾚｲﾔの初期化に失敗しました!", messages.warnings.back());
    // Neither failed add changed the stack.
    EXPECT_EQ(3, m.Count());

    const int32_t gone = m.SerialAt(1);
    m.Delete(1);
    EXPECT_EQ(-1, m.IndexOfSerial(gone));
    EXPECT_EQ(1, m.IndexOfSerial(before[1])) << "order now: old 2, old 1";
    // Deleting the active layer at the last index pulls the active index back onto the one layer
    // that is left.
    m.SetActive(1);
    m.Delete(1);
    EXPECT_EQ(0, m.Active()) << "clamped after a delete";
    EXPECT_TRUE(m.ShowOnly(0));
    // With only layer 0 visible, toggling leaves no layer visible.
    m.ToggleAll();
    EXPECT_EQ(-1, m.FirstVisible());
    m.DeleteAll();
    EXPECT_EQ(-1, m.Active());
}

TEST(LayerStack, NewLayersTakeTheFillColourOfTheirMode)
{
    CLayerData layer(0, false);
    ASSERT_TRUE(layer.CreateImage(40, 40, 0));
    // The mode's fill colour is read back with no tile allocated, so the blank image costs no tile
    // memory.
    EXPECT_EQ(LayerParam(0).fillColour, layer.Image()->Pixel(39, 39));
    EXPECT_EQ(0, layer.Image()->AllocatedTiles());
    EXPECT_TRUE(layer.visible);
    CLayerData fresh(1, false);
    // A layer built with 1 as its first argument starts hidden, one built with 0 starts visible,
    // and dither starts at 255.
    EXPECT_FALSE(fresh.visible);
    EXPECT_EQ(255, fresh.ditherAmount);
    // Serials grow with each new layer, so a later layer never shares an earlier layer's serial.
    EXPECT_GT(fresh.serial, layer.serial);
}

TEST(LayerStack, ThumbnailsFitTheirBox)
{
    struct Case {
        int32_t w, h, tw, th;
    } cases[] = {{200, 50, 33, 8}, {50, 200, 8, 33}, {1, 1000, 1, 33}, {1000, 1, 33, 1}, {40, 40, 33, 33}};
    for (const Case &c : cases) {
        CLayerData layer(0, false);
        ASSERT_TRUE(layer.CreateImage(c.w, c.h, 3));
        EXPECT_EQ(c.tw, layer.Thumbnail().Width()) << c.w << "x" << c.h;
        EXPECT_EQ(c.th, layer.Thumbnail().Height()) << c.w << "x" << c.h;
    }
}

TEST(LayerStack, AttributeChangesRepaintEveryNonEmptyTile)
{
    CLayerData layer(0, false);
    ASSERT_TRUE(layer.CreateImage(100, 100, 3));
    layer.Image()->SetAlpha({0, 0, 32, 32}, 255);
    layer.Image()->WritePixel(90, 90, 0xFF000000);
    // Draining the changed list first leaves only the tiles that the opacity change marks.
    layer.Image()->TakeChangedTiles();
    layer.SetOpacity(128);
    // Tile 0 holds the opaque corner and tile 10 holds (90, 90); the other tiles are empty, so
    // they are not listed.
    EXPECT_EQ((std::vector<int32_t>{0, 10}), layer.Image()->TakeChangedTiles());
    layer.SetOpacity(128);
    EXPECT_TRUE(layer.Image()->TakeChangedTiles().empty()) << "no change, no repaint";
}

// Two layers with different offsets: a 64 x 64 lower layer and a 40 x 40 upper layer sticking
// out by 8 pixels to the left and top.
void TwoLayers(CLayerMngr &m)
{
    m.SetPaperSize(64, 64);
    m.AppendLayer(64, 64, kNormalMode, false, 255, true);
    m.AppendLayer(40, 40, kNormalMode, false, 160, true);
    CLayerData &lower = *m.At(0), &upper = *m.At(1);
    lower.Image()->SetEveryTile(0xFF2040C0);
    // The lower layer's 200 opacity is folded into the merged pixels, which is why the merged
    // layer reports 255.
    lower.SetOpacity(200);
    lower.name = "下";
    upper.offsetX = 8;
    upper.offsetY = 8;
    upper.Image()->SetEveryTile(0x80FF0000);
    // Upper (20, 20) is paper (12, 12), the one place where an opaque green pixel sits over the
    // lower blue.
    upper.Image()->WritePixel(20, 20, 0xFF00FF00);
}

TEST(LayerStack, MergeCoversBothLayersAndAgreesAcrossVariants)
{
    CLayerMngr zero, three;
    TwoLayers(zero);
    TwoLayers(three);
    const int32_t lowerSerial = zero.At(0)->serial;
    // Variants 0 and 3 must give the same pixels at every place of the 72 x 72 result.
    ASSERT_TRUE(zero.Merge(0, 1, false, 0));
    ASSERT_TRUE(three.Merge(0, 1, false, 3));
    const CLayerData &merged = *zero.At(0);
    EXPECT_EQ(72, merged.Image()->Width()) << "the union of both image rectangles";
    // The upper layer reaches 8 pixels left of and above the paper, so the union is 64 + 8 = 72
    // wide with the paper at image x 8.
    EXPECT_EQ(8, merged.offsetX);
    EXPECT_EQ(lowerSerial, merged.serial);
    EXPECT_EQ("下", merged.name);
    EXPECT_EQ(255, merged.opacity);
    EXPECT_EQ(2, zero.Count()) << "the upper layer stays for the caller to remove";
    const CBlockVMTC &a = *zero.At(0)->Image(), &b = *three.At(0)->Image();
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 72; ++x)
            ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
    uint32_t expected = 0xC82040C0; // the lower pixel with the lower opacity 200 folded in
    LayerParam(kNormalMode).merge(&expected, 0xFF00FF00, 160);
    EXPECT_EQ(expected, a.Pixel(20, 20)) << "the upper pixel (20, 20) lands at paper (12, 12)";
    // Image (70, 2) is paper (62, -6): above the lower layer and to the right of the upper one,
    // which spans paper x -8..32.
    EXPECT_EQ(0u, a.Pixel(70, 2) >> 24) << "outside both layers stays transparent";

    CLayerMngr kept;
    TwoLayers(kept);
    std::unique_ptr<CLayerData> old;
    // With the keep flag set, the replaced lower layer is handed out through the last argument.
    ASSERT_TRUE(kept.Merge(0, 1, true, 0, &old));
    ASSERT_TRUE(old);
    EXPECT_EQ(64, old->Image()->Width()) << "the old lower layer is handed back for undo";
}

TEST(LayerStack, AFailedMergeLeavesTheStackAsItWas)
{
    CLayerMngr m;
    TwoLayers(m);
    const std::vector<int32_t> before = Serials(m);
    CLayerData *lower = m.At(0);
    // Neither the unknown variant nor the missing upper index may change the order, the lower
    // layer object or its unfolded opacity of 200.
    EXPECT_FALSE(m.Merge(0, 1, false, 4)) << "no variant 4";
    EXPECT_FALSE(m.Merge(0, 5, false, 0));
    EXPECT_EQ(before, Serials(m));
    EXPECT_EQ(lower, m.At(0));
    EXPECT_EQ(200, m.At(0)->opacity);
}

TEST(LayerStack, ResizedCopiesAndOffsets)
{
    CLayerData layer(0, false);
    ASSERT_TRUE(layer.CreateImage(50, 40, 3));
    layer.Image()->WritePixel(0, 0, 0xFF112233);
    // The 50 x 40 image is placed at (10, 5) in a 70 x 60 copy, so old (0, 0) moves there and
    // offsetX becomes 10.
    auto bigger = layer.ResizedCopy(70, 60, {10, 5});
    ASSERT_TRUE(bigger);
    EXPECT_EQ(0xFF112233u, bigger->Image()->Pixel(10, 5));
    EXPECT_EQ(10, bigger->offsetX);
    EXPECT_TRUE(bigger->HasHiddenArea());
    EXPECT_TRUE(bigger->OffsetsInRange(false));
    bigger->offsetX = 30;
    // With the clamp flag, an out-of-range offset is reported as false and pulled back to 70 - 50
    // = 20.
    EXPECT_FALSE(bigger->OffsetsInRange(true));
    EXPECT_EQ(20, bigger->offsetX) << "clamped to image width - paper width";
    const SEdgeRect r = bigger->ImageRectOnPaper();
    // The image starts 20 pixels left of the paper and ends at 70 - 20 = 50.
    EXPECT_EQ(-20, r.left);
    EXPECT_EQ(50, r.right);
}

} // namespace
} // namespace pv
