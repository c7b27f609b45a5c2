// The paper's layer operations: a recorded sequence of attribute and stack operations replays
// on an empty paper to the same layers, and undoing all of it gives back the first picture
// and redoing all of it the last; merging down a layer that covers nothing changes nothing;
// the rules that refuse an operation record nothing.
#include "PictureState.h"
#include "ReplayFixture.h"

#include "raster/SLayerParam.h"
#include "tools/PenKinds.h"

#include <gtest/gtest.h>

namespace pv::test {
namespace {

using events::PacketId;

// Runs the operations in order, then requires each undo to give back the picture from before
// its operation and each redo the picture after it, and the recording to replay to the last.
void ExpectRecordedUndoableAndReplayable(Picture &live, const std::vector<std::pair<const char *, std::function<bool()>>> &ops)
{
    TPaper &paper = *live.paper;
    // states[0] is the picture before any operation and states[k + 1] the picture after operation
    // k, so there is one more state than operations.
    std::vector<PictureState> states{StateOf(paper)};
    for (const auto &[what, op] : ops) {
        // A refused operation ends this helper through ASSERT, leaving its replay, undo and redo
        // unchecked.
        ASSERT_TRUE(op()) << what;
        states.push_back(StateOf(paper));
    }
    // An operation that warns fails here even when it succeeds.
    EXPECT_TRUE(live.messages.warnings.empty());

    const std::vector<uint8_t> stream = ThroughEventFile(paper);
    Replay replay(stream, uint32_t(paper.Events().StepCount()));
    ASSERT_EQ(PlaybackStart::Started, replay.start);
    // On failure, the player's own error text is printed with the assertion.
    ASSERT_EQ(PlaybackStep::Finished, PlayToEnd(replay.player, replay.now)) << replay.player.Error();
    // Difference gives an empty string for equal states, so any text it returns serves as the
    // failure message.
    EXPECT_EQ("", Difference(states.back(), StateOf(*replay.picture.paper)));

    // The active layer index seeds the value passed to each Undo and Redo below.
    int32_t layer = paper.ActiveLayerIndex();
    SEdgeRect rect;
    // k-- > 0 counts down from the last operation to the first, and the body never sees the
    // unsigned index wrap: with three operations k is 2, 1 and 0, then the loop stops.
    for (size_t k = ops.size(); k-- > 0;) {
        ASSERT_TRUE(paper.Undo(live.image, layer, rect)) << "undo of " << ops[k].first;
        // Undoing operation k must give states[k], the picture from just before it.
        ASSERT_EQ("", Difference(states[k], StateOf(paper), false)) << "undo of " << ops[k].first;
    }
    for (size_t k = 0; k < ops.size(); ++k) {
        ASSERT_TRUE(paper.Redo(live.image, layer, rect)) << "redo of " << ops[k].first;
        // Redoing forward, operation k must give states[k + 1], so the last redo ends on the last
        // state.
        ASSERT_EQ("", Difference(states[k + 1], StateOf(paper), false)) << "redo of " << ops[k].first;
    }
}

// An ellipse of a colour with the pencil, as a recorded fill.
bool PaintEllipse(Picture &p, uint32_t colour, SFillPoint a, SFillPoint b)
{
    // The pencil defaults are applied to the picture's one pen before the colour, so each ellipse
    // starts from the same pen settings.
    p.pen.ApplyDefaults(kPenPencil);
    p.pen.SetColor(colour);
    return p.paper->FillShape(p.image, p.pen, Figure::Ellipse, a, b, true);
}

TEST(PaperLayerOps, AttributeAndStackOperationsReplayUndoAndRedo)
{
    Picture live;
    TPaper &paper = *live.paper;
    ASSERT_TRUE(paper.InitPaper("ops", live.image, 72, 60, 40, 60, 40));
    // 200 undo steps hold all 23 operations below, so none drops out of the history before the
    // undo check.
    ASSERT_TRUE(paper.SetUndoCount(200));
    TFlowImage &image = live.image;
    // Indices refer to the stack as earlier operations left it, with 0 at the bottom. Two adds and
    // a duplicate make four layers, so 3 in the stack move is the top one. The two merges bring
    // the count back to two. Deleting 0 and then adding at 0 puts a hidden layer at the bottom
    // before the final merge of the visible ones.
    ExpectRecordedUndoableAndReplayable(
        live, {
                  {"paint", [&] { return PaintEllipse(live, 0x3060C0, {5, 5}, {40, 30}); }},
                  {"add", [&] { return paper.AddLayer(image, 1, 60, 40, kNormalMode, 200, true, true) == 1; }},
                  {"paint", [&] { return PaintEllipse(live, 0xC03020, {20, 10}, {58, 38}); }},
                  {"add named", [&] { return paper.AddLayerNamed(image, 2, 60, 40, 1, 255, 0x80FFFF00, "黄色", true, true) == 2; }},
                  {"opacity", [&] { return paper.SetLayerOpacity(2, 90, true); }},
                  {"blend mode", [&] { return paper.SetLayerBlendMode(1, 2, true); }},
                  {"dither", [&] { return paper.SetLayerDither(1, true, 40, 12345, true); }},
                  {"protection", [&] { return paper.SetLayerProtection(-1, -1, true); }},
                  {"rename", [&] { return paper.RenameLayer(0, "下地", true); }},
                  {"duplicate", [&] { return paper.DuplicateLayer(image, 1, true); }},
                  {"move in stack", [&] { return paper.MoveLayerInStack(image, 3, 0, true); }},
                  {"hide", [&] { return paper.SetLayerVisible(1, false, true); }},
                  {"show all", [&] { return paper.ShowAllLayers(0, true, true); }},
                  {"toggle all", [&] { return paper.ToggleAllLayers(2, true); }},
                  {"show only", [&] { return paper.ShowOnlyLayer(3, true); }},
                  {"show all again", [&] { return paper.ShowAllLayers(3, true, true); }},
                  {"merge down", [&] { return paper.MergeDown(image, 2, TPaper::kMergeRule, true); }},
                  {"merge down, older rule", [&] { return paper.MergeDown(image, 1, TPaper::kOlderMergeRule, true); }},
                  {"add a mode-4 layer", [&] { return paper.AddLayer(image, 1, 60, 40, 4, 255, true, true) == 1; }},
                  {"paint", [&] { return PaintEllipse(live, 0x20A040, {0, 0}, {30, 20}); }},
                  {"delete", [&] { return paper.DeleteLayer(image, 0, true); }},
                  {"add hidden", [&] { return paper.AddLayer(image, 0, 60, 40, kNormalMode, 255, false, true) == 0; }},
                  {"merge visible", [&] { return paper.MergeVisible(image, true); }},
              });
}

TEST(PaperLayerOps, PixelOperationsReplayUndoAndRedo)
{
    Picture live;
    TPaper &paper = *live.paper;
    ASSERT_TRUE(paper.InitPaper("pixels", live.image, 72, 48, 36, 48, 36));
    // 200 undo steps hold all 25 operations below.
    ASSERT_TRUE(paper.SetUndoCount(200));
    TFlowImage &image = live.image;
    // Several operations come in pairs that take different paths: a move inside the paper and one
    // past its edge, and copying versus separating the selection into a new layer.
    ExpectRecordedUndoableAndReplayable(
        live, {
                  {"paint", [&] { return PaintEllipse(live, 0x3060C0, {2, 3}, {30, 20}); }},
                  {"add", [&] { return paper.AddLayer(image, 1, 48, 36, kNormalMode, 255, true, true) == 1; }},
                  {"paint", [&] { return PaintEllipse(live, 0xC08020, {10, 12}, {46, 35}); }},
                  {"flip horizontally", [&] { return paper.TransformLayer(image, 1, UndoKind::FlipHorizontal, true); }},
                  {"flip vertically", [&] { return paper.TransformLayer(image, 0, UndoKind::FlipVertical, true); }},
                  {"half turn", [&] { return paper.TransformLayer(image, 1, UndoKind::HalfTurn, true); }},
                  {"negative", [&] { return paper.TransformLayer(image, 0, UndoKind::Negative, true); }},
                  {"alpha inverted", [&] { return paper.TransformLayer(image, 1, UndoKind::InvertAlpha, true); }},
                  {"alpha filled", [&] { return paper.FillLayerAlpha(image, 1, 200, true); }},
                  {"visible flipped", [&] { return paper.TransformVisible(image, UndoKind::FlipVisibleHorizontal, true); }},
                  {"visible turned", [&] { return paper.TransformVisible(image, UndoKind::HalfTurnVisible, true); }},
                  {"visible negative", [&] { return paper.TransformVisible(image, UndoKind::NegativeVisible, true); }},
                  {"moved inside", [&] { return paper.MoveLayer(image, 1, 3, -2, true); }},
                  {"quarter turn", [&] { return paper.RotateLayer90(image, 1, true, true); }},
                  {"free rotation", [&] { return paper.RotateLayer(image, 0, 1750, true); }},
                  {"scaled", [&] { return paper.ScaleLayer(image, 0, 30, 50, true); }},
                  {"moved past the paper", [&] { return paper.MoveLayer(image, 0, 40, 5, true); }},
                  {"cut outside", [&] { return paper.CutOutside(image, 0, true); }},
                  {"selected", [&] { return paper.SelectShape(Figure::Rectangle, {5, 5}, {25, 20}, MaskMode::Replace, true); }},
                  {"moved with the selection",
                   [&] {
                       // The flag is set straight on the paper and is not recorded; the selection
                       // itself was recorded by the previous operation.
                       paper.selectionEnabled = true;
                       return paper.MoveLayerWithSelection(image, 1, -4, 3, -1, true);
                   }},
                  {"rebuilt with the selection", [&] { return paper.MoveLayerWithSelection(image, 1, 20, 0, -1, true); }},
                  {"selection copied to a new layer", [&] { return paper.SelectionToNewLayer(image, 0, -1, false, true); }},
                  {"selection separated to a new layer", [&] { return paper.SelectionToNewLayer(image, 1, -1, true, true); }},
                  {"cut", [&] { return paper.CutSelection(image, 1, -1, true); }},
                  {"cleared", [&] { return paper.ClearLayer(image, 0, true); }},
              });
}

TEST(PaperLayerOps, CanvasOperationsReplayUndoAndRedo)
{
    Picture live;
    TPaper &paper = *live.paper;
    ASSERT_TRUE(paper.InitPaper("canvas", live.image, 72, 40, 30, 40, 30));
    ASSERT_TRUE(paper.SetUndoCount(200));
    TFlowImage &image = live.image;
    // Sizes chain: each canvas operation acts on the size the one before left, from 40 by 30
    // through 52 by 37, 45 by 33, 60 by 44 and 30 by 22 before the turns and the crop. The ellipse
    // selection is made first, so every canvas operation runs with a selection present.
    ExpectRecordedUndoableAndReplayable(
        live, {
                  {"paint", [&] { return PaintEllipse(live, 0x3060C0, {2, 3}, {30, 20}); }},
                  {"add", [&] { return paper.AddLayer(image, 1, 40, 30, kNormalMode, 255, true, true) == 1; }},
                  {"paint", [&] { return PaintEllipse(live, 0xC08020, {10, 12}, {38, 29}); }},
                  {"selected", [&] { return paper.SelectShape(Figure::Ellipse, {5, 5}, {25, 20}, MaskMode::Replace, true); }},
                  {"canvas enlarged about the centre", [&] { return paper.ResizeCanvas(image, 52, 37, 4, 1, true); }},
                  {"canvas cut at the bottom right", [&] { return paper.ResizeCanvas(image, 45, 33, 8, 0, true); }},
                  {"resampled", [&] { return paper.ResampleImage(image, 60, 44, 1, false, true); }},
                  {"resampled the older way", [&] { return paper.ResampleImage(image, 30, 22, 2, true, true); }},
                  {"turned right", [&] { return paper.TurnCanvas(image, true, true); }},
                  {"cropped past the paper", [&] { return paper.Crop(image, {-3, 4, 20, 28}, true); }},
                  {"turned left", [&] { return paper.TurnCanvas(image, false, true); }},
              });
}

// Merging down a layer that covers nothing (every pixel transparent, or opacity 0) leaves the
// picture as it was for every pair of modes under either merge rule: the merged layer holds
// the lower pixels with the lower opacity folded into their alpha. The two-mode merge would
// pull a semi-transparent lower pixel towards its base colour, and onto a subtract layer it
// inverts what it merged; neither may touch a pixel the upper layer does not cover.
TEST(PaperLayerOps, MergingDownALayerThatCoversNothingKeepsThePicture)
{
    // Row 1 of the lower layer takes the colours shifted by three, so each colour lies over two
    // different base pixels.
    constexpr int32_t kWidth = 8, kHeight = 2;
    // 160 of 255; the folding below scales each lower alpha by it.
    constexpr uint32_t kLowerOpacity = 160;
    // R 154, G 136, B 22 at alpha 75 is a pixel the two-mode merge would turn white.
    const uint32_t colours[kWidth] = {0x4B9A8816, 0xFF9A8816, 0x80FFFFFF, 0xFF000000,
                                      0x00123456, 0xC0204080, 0x01FFFFFF, 0xFF7F7F7F};
    TMTC base(kWidth, kHeight), lower(kWidth, kHeight), clear(kWidth, kHeight), opaque(kWidth, kHeight);
    std::vector<uint32_t> folded;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            // The base is opaque, with red rising and blue falling across x, and green 0 in row 0
            // and 200 in row 1.
            base.At(x, y) = 0xFF000000u | uint32_t(x * 32) << 16 | uint32_t(y * 200) << 8 | uint32_t(255 - x * 32);
            lower.At(x, y) = colours[(x + y * 3) % kWidth];
            // The same colours at alpha 0, so the upper layer covers nothing while its colour
            // bytes still vary.
            clear.At(x, y) = colours[x] & 0x00FFFFFFu;
            opaque.At(x, y) = colours[x] | 0xFF000000u;
            // Integer division truncates. 0x4B9A8816 has alpha 75, and 75 * 160 / 255 = 47, so it
            // folds to 0x2F9A8816. Alpha 1 folds to 0, and alpha 255 folds to 160.
            const uint32_t alpha = (lower.At(x, y) >> 24) * kLowerOpacity / 255;
            folded.push_back(alpha << 24 | (lower.At(x, y) & 0x00FFFFFFu));
        }
    }
    const struct {
        const char *what;
        const TMTC *pixels; // none: as the layer was made
        uint8_t opacity;
    } uppers[] = {
        {"a new layer", nullptr, 255},
        {"transparent pixels of all colours", &clear, 255},
        {"opaque pixels at opacity 0", &opaque, 0},
    };
    // kLayerModeCount squared mode pairs, times three uppers and two rules, each on a fresh
    // picture.
    for (int lowerMode = 0; lowerMode < kLayerModeCount; ++lowerMode) {
        for (int upperMode = 0; upperMode < kLayerModeCount; ++upperMode) {
            for (const auto &upper : uppers) {
                for (const int rule : {TPaper::kMergeRule, TPaper::kOlderMergeRule}) {
                    SCOPED_TRACE(::testing::Message() << "mode " << upperMode << " onto mode " << lowerMode << ", "
                                                      << upper.what << ", rule " << rule);
                    Picture p;
                    TPaper &paper = *p.paper;
                    ASSERT_TRUE(paper.InitPaper("merge", p.image, 72, kWidth, kHeight, kWidth, kHeight));
                    ASSERT_TRUE(paper.PasteIntoLayer(p.image, 0, base, nullptr, {}, false));
                    // The lower layer is index 1 and the upper index 2, so merging 2 down targets
                    // 1.
                    ASSERT_EQ(1, paper.AddLayer(p.image, 1, kWidth, kHeight, lowerMode, kLowerOpacity, true, false));
                    ASSERT_TRUE(paper.PasteIntoLayer(p.image, 1, lower, nullptr, {}, false));
                    ASSERT_EQ(2, paper.AddLayer(p.image, 2, kWidth, kHeight, upperMode, upper.opacity, true, false));
                    if (upper.pixels) {
                        ASSERT_TRUE(paper.PasteIntoLayer(p.image, 2, *upper.pixels, nullptr, {}, false));
                    }
                    const std::vector<uint32_t> before = CompositePixels(paper);
                    ASSERT_TRUE(paper.MergeDown(p.image, 2, rule, false));
                    EXPECT_EQ(before, CompositePixels(paper));
                    // The merged layer keeps index 1 and must equal the folded pixels whatever the
                    // upper mode, pixels, opacity or rule.
                    EXPECT_EQ(folded, Pixels(*paper.LayerAt(1)->Image()));
                }
            }
        }
    }
}

