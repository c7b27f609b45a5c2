// Region, filter, alpha and transform records against the pixels they must restore.
#include "UndoFixture.h"

#include "document/LayerTransforms.h"

#include <gtest/gtest.h>

namespace pv::test {
namespace {

// Every pixel different, so a restore in the wrong place shows.
void Pattern(CBlockVMTC &image, uint32_t seed)
{
    // Each pixel is computed from its x and y through a multiply, then xor'd with the seed, so two
    // images given different seeds differ and a pixel restored to the wrong spot no longer
    // matches.
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x)
            image.WritePixel(x, y, (uint32_t(x * 7 + y * 131) * 2654435761u) ^ seed);
}

// Each rectangle goes through undo, redo and a second undo, so the record must still hold the old
// pixels after it has been redone.
TEST(UndoRegion, RestoresExactlyTheRectangle)
{
    // The rectangles are x, y, width, height. The case named "uniform tiles only" covers the area
    // of the tile that the loop frees to one colour.
    const struct {
        const char *what;
        SExtent rect;
    } cases[] = {
        {"inside one tile", {3, 4, 5, 6}},
        {"across four tiles", {20, 25, 30, 20}},
        {"partly outside the image", {50, -10, 40, 30}},
        {"the whole image", {0, 0, 64, 64}},
        {"uniform tiles only", {0, 32, 32, 32}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh paper for each case, so no history from an earlier case is left to undo.
        FakePaper paper(1);
        Pattern(paper.Image(0), 1);
        // The uniform tile is made before `before` is taken, so the record must store and restore
        // that tile as well as ordinary ones.
        paper.Image(0).FreeTile(paper.Image(0).TileIndex(0, 1), 0x80402010); // one uniform tile
        const std::vector<uint32_t> before = Pixels(paper.Image(0));
        ASSERT_TRUE(paper.Stroke(0, c.rect, 0xFF00FF00));
        const std::vector<uint32_t> after = Pixels(paper.Image(0));
        // Undo brings back `before`, redo brings back `after`, and undo then gives `before` again.
        ASSERT_TRUE(paper.Undo());
        EXPECT_EQ(before, Pixels(paper.Image(0)));
        ASSERT_TRUE(paper.Redo());
        EXPECT_EQ(after, Pixels(paper.Image(0)));
        ASSERT_TRUE(paper.Undo());
        EXPECT_EQ(before, Pixels(paper.Image(0)));
    }
}

// The record must own the very block it is handed, holding the pixels as they were before the
// change, and it must refuse a copy whose size differs from the layer's.
TEST(UndoRegion, FilterRecordTakesTheCopy)
{
    FakePaper paper(1);
    Pattern(paper.Image(0), 2);
    const std::vector<uint32_t> before = Pixels(paper.Image(0));
    auto copy = std::make_unique<CBlockVMTC>();
    ASSERT_TRUE(copy->CreateAsCopy(paper.Image(0)));
    // The raw pointer is kept before the move, so it can be compared once the record owns the
    // block.
    const CBlockVMTC *handed = copy.get();
    // The push comes before the pixels change, so the record holds the pre-filter image.
    ASSERT_TRUE(paper.undo.PushFilterRecord(paper.Layer(0), std::move(copy), UndoKind::Filter));
    EXPECT_EQ(handed, paper.undo.PeekUndo()->pixels.get()) << "no second copy";
    // The change after the push is an xor over the whole image; only the record can bring the old
    // pixels back.
    paper.Image(0).XorRect({0, 0, 64, 64}, 0x00FFFFFF);
    const std::vector<uint32_t> filtered = Pixels(paper.Image(0));
    ASSERT_TRUE(paper.Undo());
    EXPECT_EQ(before, Pixels(paper.Image(0)));
    ASSERT_TRUE(paper.Redo());
    EXPECT_EQ(filtered, Pixels(paper.Image(0)));

    // A 10 x 10 copy against the 64 x 64 layer is refused.
    auto wrongSize = std::make_unique<CBlockVMTC>(10, 10);
    EXPECT_FALSE(paper.undo.PushFilterRecord(paper.Layer(0), std::move(wrongSize), UndoKind::Filter));
}

TEST(UndoAlpha, RestoresAlphaAndKeepsColour)
{
    FakePaper paper(1);
    Pattern(paper.Image(0), 3);
    const SExtent rect{10, 20, 40, 30};
    // An AlphaChange record keeps the alpha of the rectangle only.
    ASSERT_TRUE(paper.undo.PushRegionRecord(paper.Layer(0), rect, UndoKind::AlphaChange));
    // One byte per pixel of the rectangle: 40 x 30 = 1200 bytes.
    EXPECT_EQ(size_t(40 * 30), paper.undo.PeekUndo()->raw.size());
    EXPECT_FALSE(paper.undo.PeekUndo()->HoldsPixels());
    EXPECT_TRUE(paper.undo.PeekUndo()->IsHeavy());
    const std::vector<uint32_t> before = Pixels(paper.Image(0));
    paper.Image(0).SetAlpha(rect, 0);
    // The 5 x 5 square covers x 10 to 14 and y 20 to 24. It lies inside the alpha rectangle, but
    // the record holds no colour for it.
    paper.Image(0).SetColour({10, 20, 5, 5}, 0x123456); // a colour change the record does not cover
    ASSERT_TRUE(paper.Undo());
    // Alpha must match on every pixel. The whole pixel must match everywhere except in the
    // recoloured 5 x 5 square.
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const uint32_t now = paper.Image(0).Pixel(x, y), then = before[size_t(y * 64 + x)];
            // The top byte of each pixel is compared as the alpha.
            ASSERT_EQ(then >> 24, now >> 24) << x << "," << y;
            // False exactly for 10 <= x < 15 and 20 <= y < 25, the square whose colour the record
            // cannot restore.
            if (x >= 15 || y >= 25 || x < 10 || y < 20) {
                ASSERT_EQ(then, now) << x << "," << y;
            }
        }
    ASSERT_TRUE(paper.Redo());
    // (30, 30) lies inside the rectangle, so redo sets its alpha to 0 again.
    EXPECT_EQ(0u, paper.Image(0).Pixel(30, 30) >> 24);
}

// Each transform kind is applied and recorded twice. Undoing the second must leave the layer as it
// was after the first, and the records must hold no pixels.
TEST(UndoTransform, SelfInverseAndWithoutPixels)
{
    const UndoKind kinds[] = {UndoKind::FlipHorizontal, UndoKind::FlipVertical, UndoKind::Negative, UndoKind::HalfTurn,
                              UndoKind::InvertAlpha};
    for (UndoKind kind : kinds) {
        SCOPED_TRACE(UndoKindName(int(kind)));
        FakePaper paper(1);
        Pattern(paper.Image(0), 4);
        const SExtent whole{0, 0, 64, 64};
        // Two applications of one of these kinds leave the pattern as it was, so `twice` equals
        // the starting image.
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(TransformLayerImage(paper.Layer(0), kind, whole));
            ASSERT_TRUE(paper.undo.PushRegionRecord(paper.Layer(0), whole, kind));
        }
        const std::vector<uint32_t> twice = Pixels(paper.Image(0));
        ASSERT_TRUE(paper.Undo());
        // The pattern must actually change under each kind, or this check could not tell the
        // states apart.
        EXPECT_NE(twice, Pixels(paper.Image(0)));
        ASSERT_TRUE(TransformLayerImage(paper.Layer(0), kind, whole));
        EXPECT_EQ(twice, Pixels(paper.Image(0))) << "the undo left the layer as after the first transform";
        ASSERT_TRUE(TransformLayerImage(paper.Layer(0), kind, whole));
        // With one record waiting to undo and one to redo, history memory is still zero and no
        // record counts as heavy.
        EXPECT_EQ(0, paper.undo.MemoryUsed());
        EXPECT_EQ(0, paper.undo.UndoList().HeavyCount());
    }
}

