// The text tool on the paper, with made-up glyphs: a text painted into the layer or combined
// into the selection is one step recorded with its font and text, lands where the layer's
// offset puts it, replays on an empty paper without a font, and undoes and redoes exactly; a
// text too long for its packet is refused before anything happens, one that draws nothing
// does nothing; the preview shows the text over the picture and changes nothing.
#include "FakeGlyphs.h"
#include "ReplayFixture.h"

#include "events/StreamWalk.h"
#include "raster/PixelMath.h"
#include "tools/PenKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace pv::test {
namespace {

using events::PacketId;

// Colour without alpha; a fully inked pixel reads back as 0xFF000000 | kInk.
constexpr uint32_t kInk = 0xC02060;

// Line height 8. "A" at (5, 10) covers (5, 6)-(7, 9): full ink at (5, 6), half at (6, 7),
// none at (6, 9).
FakeFont Font()
{
    FakeFont font;
    font.lineHeight = 8;
    // In each glyph's rows, # is full ink, + is half ink and . is none.
    font.glyphs[U'A'] = DrawnGlyph({"###", "#+#", "###", "#.#"}, 0, 4, 4);
    font.glyphs[U'あ'] = DrawnGlyph({"+#+", "###", "+#+"}, 1, 3, 5);
    font.glyphs[U' '] = SpaceGlyph(3);
    return font;
}

// A 40 by 30 paper with a pencil in kInk; each test changes font before drawing.
struct TextPicture : Picture {
    TextPicture()
    {
        EXPECT_TRUE(paper->InitPaper("text", image, 72, 40, 30, 40, 30));
        pen.ApplyDefaults(kPenPencil);
        pen.SetColor(kInk);
    }
    // Each call records a font record built from the fake font's current bold and vertical flags,
    // so a test can change the font between calls and have each change recorded.
    bool Draw(const std::string &text, SPoint at, TextMode mode = TextMode::Layer, MaskMode combine = MaskMode::Replace,
              int16_t charSpacing = 0, int16_t lineSpacing = 0)
    {
        events::FontRecord record;
        record.font.height = -16;
        record.font.weight = font.bold ? 700 : 400;
        // A vertical font is recorded under its face name with @ in front.
        record.font.faceName = font.vertical ? "@テスト明朝" : "テスト明朝";
        record.charSpacing = charSpacing;
        record.lineSpacing = lineSpacing;
        // Refused glyphs are counted in errors and not reported as warnings; the trailing true
        // asks for the text to be recorded.
        return paper->DrawText(image, pen, font, record, {at, charSpacing, lineSpacing, text}, mode, combine, true, errors);
    }
    std::vector<uint32_t> LayerPixels(int32_t index = 0) const { return Pixels(*paper->LayerAt(index)->Image()); }
    int32_t UndoCount() const { return paper->UndoManager()->UndoCount(); }
    // True when no pixel of the work image's coverage is set, so no leftover ink remains for the
    // next tool.
    bool CoverageClear() const
    {
        SEdgeRect box;
        return !image.coverage.BoundingBox(box);
    }
    // Undo and Redo discard the layer and rectangle the paper reports back.
    bool Undo()
    {
        int32_t layer = 0;
        SEdgeRect rect;
        return paper->Undo(image, layer, rect);
    }
    bool Redo()
    {
        int32_t layer = 0;
        SEdgeRect rect;
        return paper->Redo(image, layer, rect);
    }