// A black subtract layer takes nothing from the white paper; merging an empty layer into it
// must not make it white, which would turn the picture black.
TEST(PaperLayerOps, AnEmptyLayerMergedIntoABlackSubtractLayerKeepsThePictureWhite)
{
    Picture live;
    TPaper &paper = *live.paper;
    ASSERT_TRUE(paper.InitPaper("subtract", live.image, 72, 12, 10, 12, 10));
    // 20 undo steps leave room for the four operations below.
    ASSERT_TRUE(paper.SetUndoCount(20));
    live.pen.ApplyDefaults(kPenPencil);
    TFlowImage &image = live.image;
    ExpectRecordedUndoableAndReplayable(
        live, {
                  {"filled black", [&] { return paper.FillLayer(image, live.pen, 0x000000, true); }},
                  {"subtract", [&] { return paper.SetLayerBlendMode(0, kSubtractMode, true); }},
                  {"empty layer", [&] { return paper.AddLayer(image, 1, 12, 10, kNormalMode, 255, true, true) == 1; }},
                  {"merged down", [&] { return paper.MergeDown(image, 1, TPaper::kMergeRule, true); }},
              });
    // The empty layer was merged away, leaving one.
    ASSERT_EQ(1, paper.LayerCount());
    // Each of the 12 by 10 pixels stays opaque black, and the composite stays opaque white.
    EXPECT_EQ(std::vector<uint32_t>(12 * 10, 0xFF000000u), Pixels(*paper.LayerAt(0)->Image()));
    EXPECT_EQ(std::vector<uint32_t>(12 * 10, 0xFFFFFFFFu), CompositePixels(paper));
}