// A 100 x 80 layer seen through a 60 x 50 paper window at (10, 5).
bool WithHiddenArea(CLayerData &layer)
{
    // The layer is larger than the paper: 30 columns are hidden on the right (100 - 60 - 10) and
    // 25 rows at the bottom (80 - 50 - 5).
    if (!layer.CreateImage(100, 80, kNormalMode))
        return false;
    layer.paperWidth = 60;
    layer.paperHeight = 50;
    layer.offsetX = 10;
    layer.offsetY = 5;
    return true;
}

// Whole-image transforms move the paper window so that it shows the mirrored content. A transform
// of only part of the image leaves the window where it is.
TEST(UndoTransform, FlipsMirrorTheOffset)
{
    CLayerData layer(0, false);
    ASSERT_TRUE(WithHiddenArea(layer));
    ASSERT_TRUE(TransformLayerImage(layer, UndoKind::FlipHorizontal, {0, 0, 100, 80}));
    // After a horizontal flip the right margin becomes the left one: 100 - 60 - 10 = 30.
    EXPECT_EQ(30, layer.offsetX);
    EXPECT_EQ(5, layer.offsetY);
    ASSERT_TRUE(TransformLayerImage(layer, UndoKind::HalfTurn, {0, 0, 100, 80}));
    EXPECT_EQ(10, layer.offsetX);
    // A half turn mirrors both axes: 100 - 60 - 30 = 10 and 80 - 50 - 5 = 25.
    EXPECT_EQ(25, layer.offsetY);
    ASSERT_TRUE(TransformLayerImage(layer, UndoKind::FlipVertical, {0, 0, 50, 80}));
    // The rectangle is 50 wide, not the whole 100, so the offsets stay as they were.
    EXPECT_EQ(25, layer.offsetY) << "a part of the image moves no window";
}