    FakeFont font = Font();
    GlyphErrors errors;
};

struct RecordedPacket {
    // The packet's group in the high byte and its code in the low byte, matching PacketId values.
    uint16_t id;
    std::vector<uint8_t> payload;
};

// Walks the whole recorded stream and keeps only its last count packets; if the stream holds
// fewer, it keeps them all.
std::vector<RecordedPacket> LastPackets(const TPaper &paper, size_t count)
{
    const std::vector<uint8_t> stream = paper.Events().CopyStream();
    std::vector<RecordedPacket> packets;
    EXPECT_TRUE(events::WalkStream(stream, [&](const events::PacketView &p) {
                    packets.push_back({uint16_t(p.group << 8 | p.code), {p.payload.begin(), p.payload.end()}});
                    return true;
                }).valid());
    packets.erase(packets.begin(), packets.end() - std::min(count, packets.size()));
    return packets;
}

void ExpectReplaysTheSame(TPaper &paper)
{
    const std::vector<uint8_t> stream = ThroughEventFile(paper);
    Replay replay(stream, uint32_t(paper.Events().StepCount()));
    ASSERT_EQ(PlaybackStart::Started, replay.start);
    ASSERT_EQ(PlaybackStep::Finished, PlayToEnd(replay.player, replay.now)) << replay.player.Error();
    ExpectSamePicture(paper, *replay.picture.paper);
    EXPECT_EQ(Masks(paper), Masks(*replay.picture.paper));
    EXPECT_EQ(paper.SelectionFlags(), replay.picture.paper->SelectionFlags());
    EXPECT_TRUE(replay.picture.messages.warnings.empty());
}

TEST(PaperText, EachModeIsOneStepRecordedWithItsFontAndText)
{
    // In layer mode the text is painted and undoes as Text; in selection mode it is combined into
    // the mask and undoes as MaskPixels, with a different fill packet.
    const struct {
        TextMode mode;
        MaskMode combine;
        PacketId fill;
        UndoKind undo;
    } cases[] = {
        {TextMode::Layer, MaskMode::Replace, PacketId::TextFill, UndoKind::Text},
        {TextMode::Selection, MaskMode::Add, PacketId::TextFillAlt, UndoKind::MaskPixels},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.mode));
        TextPicture p;
        TPaper &paper = *p.paper;
        const std::vector<uint32_t> blank = p.LayerPixels();
        const int32_t steps = paper.Events().StepCount();
        // Character spacing 1 and line spacing 2, so the font packet below can be checked for
        // both.
        ASSERT_TRUE(p.Draw("Aあ", {5, 10}, c.mode, c.combine, 1, 2));

        // Three packets, but only one step and one undo record.
        EXPECT_EQ(steps + 1, paper.Events().StepCount());
        EXPECT_EQ(1, p.UndoCount());
        EXPECT_EQ(c.undo, paper.UndoManager()->PeekUndo()->kind);
        const std::vector<RecordedPacket> last = LastPackets(paper, 3);
        ASSERT_EQ(3u, last.size());
        EXPECT_EQ(uint16_t(PacketId::Font), last[0].id);
        EXPECT_EQ(uint16_t(PacketId::Text), last[1].id);
        EXPECT_EQ(uint16_t(c.fill), last[2].id);
        const auto font = events::DecodePayload<PacketId::Font>(last[0].payload);
        ASSERT_TRUE(font);
        EXPECT_EQ("テスト明朝", font->font.faceName);
        EXPECT_EQ(1, font->charSpacing);
        EXPECT_EQ(2, font->lineSpacing);
        const auto text = events::DecodePayload<PacketId::Text>(last[1].payload);
        ASSERT_TRUE(text);
        EXPECT_EQ("Aあ", text->text);
        const auto fill = events::DecodePayload<events::ChannelRecord>(last[2].payload);
        ASSERT_TRUE(fill);
        EXPECT_EQ(0, fill->layer);
        EXPECT_EQ((events::Point{40, 30}), fill->layerSize);
        EXPECT_EQ((events::Point{5, 10}), fill->position);
        // The combine mode is stored only for selection text; painted text stores 0 there.
        EXPECT_EQ(c.mode == TextMode::Selection ? uint8_t(c.combine) : 0, fill->setting3);
        EXPECT_TRUE(p.CoverageClear()) << "nothing left for the next tool";

        const CBlockVMTC &layer = *paper.LayerAt(0)->Image();
        if (c.mode == TextMode::Layer) {
            EXPECT_EQ(0xFF000000 | kInk, layer.Pixel(5, 6));
            EXPECT_EQ(127u, layer.Pixel(6, 7) >> 24) << "the grey edge as the pencil paints it";
            EXPECT_EQ(0u, layer.Pixel(6, 9) >> 24);
            EXPECT_EQ(0xFF000000 | kInk, layer.Pixel(11, 8)) << "あ one char spacing further";
        } else {
            // Selection mode leaves the layer's pixels exactly as they were.
            EXPECT_EQ(blank, p.LayerPixels());
            const CMaskData &mask = *paper.CurrentMask();
            EXPECT_EQ(255, mask.ValueAt(5, 6));
            EXPECT_EQ(127, mask.ValueAt(6, 7));
            EXPECT_EQ(0, mask.ValueAt(6, 9));
            // Text combined into the selection turns the selection both visible and enabled.
            EXPECT_EQ(TPaper::kSelectionVisible | TPaper::kSelectionEnabled, paper.SelectionFlags());
        }
    }
}