// A picture of colour bands with a soft alpha ramp down the rows.
std::unique_ptr<TMTC> Bands(int32_t width, int32_t height)
{
    // Alpha falls by 3 per row from 255, and the colour cycles through three bands by column. At
    // (4, 5) that is alpha 240 with x % 3 = 1, giving 0xF010C020.
    auto bands = std::make_unique<TMTC>(width, height);
    TMTC &picture = *bands;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            picture.At(x, y) = uint32_t(255 - y * 3) << 24 | (x % 3 == 0 ? 0xC02010 : x % 3 == 1 ? 0x10C020 : 0x2010C0);
    return bands;
}

TEST(PaperLayerOps, ImagesReplayUndoAndRedo)
{
    Picture live;
    TPaper &paper = *live.paper;
    ASSERT_TRUE(paper.InitPaperFromImage("from image", live.image, *Bands(36, 24), 144, nullptr, "読み込み"));
    EXPECT_EQ(36, paper.Width());
    // Index 5 * 36 + 4 = 184 of the row-major pixels is (4, 5), compared with the same pixel of a
    // fresh Bands image.
    EXPECT_EQ(Bands(36, 24)->At(4, 5), Pixels(*paper.LayerAt(0)->Image())[5 * 36 + 4]);
    ASSERT_TRUE(paper.SetUndoCount(200));
    TFlowImage &image = live.image;
    // The pastes are 20 by 40 and 50 by 10 on a 36 by 24 paper, so one is taller and the other
    // wider than the paper.
    ExpectRecordedUndoableAndReplayable(
        live, {
                  {"pasted into the layer", [&] { return paper.PasteIntoLayer(image, 0, *Bands(20, 40), nullptr, {}, true); }},
                  {"pasted as a new layer", [&] { return paper.PasteAsNewLayer(image, *Bands(50, 10), nullptr, "貼り付け", true) == 1; }},
              });

    // With a layer record the pasted layer takes its place and attributes.
    LayerPlacement placement = PlacementOf(*paper.LayerAt(1));
    // The other fields keep layer 1's values, and blend mode 30 lies past the last mode.
    placement.offsetX = 6, placement.offsetY = 2, placement.opacity = 100, placement.blendMode = 30;
    // Two layers exist, so the new one comes back as index 2.
    ASSERT_EQ(2, paper.PasteAsNewLayer(image, *Bands(30, 30), &placement, "置き場所", true));
    const CLayerData &placed = *paper.LayerAt(2);
    EXPECT_EQ(6, placed.offsetX);
    EXPECT_EQ(2, placed.offsetY);
    EXPECT_EQ(100, placed.opacity);
    EXPECT_EQ(kLayerModeCount - 1, placed.Mode()) << "a mode past the last is the last";
    EXPECT_EQ("置き場所", placed.name);
    // The placed paste was recorded, so the replay must reproduce its place and attributes too.
    Replay replay(ThroughEventFile(paper), uint32_t(paper.Events().StepCount()));
    ASSERT_EQ(PlaybackStart::Started, replay.start);
    ASSERT_EQ(PlaybackStep::Finished, PlayToEnd(replay.player, replay.now)) << replay.player.Error();
    EXPECT_EQ("", Difference(StateOf(paper), StateOf(*replay.picture.paper)));
}

