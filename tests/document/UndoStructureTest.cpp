// Structure records: layers leaving and re-entering the stack, versions swapped, visibility
// sets and whole-stack exchanges, each undone and redone against the stack it must restore.
#include "UndoFixture.h"

#include <gtest/gtest.h>

namespace pv::test {
namespace {

// Fills the 30 x 30 square at (8, 8), so layers differ from blank ones and from each other.
void Paint(CBlockVMTC &image, uint32_t colour) { image.MaskedFill({8, 8, 30, 30}, 0xFFFFFFFF, colour); }

// The layer order by serial plus every layer's pixels. The defaulted comparison fails on a wrong
// order and on wrong pixels alike.
struct StackState {
    std::vector<int32_t> serials;
    std::vector<std::vector<uint32_t>> pixels;
    bool operator==(const StackState &) const = default;
};

StackState StateOf(const CLayerMngr &stack)
{
    StackState s{Serials(stack), {}};
    for (int32_t i = 0; i < stack.Count(); ++i)
        s.pixels.push_back(Pixels(*stack.At(i)->Image()));
    return s;
}

// Undo gives back `before`, redo `after`, twice over.
void ExpectRoundTrips(FakePaper &paper, const StackState &before, const StackState &after)
{
    // Two rounds show that a record can be undone and redone again and again with the same result.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(paper.Undo());
        EXPECT_EQ(before, StateOf(*paper.stack)) << "undo, round " << round;
        ASSERT_TRUE(paper.Redo());
        EXPECT_EQ(after, StateOf(*paper.stack)) << "redo, round " << round;
    }
}

TEST(UndoStructure, NewAndMovedLayers)
{
    FakePaper paper(2);
    StackState before = StateOf(*paper.stack);
    // AddLayer returns the index the new layer was given.
    const int32_t at = paper.stack->AddLayer(1, 64, 64, kNormalMode, false, 255, true);
    Paint(paper.Image(at), 0xFF112233);
    ASSERT_TRUE(paper.undo.PushStructureRecord(UndoKind::NewLayer, paper.Layer(at).serial, {}));
    // A new layer is owned by the stack, so the record keeps nothing. Undo takes the layer out and
    // redo puts it back.
    EXPECT_TRUE(paper.undo.PeekUndo()->kept.Empty()) << "the layer belongs to the stack";
    StackState after = StateOf(*paper.stack);
    ExpectRoundTrips(paper, before, after);

    // The move is checked starting from the stack the first part left.
    before = after;
    // The recorded layer is the one that was at index 0. Move returns 2, and the record's extra
    // values are 0 and 2.
    const int32_t moved = paper.Layer(0).serial;
    ASSERT_EQ(2, paper.stack->Move(2, 0));
    ASSERT_TRUE(paper.undo.PushStructureRecord(UndoKind::MoveInStack, moved, {}, {0, 2}));
    // A move keeps no pixels, so its record is not heavy.
    EXPECT_FALSE(paper.undo.PeekUndo()->IsHeavy());
    ExpectRoundTrips(paper, before, StateOf(*paper.stack));
}

// A merge-down record must bring back both layers as they were, each with its own serial and
// pixels.
TEST(UndoStructure, MergeDownKeepsBothLayers)
{
    FakePaper paper(2);
    Paint(paper.Image(0), 0xFF00FF00);
    Paint(paper.Image(1), 0x80FF0000);
    const StackState before = StateOf(*paper.stack);
    const int32_t upperSerial = paper.Layer(1).serial;
    std::unique_ptr<CLayerData> oldLower;
    // The merge hands back the old lower layer through the last argument.
    ASSERT_TRUE(paper.stack->Merge(0, 1, true, 0, &oldLower));
    UndoKeep keep;
    keep.layer = paper.stack->Detach(1);
    keep.other = std::move(oldLower);
    // The upper layer goes in `layer` and the old lower one in `other`. The extras give the upper
    // layer's index and serial.
    ASSERT_TRUE(paper.undo.PushStructureRecord(UndoKind::MergeDown, paper.Layer(0).serial, std::move(keep), {1, upperSerial}));
    ExpectRoundTrips(paper, before, StateOf(*paper.stack));
}

// Four layers with layer 2 hidden. The merge is built by hand: layers 0, 1 and 3 go into the
// record and the merged layer takes index 0.
TEST(UndoStructure, MergeVisiblePutsEveryLayerBack)
{
    FakePaper paper(4);
    for (int32_t i = 0; i < 4; ++i)
        Paint(paper.Image(i), 0xFF000000u + uint32_t(i));
    paper.Layer(2).visible = false;
    const StackState before = StateOf(*paper.stack);
    // What merging the visible layers leaves: one new layer where the lowest visible one was,
    // the hidden layer in place; the merged-away layers go to the record, lowest first.
    auto merged = std::make_unique<CLayerData>(0, false);
    ASSERT_TRUE(merged->CreateImage(64, 64, kNormalMode));
    Paint(*merged->Image(), 0xFF999999);
    const int32_t mergedSerial = merged->serial;
    UndoKeep keep;
    // The top layer is detached first: detaching index 1 first would move it from index 3 to 2.
    std::unique_ptr<CLayerData> top = paper.stack->Detach(3), middle = paper.stack->Detach(1);
    // Replace returns the old layer 0, which goes first in the list, lowest first.
    keep.layers.push_back(paper.stack->Replace(0, std::move(merged)));
    keep.layers.push_back(std::move(middle));
    keep.layers.push_back(std::move(top));
    // The last list gives each kept layer's former index: 0, 1 and 3.
    ASSERT_TRUE(paper.undo.PushStructureRecord(UndoKind::MergeAll, mergedSerial, std::move(keep), {}, {}, {0, 1, 3}));
    const StackState after = StateOf(*paper.stack);
    // Four layers, less the three merged, plus the merged one, leave two.
    ASSERT_EQ(2u, after.serials.size());
    ExpectRoundTrips(paper, before, after);
}

// A layer replaced by a larger version must come back on undo for all three kinds. Only
// LayerTransformWithMask also moves the named mask back.
TEST(UndoStructure, ReplacedLayerVersions)
{
    for (UndoKind kind : {UndoKind::LayerTransform, UndoKind::LayerResampled, UndoKind::LayerTransformWithMask}) {
        SCOPED_TRACE(UndoKindName(int(kind)));
        FakePaper paper(2);
        Paint(paper.Image(1), 0xFF445566);
        CMaskData &mask = *paper.masks->Current();
        const StackState before = StateOf(*paper.stack);
        // The new version is 96 x 64 with its content moved by 16. Its serial is read before it
        // goes into the stack.
        std::unique_ptr<CLayerData> bigger = paper.Layer(1).ResizedCopy(96, 64, {16, 0});
        ASSERT_TRUE(bigger);
        const int32_t newSerial = bigger->serial;
        UndoKeep keep;
        keep.layer = paper.stack->Replace(1, std::move(bigger));
        // The mask is shifted as the operation would shift it. The record gets the shift 16, 0 and
        // the mask's serial.
        mask.ox -= 16;
        ASSERT_TRUE(paper.undo.PushStructureRecord(kind, newSerial, std::move(keep), {16, 0, mask.serial}));
        const StackState after = StateOf(*paper.stack);
        ASSERT_TRUE(paper.Undo());
        EXPECT_EQ(before, StateOf(*paper.stack));
        EXPECT_EQ(kind == UndoKind::LayerTransformWithMask ? 0 : -16, mask.ox) << "only kind 34 moves the mask";
        ASSERT_TRUE(paper.Redo());
        EXPECT_EQ(after, StateOf(*paper.stack));
        // After redo the mask is at -16 for every kind: moved again for the one kind, and never
        // moved back for the others.
        EXPECT_EQ(-16, mask.ox);
    }
}

// Undo must remove the new layer and give the source layer back the alpha it had before its pixels
// were taken away.
TEST(UndoStructure, SelectionToNewLayerSwapsTheSourceAlpha)
{
    FakePaper paper(1);
    Paint(paper.Image(0), 0xFF336699);
    // One byte per pixel of the 64 x 64 layer: 4096 bytes, read before anything changes.
    std::vector<uint8_t> alpha(64 * 64);
    ASSERT_TRUE(paper.Image(0).ReadAlpha({0, 0, 64, 64}, alpha.data()));
    const StackState before = StateOf(*paper.stack);
    const int32_t at = paper.stack->AddLayer(1, 64, 64, kNormalMode, false, 255, true);
    paper.Image(at).CopyFrom(paper.Image(0), {0, 0}, {8, 8, 10, 10});
    paper.Image(0).SetAlpha({8, 8, 10, 10}, 0); // the separate mode takes the pixels away
    // The record names the new layer and the source layer and takes the old alpha plane.
    ASSERT_TRUE(paper.undo.PushStructureRecord(UndoKind::SelectionToLayer, paper.Layer(at).serial, {}, {paper.Layer(0).serial},
                                               std::move(alpha)));
    ExpectRoundTrips(paper, before, StateOf(*paper.stack));
}

// The record keeps one visibility flag per layer from before the change. All three kinds are
// checked with ToggleAll as the change.
TEST(UndoStructure, VisibilitySets)
{
    for (UndoKind kind : {UndoKind::ShowOnlyLayer, UndoKind::ShowAllLayers, UndoKind::ToggleAllLayers}) {
        SCOPED_TRACE(UndoKindName(int(kind)));
        FakePaper paper(3);
        paper.Layer(1).visible = false;
        const std::vector<uint8_t> before = paper.stack->VisibilitySnapshot();
        ASSERT_TRUE(paper.undo.PushStructureRecord(kind, paper.Layer(0).serial, {}, {}, before));
        paper.stack->ToggleAll();
        const std::vector<uint8_t> after = paper.stack->VisibilitySnapshot();
        ASSERT_TRUE(paper.Undo());
        EXPECT_EQ(before, paper.stack->VisibilitySnapshot());
        ASSERT_TRUE(paper.Redo());
        EXPECT_EQ(after, paper.stack->VisibilitySnapshot());
    }
}

// A canvas turn is recorded with serial -1 and extras {1, 64, 64}. The fake logs each turn: undo
// turns false, redo turns true.
TEST(UndoStructure, CanvasTurnGoesBackTheOtherWay)
{
    FakePaper paper(1);
    ASSERT_TRUE(paper.undo.PushStructureRecord(UndoKind::RotateCanvas, -1, {}, {1, 64, 64}));
    ASSERT_TRUE(paper.Undo());
    ASSERT_TRUE(paper.Redo());
    EXPECT_EQ((std::vector<bool>{false, true}), paper.turns);
}

// The stack and masks are exchanged as whole objects. Undo must bring back the very objects that
// were kept, and redo the new ones, computing nothing again.
TEST(UndoStructure, WholeStackExchanges)
{
    const struct {
        UndoKind kind;
        int32_t dx, dy;
    } cases[] = {{UndoKind::CanvasSize, 10, -5}, {UndoKind::Crop, -20, -3}, {UndoKind::ResamplePicture, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(UndoKindName(int(c.kind)));
        FakePaper paper(2);
        paper.Stroke(0, {0, 0, 10, 10}, 0xFF000000);
        // Adds a mask, so the checks below have one at index 1 as well as at index 0.
        paper.masks->InsertNew(1);
        // Raw pointers are kept to check that the same objects come back.
        CLayerMngr *oldStack = paper.stack.get();
        CMaskMngr *oldMasks = paper.masks.get();

        auto resized = std::make_unique<CLayerMngr>();
        resized->SetPaperSize(80, 50);
        resized->AppendLayer(80, 50, kNormalMode, false, 255, true);
        CLayerMngr *newStack = resized.get();
        UndoKeep keep;
        keep.stack = paper.ExchangeLayerStack(std::move(resized));
        // The undo system is pointed at the new stack, and undo must point it back at the old one.
        paper.undo.ReplaceLayerManager(newStack);
        if (c.kind == UndoKind::ResamplePicture) {
            keep.masks = paper.ExchangeMasks(std::make_unique<CMaskMngr>(80, 50));
        } else {
            // Each mask is shifted by -dx: for CanvasSize -10, for Crop +20.
            for (int32_t i = 0; i < paper.masks->Count(); ++i)
                paper.masks->At(i)->ox -= c.dx;
        }
        CMaskMngr *newMasks = paper.masks.get();
        ASSERT_TRUE(paper.undo.PushStructureRecord(c.kind, -1, std::move(keep), {c.dx, c.dy}));

        ASSERT_TRUE(paper.Undo());
        EXPECT_EQ(oldStack, paper.stack.get()) << "the old stack itself comes back";
        EXPECT_EQ(oldStack, paper.undo.LayerManager());
        EXPECT_EQ(oldMasks, paper.masks.get());
        // For CanvasSize and Crop the undo shifts the mask back by dx. For ResamplePicture it
        // brings back the old mask set.
        EXPECT_EQ(0, paper.masks->At(1)->ox);
        EXPECT_EQ(64, paper.stack->PaperWidth());
        // Earlier records name layers of the old stack, so the stroke undoes once that stack is
        // back.
        ASSERT_TRUE(paper.Undo()) << "the stroke before the change applies to the old stack";
        ASSERT_TRUE(paper.Redo());
        ASSERT_TRUE(paper.Redo());
        EXPECT_EQ(newStack, paper.stack.get()) << "redone without computing anything again";
        EXPECT_EQ(newMasks, paper.masks.get());
        // After redo the first mask is at -10 for CanvasSize, 20 for Crop, and 0 in the new mask
        // set of ResamplePicture.
        EXPECT_EQ(c.kind == UndoKind::ResamplePicture ? 0 : -c.dx, paper.masks->At(0)->ox);
    }
}

// Each push lacking what its kind needs is refused and leaves the stack as it was. Shown: a merge
// with no kept layers, three flags for two layers, a two-byte alpha plane, and a Crop with no
// stack.
TEST(UndoStructure, PushesCheckWhatTheyKeep)
{
    FakePaper paper(2);
    const int32_t serial = paper.Layer(1).serial;
    EXPECT_FALSE(paper.undo.PushStructureRecord(UndoKind::MergeDown, paper.Layer(0).serial, {}, {1, serial}));
    EXPECT_FALSE(paper.undo.PushStructureRecord(UndoKind::ShowAllLayers, serial, {}, {}, {1, 1, 1}))
        << "one flag per layer";
    EXPECT_FALSE(paper.undo.PushStructureRecord(UndoKind::SelectionToLayer, serial, {}, {paper.Layer(0).serial}, {1, 2}))
        << "an alpha plane of the wrong size";
    EXPECT_FALSE(paper.undo.PushStructureRecord(UndoKind::Crop, -1, {})) << "no stack to go back to";
    EXPECT_EQ(2, paper.stack->Count());
}

} // namespace
} // namespace pv::test