TEST(PaperText, RecordedTextsReplayOnAnEmptyPaperWithoutAFont)
{
    TextPicture p;
    TPaper &paper = *p.paper;
    ASSERT_TRUE(paper.FillShape(p.image, p.pen, Figure::Rectangle, {0, 0}, {20, 12}, true));
    p.pen.SetColor(0x20A0F0);
    // CRLF, LF, a space and negative character spacing in one text, painted over the rectangle
    // filled first.
    ASSERT_TRUE(p.Draw("AあA\r\nあ A\nA", {2, 8}, TextMode::Layer, MaskMode::Replace, -1, 1));
    p.font.bold = true;
    ASSERT_TRUE(p.Draw("AA", {30, 28}));
    p.font.vertical = true;
    // A bare CR as the line break, drawn with a vertical font.
    ASSERT_TRUE(p.Draw("Aあ\rAA", {36, 0}));
    ASSERT_TRUE(p.Draw("AAAA\rAAAA", {34, 2}, TextMode::Selection, MaskMode::Replace));
    // Back to the plain font for the selection texts, one per combine mode.
    p.font = Font();
    ASSERT_TRUE(p.Draw("あAあ", {1, 19}, TextMode::Selection, MaskMode::Add, 2));
    ASSERT_TRUE(p.Draw("A", {35, 5}, TextMode::Selection, MaskMode::Subtract));
    ASSERT_TRUE(p.Draw("AAAAAAAAA", {0, 20}, TextMode::Selection, MaskMode::Intersect, -1));
    // The same text again: its font and text packets are not repeated, and it still replays.
    ASSERT_TRUE(p.Draw("AAAAAAAAA", {0, 20}, TextMode::Selection, MaskMode::Intersect, -1));
    // Through what is left selected, onto a layer moved off the paper's corner.
    paper.selectionEnabled = true;
    // Moving the layer by (-5, -3) stores offsets of +5 and +3.
    ASSERT_TRUE(paper.MoveLayer(p.image, 0, -5, -3, true));
    ASSERT_EQ(5, paper.LayerAt(0)->offsetX);
    // Fourteen A's from paper x 1, painted through what the selection leaves enabled on the moved
    // layer.
    ASSERT_TRUE(p.Draw("AAAAAAAAAAAAAA", {1, 26}));
    ASSERT_TRUE(p.Draw("AA", {1, 6}, TextMode::Selection, MaskMode::Add));
    EXPECT_TRUE(p.messages.warnings.empty());
    ExpectReplaysTheSame(paper);
}

TEST(PaperText, OnAMovedLayerTheTextLiesInTheLayersCoordinates)
{
    TextPicture p;
    TPaper &paper = *p.paper;
    ASSERT_TRUE(paper.MoveLayer(p.image, 0, -5, -3, true)); // paper (x, y) is layer (x + 5, y + 3)
    const CLayerData &layer = *paper.LayerAt(0);
    ASSERT_EQ(5, layer.offsetX);
    ASSERT_EQ(3, layer.offsetY);
    // The point is in layer coordinates: the A's full-ink corner lands at layer (5, 6).
    ASSERT_TRUE(p.Draw("A", {5, 10}));
    EXPECT_EQ(0xFF000000 | kInk, layer.Image()->Pixel(5, 6));
    // Layer (5, 6) is paper (5 - 5, 6 - 3) = (0, 3), so the composite's row 3, column 0 shows the
    // ink.
    EXPECT_EQ(kInk, CompositePixels(paper)[size_t(3 * paper.Width() + 0)] & 0xFFFFFF);

    // The selection's region is the layer's image, placed where the layer lies; a glyph on the
    // layer's part beyond the paper still selects there.
    ASSERT_TRUE(p.Draw("A", {1, 10}, TextMode::Selection));
    const CMaskData &mask = *paper.CurrentMask();
    // The A drawn at layer (1, 10) covers layer (1, 6) to (3, 9), which is paper (-4, 3) to (-2,
    // 6), left of the paper's edge.
    EXPECT_EQ(255, mask.ValueAt(-4, 3));
    EXPECT_EQ(127, mask.ValueAt(-3, 4));
    EXPECT_EQ(0, mask.ValueAt(0, 3)) << "the first text is not in it";
    const SEdgeRect r = mask.Rect();
    EXPECT_LE(r.left, -4);
    EXPECT_GE(r.right, -2);
    const std::vector<uint8_t> fill = LastPackets(paper, 1)[0].payload;
    const auto record = events::DecodePayload<events::ChannelRecord>(fill);
    ASSERT_TRUE(record);
    // The recorded size is that of the layer's image, not of the paper.
    EXPECT_EQ((events::Point{layer.Image()->Width(), layer.Image()->Height()}), record->layerSize);
    ExpectReplaysTheSame(paper);
}