TEST(PaperLayerOps, TheAnchorPlacesTheOldPicture)
{
    Picture p;
    TPaper &paper = *p.paper;
    ASSERT_TRUE(paper.InitPaper("anchor", p.image, 72, 100, 100, 100, 100));
    p.pen.ApplyDefaults(kPenPencil);
    p.pen.SetColor(0x102030);
    ASSERT_TRUE(paper.FillShape(p.image, p.pen, Figure::Rectangle, {20, 20}, {21, 21}, true));
    ASSERT_TRUE(paper.ResizeCanvas(p.image, 120, 90, 4, 1, true));
    EXPECT_EQ(120, paper.Width());
    EXPECT_EQ(90, paper.Height());
    // Old (20, 20) lands at (30, 15): half of +20 across, half of -10 down.
    EXPECT_EQ(0xFF102030u, paper.Composite().At(30, 15));
    // The old coordinates now show opaque white, not the fill.
    EXPECT_EQ(0xFFFFFFFFu, paper.Composite().At(20, 20));
}

TEST(PaperLayerOps, WithoutUndoTheCanvasChangesWithoutAQuestionOrHistory)
{
    Picture p;
    TPaper &paper = *p.paper;
    ASSERT_TRUE(paper.InitPaper("no undo", p.image, 72, 30, 20, 30, 20));
    // An undo count of 0 keeps no history.
    ASSERT_TRUE(paper.SetUndoCount(0));
    ASSERT_TRUE(paper.ResizeCanvas(p.image, 40, 25, 0, 1, true));
    ASSERT_TRUE(paper.Crop(p.image, {2, 2, 22, 12}, true));
    // The crop rectangle gives edges, so {2, 2, 22, 12} is 22 - 2 = 20 wide.
    EXPECT_EQ(20, paper.Width());
    EXPECT_FALSE(paper.CanUndo(0));
    // The canvas changed twice with no question to the user.
    EXPECT_TRUE(p.messages.questions.empty());
    EXPECT_TRUE(p.messages.warnings.empty());
}