TEST(UndoTransform, CanvasTurnCarriesThePaperWindow)
{
    CLayerData layer(0, false);
    ASSERT_TRUE(WithHiddenArea(layer));
    // The window starts at (10, 5), so this layer pixel is the paper's top-left corner.
    layer.Image()->WritePixel(10, 5, 0xFF0000FF); // paper (0, 0)
    for (bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise);
        // Both passes of the loop turn the same source layer, each the opposite way.
        std::unique_ptr<CLayerData> turned = TurnLayerWithCanvas(layer, clockwise);
        ASSERT_TRUE(turned);
        // The turned layer keeps the source's serial, and the 60 x 50 paper becomes 50 x 60.
        EXPECT_EQ(layer.serial, turned->serial);
        EXPECT_EQ(50, turned->paperWidth);
        EXPECT_EQ(60, turned->paperHeight);
        // Clockwise the paper's top-left corner goes to its top-right, the other way to its
        // bottom-left.
        const int32_t px = clockwise ? 49 : 0, py = clockwise ? 0 : 59;
        // Paper coordinates plus the turned layer's offsets give the pixel in the layer image.
        EXPECT_EQ(0xFF0000FFu, turned->Image()->Pixel(px + turned->offsetX, py + turned->offsetY));
        std::unique_ptr<CLayerData> back = TurnLayerWithCanvas(*turned, !clockwise);
        // Turning back the other way puts the window at (10, 5) again.
        EXPECT_EQ(10, back->offsetX);
        EXPECT_EQ(5, back->offsetY);
    }
}

// A FlipVisibleHorizontal record is pushed with an empty rectangle. Its undo must act on the
// layers that were visible when it was pushed, not on those visible at undo time.
TEST(UndoTransform, VisibleLayersAreTheOnesThatTurned)
{
    FakePaper paper(3);
    for (int32_t i = 0; i < 3; ++i)
        Pattern(paper.Image(i), uint32_t(10 + i));
    paper.Layer(2).visible = false;
    std::vector<std::vector<uint32_t>> before;
    for (int32_t i = 0; i < 3; ++i)
        before.push_back(Pixels(paper.Image(i)));
    for (int32_t i = 0; i < 2; ++i)
        TransformLayerImage(paper.Layer(i), UndoKind::FlipVisibleHorizontal, {0, 0, 64, 64});
    ASSERT_TRUE(paper.undo.PushRegionRecord(paper.Layer(0), {}, UndoKind::FlipVisibleHorizontal));
    // Visibility changes in between; the undo must still turn back exactly layers 0 and 1.
    paper.Layer(1).visible = false;
    paper.Layer(2).visible = true;
    ASSERT_TRUE(paper.Undo());
    // Layer 2 was never flipped and must be unchanged, even though it is now visible.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(before[size_t(i)], Pixels(paper.Image(i))) << "layer " << i;
}

// A stroke record names its layer by serial. After the layer is deleted and the deletion undone,
// the stroke's undo must find the same layer again.
TEST(UndoRegion, DeletedLayerComesBackForItsStroke)
{
    FakePaper paper(2);
    Pattern(paper.Image(1), 5);
    const std::vector<uint32_t> before = Pixels(paper.Image(1));
    const int32_t serial = paper.Layer(1).serial;
    paper.Stroke(1, {5, 5, 40, 40}, 0xFF0000FF);
    UndoKeep keep;
    // Detach takes the layer out of the stack and hands ownership to the record's keep.
    keep.layer = paper.stack->Detach(1);
    ASSERT_TRUE(paper.undo.PushStructureRecord(UndoKind::DeleteLayer, serial, std::move(keep)));
    ASSERT_EQ(1, paper.stack->Count());
    ASSERT_TRUE(paper.Undo());
    ASSERT_EQ(2, paper.stack->Count());
    // The layer comes back at its old index, with its old serial.
    EXPECT_EQ(serial, paper.Layer(1).serial);
    ASSERT_TRUE(paper.Undo()) << "the stroke applies to the layer again";
    EXPECT_EQ(before, Pixels(paper.Image(1)));
}

// When a record's layer has gone with no record of its own, the undo fails, one warning is given,
// and the history is emptied.
TEST(UndoRegion, RecordOfAVanishedLayerIsDropped)
{
    FakePaper paper(2);
    paper.Stroke(0, {0, 0, 8, 8}, 0xFF000000);
    paper.Stroke(1, {0, 0, 8, 8}, 0xFF000000);
    paper.stack->Delete(1); // gone without a record
    EXPECT_FALSE(paper.Undo());
    EXPECT_EQ(1u, paper.messages.warnings.size());
    // Layer 0's stroke record is dropped too, though its layer still exists.
    EXPECT_FALSE(paper.undo.CanUndo()) << "the whole history is cleared";
    EXPECT_FALSE(paper.undo.CanRedo());
}

} // namespace
} // namespace pv::test