TEST(PaperText, UndoAndRedoRestoreTheExactPixelsAndMask)
{
    for (const TextMode mode : {TextMode::Layer, TextMode::Selection}) {
        SCOPED_TRACE(int(mode));
        TextPicture p;
        TPaper &paper = *p.paper;
        // Something under the text, and a selection for it to join.
        ASSERT_TRUE(paper.FillShape(p.image, p.pen, Figure::Ellipse, {2, 2}, {30, 20}, true));
        ASSERT_TRUE(paper.SelectShape(Figure::Rectangle, {10, 10}, {20, 20}, MaskMode::Replace, true));
        p.pen.SetColor(0x30F010);
        const std::vector<uint32_t> pixels = p.LayerPixels();
        const MaskSnapshot masks = Masks(paper);
        const int32_t steps = paper.Events().StepCount();

        // Add combines the text with the rectangle selected above.
        ASSERT_TRUE(p.Draw("AあA\nAA", {4, 12}, mode, MaskMode::Add));
        const std::vector<uint32_t> drawnPixels = p.LayerPixels();
        const MaskSnapshot drawnMasks = Masks(paper);
        // Each mode changes only its own target: selection text leaves the pixels, painted text
        // leaves the masks.
        EXPECT_EQ(mode == TextMode::Selection, pixels == drawnPixels);
        EXPECT_EQ(mode == TextMode::Layer, masks == drawnMasks);

        ASSERT_TRUE(p.Undo());
        EXPECT_EQ(pixels, p.LayerPixels());
        EXPECT_EQ(masks, Masks(paper));
        // Undo also drops the text's step, and redo adds it back.
        EXPECT_EQ(steps, paper.Events().StepCount());
        ASSERT_TRUE(p.Redo());
        EXPECT_EQ(drawnPixels, p.LayerPixels());
        EXPECT_EQ(drawnMasks, Masks(paper));
        EXPECT_EQ(steps + 1, paper.Events().StepCount());
        ExpectReplaysTheSame(paper);
    }
}