TEST(PaperLayerOps, FlipsKeepNoPixelsAndAPaperSizedLayerMovedIsRebuilt)
{
    Picture p;
    TPaper &paper = *p.paper;
    ASSERT_TRUE(paper.InitPaper("records", p.image, 72, 20, 10, 20, 10));
    p.pen.ApplyDefaults(kPenPencil);
    // The rectangle sits on the left edge, so a flip moves it visibly.
    ASSERT_TRUE(paper.FillShape(p.image, p.pen, Figure::Rectangle, {0, 0}, {5, 10}, true));
    const std::vector<uint32_t> painted = Pixels(*paper.LayerAt(0)->Image());
    ASSERT_TRUE(paper.TransformLayer(p.image, 0, UndoKind::FlipHorizontal, true));
    const std::vector<uint32_t> flipped = Pixels(*paper.LayerAt(0)->Image());
    // Flipping again lands back on the painted pixels.
    ASSERT_TRUE(paper.TransformLayer(p.image, 0, UndoKind::FlipHorizontal, true));
    EXPECT_FALSE(paper.UndoManager()->PeekUndo()->HoldsPixels());
    int32_t layer = 0;
    SEdgeRect rect;
    ASSERT_TRUE(paper.Undo(p.image, layer, rect));
    // Undo still restores the once-flipped pixels, though the flip's step holds none.
    EXPECT_EQ(flipped, Pixels(*paper.LayerAt(0)->Image()));
    EXPECT_NE(painted, flipped);
    EXPECT_FALSE(paper.UndoManager()->PeekUndo()->HoldsPixels());

    // The layer covers the paper exactly: one pixel right leaves its left column uncovered.
    ASSERT_TRUE(paper.MoveLayer(p.image, 0, 1, 0, true));
    // The rebuild is recorded as a layer transform, and the layer grows to 20 + 1 = 21 wide to
    // take the move.
    EXPECT_EQ(UndoKind::LayerTransform, paper.UndoManager()->PeekUndo()->kind);
    EXPECT_EQ(21, paper.LayerAt(0)->Image()->Width());
    // A layer larger than the paper moves by its offset alone.
    ASSERT_TRUE(paper.MoveLayer(p.image, 0, -1, 0, true));
    // Now 21 wide on a 20-wide paper, so the step records only the offset change.
    EXPECT_EQ(UndoKind::LayerOffset, paper.UndoManager()->PeekUndo()->kind);
}

