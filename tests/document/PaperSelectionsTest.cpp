// The paper's selection tools and fills: a recording of shape and wand selections, bucket
// fills and shape fills, saved as an event file and replayed on an empty paper, gives the same
// layers, masks and composite; a shape selection undoes and redoes; a region too complex for
// the wand is told and kept in part; damaged channel packets stop the replay.
#include "ReplayFixture.h"

#include "document/PaperSeedFill.h"
#include "selection/ColorRangeRecord.h"
#include "events/EventFile.h"
#include "events/PacketCodec.h"
#include "platform/Workers.h"
#include "tools/PenKinds.h"

#include "pixkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <functional>

namespace pv::test {
namespace {

using events::PacketId;

int SelectedPixels(TPaper &paper)
{
    const CMaskData &mask = *paper.CurrentMask();
    int count = 0;
    for (int32_t y = 0; y < paper.Height(); ++y)
        for (int32_t x = 0; x < paper.Width(); ++x)
            count += mask.ValueAt(x, y) != 0;
    return count;
}

void UsePen(Picture &p, uint32_t colour)
{
    p.pen.ApplyDefaults(kPenPencil);
    p.pen.SetColor(colour);
}

// The recording mixes shape fills, colour ranges, selections in all four modes, fills through the
// selection and the list commands, so the replay at its end checks all of them against one live
// paper; the trailing true on each call asks for it to be recorded.
TEST(PaperSelections, RecordedSelectionsAndFillsReplayToTheSamePicture)
{
    Picture live;
    TPaper &paper = *live.paper;
    // A 90 by 70 paper; the same pair is given twice, for the paper and for its first layer.
    ASSERT_TRUE(paper.InitPaper("live", live.image, 72, 90, 70, 90, 70));
    // Taken before any fill, so the check after the three shapes proves they reached layer 0 and
    // did not stop at the work image.
    const std::vector<uint32_t> blank = Pixels(*paper.LayerAt(0)->Image());

    // Regions of colour to fill and select from.
    UsePen(live, 0xC02020);
    // Fractional corners make the replay reproduce the same edge pixels from the recorded
    // coordinates, not from rounded ones.
    ASSERT_TRUE(paper.FillShape(live.image, live.pen, Figure::Rectangle, {4.5f, 6.25f}, {50.0f, 40.5f}, true));
    UsePen(live, 0x2040C0);
    ASSERT_TRUE(paper.FillShape(live.image, live.pen, Figure::Ellipse, {30.0f, 20.0f}, {80.5f, 66.0f}, true));
    UsePen(live, 0x10A030);
    // Ten vertices, alternating outer points and inner corners, so the polygon fill meets concave
    // edges.
    const SPoint star[] = {{45, 2}, {55, 30}, {85, 30}, {60, 45}, {70, 68}, {45, 55}, {20, 68}, {30, 45}, {5, 30}, {35, 30}};
    ASSERT_TRUE(paper.FillPolygon(live.image, live.pen, star, true));
    EXPECT_NE(blank, Pixels(*paper.LayerAt(0)->Image()));

    // Colour ranges on either target.
    const SColorRangeEntry colours[] = {{0xFF2040C0, true, 40}, {0xFF10A030, true, 12}, {0xFF2040C0, false, 5}};
    ASSERT_TRUE(paper.ColorRangeSelect(colours, ColorRangeTarget::ActiveLayer, true));
    ASSERT_TRUE(paper.ColorRangeSelect(colours, ColorRangeTarget::DisplayedImage, true));

    // Selections in every mode, from shapes and from the wand on either target.
    ASSERT_TRUE(paper.SelectShape(Figure::Rectangle, {10.5f, 10.5f}, {60.5f, 50.5f}, MaskMode::Replace, true));
    ASSERT_TRUE(paper.SelectShape(Figure::Ellipse, {40.0f, 30.0f}, {88.0f, 69.0f}, MaskMode::Add, true));
    const SPoint notch[] = {{20, 20}, {40, 15}, {35, 45}};
    ASSERT_TRUE(paper.SelectPolygon(notch, MaskMode::Subtract, true));
    ASSERT_TRUE(paper.SelectByWand({12, 38}, {12, false, false}, MaskMode::Add, true));
    // Intersect with a second wand region on the other target; the next check needs something
    // left, or the fills through the selection would have nowhere to paint.
    ASSERT_TRUE(paper.SelectByWand({60, 50}, {30, true, true}, MaskMode::Intersect, true));
    EXPECT_GT(SelectedPixels(paper), 0);

    // Fills through the selection.
    paper.selectionEnabled = true;
    UsePen(live, 0x802080);
    ASSERT_TRUE(paper.BucketFill(live.image, live.pen, {60, 50}, {20, false, false}, true));
    UsePen(live, 0x208080);
    ASSERT_TRUE(paper.BucketFill(live.image, live.pen, {61, 50}, {8, true, true}, true));
    // The seed at (1, 1) lies outside what the selection keeps, so the bucket refuses it.
    EXPECT_FALSE(paper.BucketFill(live.image, live.pen, {1, 1}, {8, true, true}, true)) << "a seed outside the selection";
    // A rectangle over the whole 90 by 70 paper, drawn while the selection is enabled.
    ASSERT_TRUE(paper.FillShape(live.image, live.pen, Figure::Rectangle, {0, 0}, {90, 70}, true));

    // The list commands, a colour fill and an erase through what they leave selected.
    using Args = events::IndexPairValuesRecord;
    ASSERT_TRUE(paper.MaskCommand(PacketId::DuplicateSelection, {0, 0, 0, 0}, true));
    ASSERT_TRUE(paper.MaskCommand(PacketId::InflateSelectionBy, Args{1, 0, 3, 0}, true));
    ASSERT_TRUE(paper.MaskCommand(PacketId::SelectionOffset, Args{0, 0, 4, -2}, true));
    ASSERT_TRUE(paper.MaskCommand(PacketId::NewSelection, {2, 0, 0, 0}, true));
    ASSERT_TRUE(paper.SelectShape(Figure::Ellipse, {5, 5}, {30, 25}, MaskMode::Replace, true));
    ASSERT_TRUE(paper.MaskCommand(PacketId::CombineSelections, Args{2, 0, int32_t(MaskMode::Add), 0}, true));
    ASSERT_TRUE(paper.MaskCommand(PacketId::MoveSelectionInList, Args{0, 0, 2, 0}, true));
    // A non-ASCII name, so the check after the replay covers names that are more than plain ASCII.
    ASSERT_TRUE(paper.RenameSelection(0, "ふち", true));
    ASSERT_TRUE(paper.MaskCommand(PacketId::InflateSelection, Args{1, 0, 1, 0}, true));
    ASSERT_TRUE(paper.MaskCommand(PacketId::InvertSelection, {1, 0, 0, 0}, true));
    ASSERT_TRUE(paper.MaskCommand(PacketId::SetCurrentSelection, {1, 0, 0, 0}, true));
    // With slot 1 current, the layer fill goes through that inverted mask; slot 2 then bounds the
    // erase.
    ASSERT_TRUE(paper.FillLayer(live.image, live.pen, 0x00FFD040, true));
    ASSERT_TRUE(paper.MaskCommand(PacketId::SetCurrentSelection, {2, 0, 0, 0}, true));
    ASSERT_TRUE(paper.EraseSelection(live.image, live.pen, true));
    ASSERT_TRUE(paper.MaskCommand(PacketId::DeleteSelection, {0, 0, 0, 0}, true));
    ASSERT_TRUE(paper.MaskCommand(PacketId::ShowSelection, Args{0, 0, 1, 0}, true));
    ASSERT_TRUE(paper.MaskCommand(PacketId::Deselect, {0, 0, 0, 0}, true));
    ASSERT_TRUE(paper.MaskCommand(PacketId::SelectAll, {0, 0, 0, 0}, true));
    ASSERT_TRUE(paper.MaskCommand(PacketId::SelectionFromLayer, Args{0, 0, 0, 0}, true));
    ASSERT_TRUE(paper.SelectionToLayerAlpha(live.image, 0, 0, true));

    // The list must end with three masks, so the mask comparison after the replay covers a list
    // and not a single mask.
    ASSERT_EQ(3, paper.Masks().Count());

    // The recording goes through a saved event file and back before it is replayed, so both the
    // file format and the player are checked.
    const std::vector<uint8_t> stream = ThroughEventFile(paper);
    // The player is given the live paper's step count together with the stream.
    Replay replay(stream, uint32_t(paper.Events().StepCount()));
    ASSERT_EQ(PlaybackStart::Started, replay.start);
    // On failure the player's error text is printed with the assertion.
    ASSERT_EQ(PlaybackStep::Finished, PlayToEnd(replay.player, replay.now)) << replay.player.Error();
    // Layers and composite first, then every mask, the selection flags and the renamed slot's
    // name, since a replay can match the picture and still differ in its masks.
    ExpectSamePicture(paper, *replay.picture.paper);
    EXPECT_EQ(Masks(paper), Masks(*replay.picture.paper));
    EXPECT_EQ(paper.SelectionFlags(), replay.picture.paper->SelectionFlags());
    EXPECT_EQ(paper.Masks().At(0)->name, replay.picture.paper->Masks().At(0)->name);
    EXPECT_TRUE(live.messages.warnings.empty());
}

TEST(PaperSelections, ShapesAndSeedsAreInPaperCoordinatesOnAMovedLayer)
{
    Picture p;
    TPaper &paper = *p.paper;
    ASSERT_TRUE(paper.InitPaper("moved", p.image, 72, 40, 30, 40, 30));
    CLayerData &layer = *paper.LayerAt(0);
    // Set on the layer directly; the paper is 40 by 30, the same size as the layer.
    layer.offsetX = 5, layer.offsetY = 3; // paper (x, y) is layer (x + 5, y + 3)

    ASSERT_TRUE(paper.SelectShape(Figure::Rectangle, {10, 10}, {20, 20}, MaskMode::Replace, true));
    const CMaskData &mask = *paper.CurrentMask();
    const SEdgeRect r = mask.Rect();
    // The mask spans the whole layer placed on the paper: layer x 0 is paper x 0 - 5 = -5 and
    // layer x 40 is paper 35, and likewise -3 and 27 vertically.
    EXPECT_EQ((std::array<int32_t, 4>{-5, -3, 35, 27}), (std::array<int32_t, 4>{r.left, r.top, r.right, r.bottom}));
    EXPECT_EQ(255, mask.ValueAt(10, 10));
    // The rectangle's right and bottom edges are exclusive: (19, 19) is inside, (20, 20) is not.
    EXPECT_EQ(255, mask.ValueAt(19, 19));
    EXPECT_EQ(0, mask.ValueAt(20, 20));
    EXPECT_EQ(0, mask.ValueAt(9, 15));

    // The bucket on the empty layer paints the selection, at its place on the layer.
    paper.selectionEnabled = true;
    UsePen(p, 0x0000FF);
    // Seed (12, 12) on the paper; paper (10, 10) is layer (15, 13), which the checks read.
    ASSERT_TRUE(paper.BucketFill(p.image, p.pen, {12, 12}, {10, false, false}, true));
    const CBlockVMTC &pixels = *layer.Image();
    EXPECT_EQ(0xFF0000FFu, pixels.Pixel(10 + 5, 10 + 3));
    EXPECT_EQ(0u, pixels.Pixel(9 + 5, 10 + 3) >> 24);
    // So does the bucket on the displayed image, whose region lies on the paper.
    UsePen(p, 0x00FF00);
    // The tolerance is only 1, so the green reaches (10, 10) only because the whole square is one
    // colour.
    ASSERT_TRUE(paper.BucketFill(p.image, p.pen, {19, 19}, {1, true, false}, true));
    EXPECT_EQ(0xFF00FF00u, pixels.Pixel(19 + 5, 19 + 3));
    EXPECT_EQ(0xFF00FF00u, pixels.Pixel(10 + 5, 10 + 3)) << "the whole blue square is one colour";
}

TEST(PaperSelections, AColourRangeThatSelectsNothingChangesNothing)
{
    Picture p;
    TPaper &paper = *p.paper;
    ASSERT_TRUE(paper.InitPaper("range", p.image, 72, 30, 20, 30, 20));
    UsePen(p, 0x00FF00);
    // Green over paper (0, 0) to (10, 10), so pixels 0 to 9 in each direction.
    ASSERT_TRUE(paper.FillShape(p.image, p.pen, Figure::Rectangle, {0, 0}, {10, 10}, true));
    const int32_t steps = paper.Events().StepCount();
    const SColorRangeEntry red[] = {{0xFFFF0000, true, 10}};
    // No pixel is red, so the call returns false, leaves no mask and records no step.
    EXPECT_FALSE(paper.ColorRangeSelect(red, ColorRangeTarget::ActiveLayer, true));
    EXPECT_FALSE(paper.CurrentMask()->IsPresent());
    EXPECT_EQ(steps, paper.Events().StepCount());
    const SColorRangeEntry green[] = {{0xFF00FF00, true, 10}};
    EXPECT_TRUE(paper.ColorRangeSelect(green, ColorRangeTarget::ActiveLayer, true));
    // (9, 9) is the square's last pixel and (10, 9) is just beyond it.
    EXPECT_EQ(255, paper.CurrentMask()->ValueAt(9, 9));
    EXPECT_EQ(0, paper.CurrentMask()->ValueAt(10, 9));
}

TEST(PaperSelections, TheOutlineFollowsTheCurrentMask)
{
    Picture p;
    TPaper &paper = *p.paper;
    ASSERT_TRUE(paper.InitPaper("ants", p.image, 72, 30, 20, 30, 20));
    EXPECT_FALSE(paper.HasAnts());
    // A single pixel at (7, 5): the corner (8, 6) is exclusive.
    ASSERT_TRUE(paper.SelectShape(Figure::Rectangle, {7, 5}, {8, 6}, MaskMode::Replace, true));
    ASSERT_TRUE(paper.HasAnts());
    // One pixel at 1:1 is drawn as four one-pixel runs around its corner points, where the
    // view puts the pixel.
    int32_t x = 7, y = 5;
    // Converts the pixel's paper position in place into a 100 by 80 window, so the runs below can
    // be compared against it.
    paper.view.PaperToWindowInt(100, 80, x, y);
    const std::vector<SAntPixel> pixels = paper.AntPixels(100, 80, {0, 0, 100, 80});
    EXPECT_EQ(4u, pixels.size());
    for (const SAntPixel &pixel : pixels) {
        // Each run starts at one of the pixel's corner points, so none lies more than one pixel
        // from the converted position.
        EXPECT_LE(std::abs(pixel.x - x), 1) << pixel.x << " " << pixel.y;
        EXPECT_LE(std::abs(pixel.y - y), 1) << pixel.x << " " << pixel.y;
    }
    ASSERT_TRUE(paper.MaskCommand(PacketId::Deselect, {0, 0, 0, 0}, true));
    EXPECT_FALSE(paper.HasAnts());
    int32_t layer = 0;
    SEdgeRect rect;
    // Undoing the deselect must restore both the mask and its outline.
    ASSERT_TRUE(paper.Undo(p.image, layer, rect));
    EXPECT_TRUE(paper.HasAnts()) << "undo brings the outline back with the mask";
}

TEST(PaperSelections, ShapeSelectionUndoesAndRedoes)
{
    Picture p;
    TPaper &paper = *p.paper;
    ASSERT_TRUE(paper.InitPaper("undo", p.image, 72, 40, 30, 40, 30));
    ASSERT_TRUE(paper.SelectShape(Figure::Rectangle, {2, 2}, {20, 12}, MaskMode::Replace, true));
    const MaskSnapshot first = Masks(paper);
    ASSERT_TRUE(paper.SelectShape(Figure::Ellipse, {10, 5}, {38, 28}, MaskMode::Add, true));
    const MaskSnapshot second = Masks(paper);
    // The union has to differ from the rectangle alone, or the undo and redo checks below would
    // prove nothing.
    ASSERT_NE(first, second);

    int32_t layer = 0;
    SEdgeRect rect;
    ASSERT_TRUE(paper.Undo(p.image, layer, rect));
    EXPECT_EQ(first, Masks(paper));
    ASSERT_TRUE(paper.Redo(p.image, layer, rect));
    EXPECT_EQ(second, Masks(paper));
    // Subtracting from nothing changes nothing, and neither records nor pushes anything.
    ASSERT_TRUE(paper.Undo(p.image, layer, rect));
    ASSERT_TRUE(paper.Undo(p.image, layer, rect));
    const int32_t steps = paper.Events().StepCount();
    // Subtract on an empty mask leaves it empty, so the call returns false and the step count
    // stays as it was.
    EXPECT_FALSE(paper.SelectShape(Figure::Rectangle, {2, 2}, {20, 12}, MaskMode::Subtract, true));
    EXPECT_EQ(steps, paper.Events().StepCount());
}

TEST(PaperSelections, WandRegionTooComplexIsToldAndKeptInPart)
{
    // A comb: a spine along the top and more teeth than the fill's pending runs.
    constexpr int32_t kTeeth = 8300, kWidth = 2 * kTeeth, kHeight = 4;
    Picture p;
    TPaper &paper = *p.paper;
    ASSERT_TRUE(paper.InitPaper("comb", p.image, 72, kWidth, kHeight, kWidth, kHeight));
    TMTC comb(kWidth, kHeight);
    // Odd columns below the spine stay black and separate the teeth, so the fill has to follow
    // each tooth downward as its own run.
    comb.Fill(0xFF000000);
    for (int32_t x = 0; x < kWidth; ++x)
        for (int32_t y = 0; y < kHeight; ++y)
            if (y == 0 || x % 2 == 0)
                comb.At(x, y) = 0xFFFFFFFF;
    ASSERT_TRUE(paper.LayerAt(0)->Image()->WriteFrom(comb, {0, 0}, 255, {0, 0, kWidth, kHeight}));
    // Seeded on the spine at (0, 0) with tolerance 1, so only the white pixels can join.
    ASSERT_TRUE(paper.SelectByWand({0, 0}, {1, false, false}, MaskMode::Replace, true));
    // Exactly one warning, and still a success: the part found so far is kept as the selection.
    EXPECT_EQ(std::vector<std::string>{kRegionTooComplex}, p.messages.warnings);
    const int selected = SelectedPixels(paper);
    // The spine is the 16600-pixel row the seed sits on; all of it must be selected.
    EXPECT_GE(selected, kWidth) << "the spine";
    // Fewer than all 41500 pixels, so part of the region was dropped.
    EXPECT_LT(selected, kWidth + kTeeth * (kHeight - 1)) << "not every tooth";
}

// A recorded wand channel changed after the fact.
std::vector<uint8_t> WandStream(const std::function<void(events::ChannelRecord &)> &damage)
{
    Picture p;
    EXPECT_TRUE(p.paper->InitPaper("wand", p.image, 72, 30, 20, 30, 20));
    // A recording that ends with one wand selection on a 30 by 20 paper.
    EXPECT_TRUE(p.paper->SelectByWand({3, 3}, {10, false, false}, MaskMode::Replace, true));
    std::vector<uint8_t> stream = p.paper->Events().CopyStream();
    // The wand's packet is the last one: take it off, damage it and put it back.
    std::vector<uint8_t> tail;
    size_t at = 0;
    // Each packet is two header bytes, group and code, followed by a payload whose length
    // PacketLength reads from the bytes after them; when the loop ends, at is the start of the
    // last packet.
    for (size_t next = 0; next < stream.size();) {
        at = next;
        const std::optional<uint64_t> length = events::PacketLength(stream, next + 2, stream[next], stream[next + 1]);
        EXPECT_TRUE(length);
        // If the length cannot be read, value_or pushes next past the end, so the loop stops
        // instead of looping on the same packet.
        next += 2 + length.value_or(stream.size());
    }
    EXPECT_EQ(uint8_t(events::PacketGroup::ChannelFill), stream[at]);
    // The payload starts after the two header bytes.
    auto record = events::DecodePayload<events::ChannelRecord>(std::span(stream).subspan(at + 2));
    EXPECT_TRUE(record);
    damage(*record);
    // Cuts the stream at the last packet's start, so only the damaged copy appended next remains.
    stream.resize(at);
    EXPECT_TRUE(events::AppendPacket<PacketId::WandSelect>(stream, *record));
    return stream;
}

TEST(PaperSelections, DamagedChannelsStopTheReplay)
{
    const struct {
        const char *name;
        std::function<void(events::ChannelRecord &)> damage;
    } cases[] = {
        {"an area beyond the layer", [](events::ChannelRecord &r) { r.area.right = 31; }},
        {"a byte count that is not the area's", [](events::ChannelRecord &r) { ++r.uncompressedSize; }},
        {"a layer size that is not the layer's", [](events::ChannelRecord &r) { r.layerSize.x = 40000; }},
        {"bytes that do not decompress", [](events::ChannelRecord &r) { r.compressed.assign(3, 0xFF); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> stream = WandStream(c.damage);
        Replay replay(stream, 4);
        ASSERT_EQ(PlaybackStart::Started, replay.start);
        EXPECT_EQ(PlaybackStep::Error, PlayToEnd(replay.player, replay.now));
        EXPECT_NE(std::string::npos, replay.player.Error().find("cannot be replayed")) << replay.player.Error();
    }
    // Undamaged, the same stream replays.
    Replay replay(WandStream([](events::ChannelRecord &) {}), 4);
    EXPECT_EQ(PlaybackStep::Finished, PlayToEnd(replay.player, replay.now)) << replay.player.Error();
    // A replay that finishes must also have selected something; a silently dropped wand step would
    // leave the mask empty.
    EXPECT_GT(SelectedPixels(*replay.picture.paper), 0);
}

} // namespace
} // namespace pv::test