TEST(PaperText, ATextTooLongForItsPacketIsRefusedBeforeAnythingHappens)
{
    // The packet counts the code page 932 bytes and at least one NUL, rounded up to even, in
    // 16 bits: 65533 bytes fit, 65534 do not. "あ" takes two.
    const auto repeat = [](const std::string &s, size_t n) {
        std::string text;
        for (size_t i = 0; i < n; ++i)
            text += s;
        return text;
    };
    const struct {
        const char *what;
        std::string text;
        bool fits;
    } cases[] = {
        {"65533 single bytes", std::string(65533, 'A'), true},
        {"65534 single bytes", std::string(65534, 'A'), false},
        {"32766 double bytes and one single", repeat("あ", 32766) + "A", true},
        {"32767 double bytes", repeat("あ", 32767), false},
        {"far too many", std::string(200000, 'A'), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TextPicture p;
        TPaper &paper = *p.paper;
        const std::vector<uint32_t> pixels = p.LayerPixels();
        const int32_t steps = paper.Events().StepCount();
        EXPECT_EQ(c.fits, p.Draw(c.text, {1, 10}));
        if (!c.fits) {
            EXPECT_EQ(std::vector<std::string>{TPaper::kTextTooLong}, p.messages.warnings);
            EXPECT_EQ(steps, paper.Events().StepCount());
            EXPECT_EQ(0, p.UndoCount());
            EXPECT_EQ(pixels, p.LayerPixels());
            // The same text is refused in selection mode too, and no mask is created.
            EXPECT_FALSE(p.Draw(c.text, {1, 10}, TextMode::Selection));
            EXPECT_FALSE(paper.CurrentMask()->IsPresent());
            continue;
        }
        EXPECT_TRUE(p.messages.warnings.empty());
        EXPECT_EQ(steps + 1, paper.Events().StepCount());
        // The fill is the last packet, so the text packet is the one before it.
        const auto text = events::DecodePayload<PacketId::Text>(LastPackets(paper, 2)[0].payload);
        ASSERT_TRUE(text);
        EXPECT_EQ(c.text, text->text);
        ExpectReplaysTheSame(paper);
    }
}

TEST(PaperText, ATextThatDrawsNothingDoesNothing)
{
    const struct {
        const char *what;
        std::function<void(FakeFont &)> font;
        const char *text;
        SPoint at;
        int32_t refused; // glyphs handed back for the caller to tell of
    } cases[] = {
        {"only line breaks", [](FakeFont &) {}, "\r\n\r\n\n\r", {1, 10}, 0},
        {"only spaces", [](FakeFont &) {}, "   ", {1, 10}, 0},
        {"characters the font lacks", [](FakeFont &) {}, "xyz", {1, 10}, 0},
        {"glyphs beside the layer", [](FakeFont &) {}, "AAA\nAAA", {-20, 10}, 0},
        {"glyphs below the layer", [](FakeFont &) {}, "AAA", {0, 40}, 0},
        {"a font without a line height", [](FakeFont &f) { f.lineHeight.reset(); }, "AAA", {1, 10}, 0},
        {"glyphs without ink", [](FakeFont &f) { f.glyphs[U'A'] = DrawnGlyph({"...", "..."}, 0, 2, 4); }, "AAA", {1, 10}, 0},
        {"glyphs that are refused", [](FakeFont &f) { f.glyphs[U'A'] = {{3, 1, 0, 1, 4, 0}, {64, 64, 64}}; }, "AA", {1, 10}, 2},
    };
    for (const auto &c : cases) {
        for (const TextMode mode : {TextMode::Layer, TextMode::Selection}) {
            SCOPED_TRACE(std::string(c.what) + (mode == TextMode::Layer ? ", painted" : ", selected"));
            TextPicture p;
            TPaper &paper = *p.paper;
            c.font(p.font);
            const std::vector<uint32_t> pixels = p.LayerPixels();
            const MaskSnapshot masks = Masks(paper);
            const int32_t steps = paper.Events().StepCount();
            // The modified flag is captured so the check can show that a text drawing nothing
            // leaves it unchanged.
            const bool modified = p.host.Modified();
            EXPECT_FALSE(p.Draw(c.text, c.at, mode));
            EXPECT_EQ(steps, paper.Events().StepCount());
            EXPECT_EQ(0, p.UndoCount());
            EXPECT_EQ(modified, p.host.Modified());
            EXPECT_EQ(pixels, p.LayerPixels());
            EXPECT_EQ(masks, Masks(paper));
            EXPECT_EQ(c.refused, p.errors.count);
            // The paper itself raises no warning; errors.count carries the refused glyphs for the
            // caller.
            EXPECT_TRUE(p.messages.warnings.empty()) << "the caller tells of refused glyphs";
            EXPECT_TRUE(p.CoverageClear());
        }
    }
}

TEST(PaperText, ThePreviewShowsTheTextOverThePictureAndChangesNothing)
{
    TextPicture p;
    TPaper &paper = *p.paper;
    ASSERT_TRUE(paper.FillShape(p.image, p.pen, Figure::Rectangle, {0, 0}, {40, 5}, true));
    // Ink along paper rows 0 to 4, then the layer moved so paper (x, y) is layer (x + 5, y + 3).
    ASSERT_TRUE(paper.MoveLayer(p.image, 0, -5, -3, true)); // paper (x, y) is layer (x + 5, y + 3)
    // Rows 0 to 4 are selected; row 5 and below lie outside the selection.
    ASSERT_TRUE(paper.SelectShape(Figure::Rectangle, {0, 0}, {40, 5}, MaskMode::Replace, true));
    paper.selectionEnabled = true;
    p.pen.SetColor(0x1030F0);
    const std::vector<uint32_t> pixels = p.LayerPixels();
    const std::vector<uint32_t> composite = CompositePixels(paper);
    const int32_t steps = paper.Events().StepCount(), undos = p.UndoCount();
    const auto onPaper = [&](int32_t x, int32_t y) { return composite[size_t(y * paper.Width() + x)]; };

    // "A" at layer (8, 10) covers paper (3, 3)-(5, 6); the selection ends above paper row 5.
    GlyphErrors errors;
    const std::optional<TextPreview> preview = paper.PreviewText(p.image, p.pen, p.font, {{8, 10}, 0, 0, "A"}, errors);
    ASSERT_TRUE(preview);
    // The glyph box is 4 by 4 from paper (3, 3), with exclusive right and bottom edges at 7.
    EXPECT_EQ((std::array<int32_t, 4>{3, 3, 7, 7}), (std::array<int32_t, 4>{preview->rect.left, preview->rect.top,
                                                                          preview->rect.right, preview->rect.bottom}));
    const TMTC &shown = *preview->pixels;
    ASSERT_EQ(4, shown.Width());
    ASSERT_EQ(4, shown.Height());
    EXPECT_EQ(0x1030F0u, shown.At(0, 0) & 0xFFFFFF) << "full ink";
    // Half ink is the pen colour mixed at 127 over the composite at paper (4, 4).
    EXPECT_EQ(ExactMixColour(0x1030F0, onPaper(4, 4), 127) & 0xFFFFFF, shown.At(1, 1) & 0xFFFFFF) << "half";
    // The glyph's empty cell at paper (4, 6) shows the picture unchanged.
    EXPECT_EQ(onPaper(4, 6), shown.At(1, 3)) << "no ink";
    // Paper row 5 is outside the selection, so even an inked cell shows the composite there.
    EXPECT_EQ(onPaper(3, 5), shown.At(0, 2)) << "outside the selection";
    EXPECT_EQ(onPaper(6, 3), shown.At(3, 0)) << "the glyph's padding";

    // Partly beyond the paper: only the part on it.
    const std::optional<TextPreview> cut = paper.PreviewText(p.image, p.pen, p.font, {{3, 10}, 0, 0, "A"}, errors);
    ASSERT_TRUE(cut);
    EXPECT_EQ((std::array<int32_t, 4>{0, 3, 2, 7}), (std::array<int32_t, 4>{cut->rect.left, cut->rect.top, cut->rect.right,
                                                                          cut->rect.bottom}));
    EXPECT_EQ(0x1030F0u, cut->pixels->At(0, 0) & 0xFFFFFF);
    // Wholly on the layer's part beyond the paper, or with nothing to draw: no preview.
    EXPECT_FALSE(paper.PreviewText(p.image, p.pen, p.font, {{0, 10}, 0, 0, "A"}, errors));
    EXPECT_FALSE(paper.PreviewText(p.image, p.pen, p.font, {{8, 10}, 0, 0, "\r\n"}, errors));

    EXPECT_EQ(pixels, p.LayerPixels());
    EXPECT_EQ(composite, CompositePixels(paper));
    EXPECT_EQ(steps, paper.Events().StepCount());
    EXPECT_EQ(undos, p.UndoCount());
    // The preview leaves no coverage behind in the work image.
    EXPECT_TRUE(p.CoverageClear());

    // What the text then draws looks as the preview showed it.
    ASSERT_TRUE(p.Draw("A", {8, 10}));
    const std::vector<uint32_t> drawn = CompositePixels(paper);
    // The 4 by 4 block at paper (3, 3) after drawing must equal the preview pixel for pixel.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(drawn[size_t((3 + y) * paper.Width() + 3 + x)], shown.At(x, y)) << x << ", " << y;
}

} // namespace
} // namespace pv::test