TEST(PaperLayerOps, RefusedOperationsRecordNothing)
{
    Picture p;
    TPaper &paper = *p.paper;
    ASSERT_TRUE(paper.InitPaper("refused", p.image, 72, 20, 20, 20, 20));
    // Taken once; each refused case below must leave it unchanged.
    const uint32_t steps = uint32_t(paper.Events().StepCount());
    // All cases run on the one 20 by 20 paper with one layer. Limits show by their edges: a width
    // of 10001, and a crop from -5000 to 5001 that is 10001 tall. {5, 5, 5, 9} has equal left and
    // right edges, so it is empty.
    const struct {
        const char *what;
        std::function<bool()> operation;
    } cases[] = {
        {"deleting the only layer", [&] { return paper.DeleteLayer(p.image, 0, true); }},
        {"a layer that is not there", [&] { return paper.SetLayerOpacity(3, 10, true); }},
        {"a blend mode past the last", [&] { return paper.SetLayerBlendMode(0, kLayerModeCount, true); }},
        {"merging the bottom layer down", [&] { return paper.MergeDown(p.image, 0, TPaper::kMergeRule, true); }},
        {"moving a layer onto itself", [&] { return paper.MoveLayerInStack(p.image, 0, 0, true); }},
        {"showing only the only shown layer", [&] { return paper.ShowOnlyLayer(0, true); }},
        {"showing all when all are shown", [&] { return paper.ShowAllLayers(0, true, true); }},
        {"cutting a layer without a hidden area", [&] { return paper.CutOutside(p.image, 0, true); }},
        {"moving by nothing", [&] { return paper.MoveLayer(p.image, 0, 0, 0, true); }},
        {"a canvas wider than the cap", [&] { return paper.ResizeCanvas(p.image, 10001, 20, 0, 1, true); }},
        {"a crop taller than the cap", [&] { return paper.Crop(p.image, {0, -5000, 10, 5001}, true); }},
        {"an empty crop", [&] { return paper.Crop(p.image, {5, 5, 5, 9}, true); }},
        {"a resampling option that is none", [&] { return paper.ResampleImage(p.image, 30, 30, 3, false, true); }},
        {"a resolution below 72", [&] { return paper.SetResolution(71); }},
        {"a transform that is not one", [&] { return paper.TransformLayer(p.image, 0, UndoKind::Fill, true); }},
        {"cutting without a selection", [&] { return paper.CutSelection(p.image, 0, -1, true); }},
        {"a layer without pixels", [&] { return paper.AddLayer(p.image, 1, 0, 20, kNormalMode, 255, true, true) >= 0; }},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(c.operation()) << c.what;
        EXPECT_EQ(steps, uint32_t(paper.Events().StepCount())) << c.what;
    }

    // Merging onto a hidden layer is refused for the user.
    ASSERT_EQ(1, paper.AddLayer(p.image, 1, 20, 20, kNormalMode, 255, true, true));
    ASSERT_TRUE(paper.SetLayerVisible(0, false, true));
    const uint32_t before = uint32_t(paper.Events().StepCount());
    EXPECT_FALSE(paper.MergeDown(p.image, 1, TPaper::kMergeRule, true));
    EXPECT_EQ(before, uint32_t(paper.Events().StepCount()));
    // Both layers remain after the refusal.
    EXPECT_EQ(2, paper.LayerCount());

    // The oldest recordings' layer on top is made but never recorded.
    EXPECT_EQ(2, paper.AddLayerOnTop(p.image, kNormalMode));
    EXPECT_EQ(before, uint32_t(paper.Events().StepCount()));
    EXPECT_EQ(20, paper.LayerAt(2)->Image()->Width());
}

} // namespace
} // namespace pv::test
