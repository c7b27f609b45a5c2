// The undo lists: the count limits with heavy records and the slack, changing the counts,
// the plain manager of a layer, failed pushes and the memory the records hold.
#include "UndoFixture.h"

#include <gtest/gtest.h>

namespace pv::test {
namespace {

// Kinds of a list's records from index 0 on; the tests below show index 0 holding the newest
// record.
std::vector<UndoKind> Kinds(const CUndoList &list)
{
    std::vector<UndoKind> kinds;
    for (int32_t i = 0; i < list.Count(); ++i)
        kinds.push_back(list.At(i)->kind);
    return kinds;
}

TEST(UndoLimits, HeavyRecordsAndTheSlack)
{
    {
        FakePaper paper(1, 3);
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(paper.Stroke(0, {i, i, 4, 4}, 0xFF000000u + uint32_t(i)));
        // Strokes are heavy records, and the limit here is 3. Stroke i has rect x = i, so after
        // the fourth push the kept strokes read x 3, 2, 1 from index 0, and stroke 0 is gone.
        EXPECT_EQ(3, paper.undo.UndoCount()) << "four strokes keep the newest three";
        EXPECT_EQ(1, paper.undo.UndoList().At(2)->rect.x) << "the oldest went";
    }
    {
        FakePaper paper(1, 3);
        for (int i = 0; i < 3; ++i)
            paper.Stroke(0, {i, i, 4, 4}, 0xFF000000);
        // Three strokes already fill the limit of 3, so this light push still drops the oldest
        // stroke, leaving the opacity record above two strokes.
        ASSERT_TRUE(paper.undo.PushAttributeRecord(&paper.Layer(0), UndoKind::Opacity));
        // The heavy count is brought below the limit before every push, light or heavy.
        EXPECT_EQ((std::vector<UndoKind>{UndoKind::Opacity, UndoKind::Stroke, UndoKind::Stroke}), Kinds(paper.undo.UndoList()));
    }
    {
        FakePaper paper(1, 3);
        // Only light records are pushed, so the count stops at 35, the heavy limit 3 plus the
        // slack the message names.
        for (int i = 0; i < 40; ++i)
            paper.undo.PushAttributeRecord(&paper.Layer(0), UndoKind::Opacity);
        EXPECT_EQ(35, paper.undo.UndoCount()) << "undo count plus the slack of light records";
    }
}

TEST(UndoLimits, ChangingTheCounts)
{
    FakePaper paper(1, 8);
    paper.undo.PushAttributeRecord(&paper.Layer(0), UndoKind::Opacity);
    for (int i = 0; i < 5; ++i)
        paper.Stroke(0, {0, 0, 8, 8}, 0xFF000000u + uint32_t(i));
    // The undo list now holds opacity, five strokes, opacity, newest last.
    paper.undo.PushAttributeRecord(&paper.Layer(0), UndoKind::Opacity);
    paper.Undo();
    // Two undos move the newest opacity and the newest stroke to the redo list, leaving four
    // strokes and one opacity to undo.
    paper.Undo();

    EXPECT_FALSE(paper.undo.SetCounts(8, 8)) << "nothing changes";
    // The undo count 2 caps the redo limit asked as 5, and of the four heavy strokes only two
    // stay.
    EXPECT_TRUE(paper.undo.SetCounts(2, 5));
    EXPECT_EQ(2, paper.undo.RedoLimit()) << "the redo count never exceeds the undo count";
    EXPECT_EQ(2, paper.undo.UndoList().HeavyCount());
    EXPECT_EQ(UndoKind::Stroke, paper.undo.UndoList().At(1)->kind) << "the oldest went first";

    // With an undo count of 0 both lists lose every heavy record and the history switches off.
    EXPECT_TRUE(paper.undo.SetCounts(0, 3));
    EXPECT_EQ(0, paper.undo.UndoList().HeavyCount());
    EXPECT_EQ(0, paper.undo.RedoList().HeavyCount());
    EXPECT_FALSE(paper.undo.Enabled());
    EXPECT_FALSE(paper.Stroke(0, {0, 0, 4, 4}, 0xFF000000)) << "pushes are off";
    EXPECT_TRUE(paper.messages.warnings.empty()) << "a disabled history is no failure";
}

TEST(UndoLimits, LayerHistoryHasFixedCapacity)
{
    // A layer's own plain manager, apart from any paper history; its limit reads 8 without any
    // count being set in this test.
    CLayerData layer(0, true);
    ASSERT_TRUE(layer.CreateImage(40, 40, kNormalMode));
    CUndoMngr &undo = *layer.Undo();
    EXPECT_EQ(8, undo.UndoLimit());
    // Each push stores the image before fill i, so push i holds fill i - 1 (the blank image for i
    // = 0). Ten pushes keep the newest eight, pushes 2 to 9, holding fills 1 to 8.
    for (uint32_t i = 0; i < 10; ++i) {
        ASSERT_TRUE(undo.PushRegion(0, layer, UndoKind::LayerOwnRegion, {0, 0, 40, 40}, *layer.Image()));
        layer.Image()->MaskedFill({0, 0, 40, 40}, 0xFFFFFFFF, 0xFF000000 | i);
    }
    EXPECT_EQ(8, undo.UndoCount());
    SExtent rect;
    // Undoing push 9 brings back fill 8, and that step goes to the redo list.
    ASSERT_TRUE(undo.UndoRegion(*layer.Image(), rect));
    EXPECT_EQ(0xFF000008u, layer.Image()->Pixel(39, 39));
    EXPECT_TRUE(layer.CanRedo());

    // A copy of the layer copies its history, pixels duplicated.
    CLayerData copy(0, true);
    ASSERT_TRUE(copy.CreateAsCopyOf(layer));
    EXPECT_EQ(undo.UndoCount(), copy.Undo()->UndoCount());
    // The copy's history must stay usable after the original's image and history are released,
    // which the checks below rely on.
    layer.ReleaseImage();
    EXPECT_FALSE(layer.CanUndo()) << "releasing the image clears the history";
    // The copy's next undo reaches push 8, holding fill 7; two redos return to fill 8, then fill
    // 9, after which nothing is left to redo.
    ASSERT_TRUE(copy.Undo()->UndoRegion(*copy.Image(), rect));
    EXPECT_EQ(0xFF000007u, copy.Image()->Pixel(0, 0));
    ASSERT_TRUE(copy.Undo()->RedoRegion(*copy.Image(), rect));
    ASSERT_TRUE(copy.Undo()->RedoRegion(*copy.Image(), rect));
    EXPECT_EQ(0xFF000009u, copy.Image()->Pixel(0, 0));
    EXPECT_FALSE(copy.CanRedo());
}

// A manager whose list cannot grow, as when memory runs out.
class FailingUndoMngr : public CUndoMngrEx {
public:
    // Refuses every record while fail is set and otherwise hands it to the base manager.
    bool PushUndo(std::unique_ptr<CUndoData> record) override { return !fail && CUndoMngrEx::PushUndo(std::move(record)); }
    bool fail = false;
};

TEST(UndoLimits, FailedPushClearsBothLists)
{
    FakePaper paper(1);
    // A second manager bound to the fake paper and its stack, so that the failing push is under
    // the test's control.
    FailingUndoMngr undo;
    undo.SetMessageHost(paper.messages);
    undo.Create(&paper, CUndoMngrEx::kSlack, 8, 8, paper.stack.get());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(undo.PushRegionRecord(paper.Layer(0), {0, 0, 8, 8}, UndoKind::Stroke));
    int32_t index = 0;
    SEdgeRect rect;
    // One undo puts a record on the redo list, so the failed push below must clear both lists, not
    // just the undo list.
    ASSERT_TRUE(undo.Undo(index, &paper.Layer(0), rect));
    undo.fail = true;
    EXPECT_FALSE(undo.PushAttributeRecord(&paper.Layer(0), UndoKind::Opacity));
    EXPECT_FALSE(undo.CanUndo()) << "older records would apply across the unrecorded change";
    EXPECT_FALSE(undo.CanRedo());
    EXPECT_EQ((std::vector<std::string>{CUndoMngr::kPushFailedMessage}), paper.messages.warnings);

    undo.fail = false;
    // Each of these is refused before reaching the list, and the cleared history stays empty.
    EXPECT_FALSE(undo.PushRegionRecord(paper.Layer(0), {0, 0, 8, 8}, UndoKind::Opacity)) << "a kind of another type";
    EXPECT_FALSE(undo.PushAttributeRecord(&paper.Layer(0), UndoKind::Stroke));
    EXPECT_FALSE(undo.PushStructureRecord(UndoKind::NewLayer, 12345, {})) << "a layer that is not in the stack";
    EXPECT_FALSE(undo.CanUndo());
}

TEST(UndoMemory, CountsWhatTheRecordsHold)
{
    FakePaper paper(2);
    CUndoMngrEx &undo = paper.undo;
    // A tile is 32 x 32 pixels of 4 bytes: 4096 bytes, four of them on a 64 x 64 layer.
    constexpr int64_t kTile = 32 * 32 * 4;
    // A pixel written in each tile gives every tile memory of its own for a stroke record to copy.
    for (int32_t y : {0, 32})
        for (int32_t x : {0, 32})
            paper.Image(0).WritePixel(x, y, 0xFF123456); // tiles with memory of their own
    paper.Stroke(0, {30, 30, 4, 4}, 0xFF000000); // crosses into all four tiles
    // The 4 x 4 rectangle at 30, 30 covers 30 to 33 on both axes, crossing 32 both ways, so all
    // four tiles are stored.
    EXPECT_EQ(4 * kTile, undo.MemoryUsed());
    paper.Stroke(0, {2, 2, 4, 4}, 0xFF000000); // one tile
    // The rectangle at 2, 2 stays inside the first tile: one more tile, 5 in all.
    EXPECT_EQ(5 * kTile, undo.MemoryUsed());
    undo.PushRegionRecord(paper.Layer(0), {0, 0, 64, 64}, UndoKind::FlipHorizontal);
    undo.PushRegionRecord(paper.Layer(0), {0, 0, 64, 64}, UndoKind::Negative);
    undo.PushRegionRecord(paper.Layer(0), {0, 0, 64, 64}, UndoKind::HalfTurn);
    EXPECT_EQ(5 * kTile, undo.MemoryUsed()) << "transform records hold no pixels";
    // 10 x 20 pixels at one byte each add 200 bytes.
    undo.PushRegionRecord(paper.Layer(0), {0, 0, 10, 20}, UndoKind::AlphaChange);
    EXPECT_EQ(5 * kTile + 200, undo.MemoryUsed()) << "one byte per pixel";
    // Layer 1 leaves the stack; through UndoKeep the record owns it, and its bytes join the count.
    std::unique_ptr<CLayerData> deleted = paper.stack->Detach(1);
    const int64_t layerBytes = deleted->MemoryUse();
    const int32_t serial = deleted->serial;
    UndoKeep keep;
    keep.layer = std::move(deleted);
    ASSERT_TRUE(undo.PushStructureRecord(UndoKind::DeleteLayer, serial, std::move(keep)));
    EXPECT_EQ(5 * kTile + 200 + layerBytes, undo.MemoryUsed());
    EXPECT_EQ(undo.MemoryUsed(), undo.UndoList().MemoryUsed());

    // Undoing the delete gives the layer back to the stack, so its bytes leave the history and the
    // redo record holds none.
    ASSERT_TRUE(paper.Undo());
    EXPECT_EQ(5 * kTile + 200, undo.MemoryUsed()) << "the layer is back in the stack";
    EXPECT_EQ(0, undo.RedoList().MemoryUsed());
}

} // namespace
} // namespace pv::test
