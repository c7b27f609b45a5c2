// Copy and paste through the clipboard's formats: a copied layer pasted as a new picture keeps
// its attributes, pixels and name; a selection decides the copy's alpha and box; pastes are
// recorded and replay to the same picture; a clipboard without a picture says so.
#include "canvas/ClipboardCommands.h"

#include "../document/ReplayFixture.h"

#include "fileio/ClipboardRecords.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

using test::Picture;

// A 40 x 30 picture whose layer holds a small opaque pattern on transparency.
void Paint(Picture &p)
{
    ASSERT_TRUE(p.paper->InitPaper("src", p.image, 96, 40, 30, 40, 30));
    TMTC pattern(40, 30);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
            pattern.At(x, y) = (x + y) % 3 ? 0xFF000000u | uint32_t(x * 6) << 16 | uint32_t(y * 8) : 0;
    ASSERT_TRUE(p.paper->PasteIntoLayer(p.image, 0, pattern, nullptr, {}, true));
}

void ExpectReplaysTo(const TPaper &live)
{
    test::Replay replay(test::ThroughEventFile(live), live.Events().StepCount());
    ASSERT_EQ(PlaybackStart::Started, replay.start);
    EXPECT_EQ(PlaybackStep::Finished, test::PlayToEnd(replay.player, replay.now));
    test::ExpectSamePicture(live, *replay.picture.paper);
}

TEST(ClipboardCommands, ACopiedLayerPastesAsANewPictureWithItsAttributes)
{
    Picture source;
    Paint(source);
    TPaper &paper = *source.paper;
    ASSERT_TRUE(paper.SetLayerBlendMode(0, 8, true));
    ASSERT_TRUE(paper.SetLayerOpacity(0, 120, true));
    paper.ActiveLayer()->name = "線画";
    const std::optional<ClipboardFormats> copy = CopyActiveLayer(paper);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->clipBox.empty());

    Picture pasted;
    ASSERT_TRUE(PasteAsNewPicture(*pasted.paper, pasted.image, "PASTE1", *copy));
    const CLayerData &layer = *pasted.paper->LayerAt(0);
    EXPECT_EQ(8, layer.Mode());
    EXPECT_EQ(120, layer.opacity);
    EXPECT_EQ("線画", layer.name);
    EXPECT_EQ("PASTE1", pasted.paper->name);
    EXPECT_EQ(40, pasted.paper->Width());
    for (const auto &[x, y] : {std::pair{0, 0}, {1, 0}, {39, 29}, {17, 11}})
        EXPECT_EQ(paper.LayerAt(0)->Image()->Pixel(x, y), layer.Image()->Pixel(x, y)) << x << "," << y;
    ExpectReplaysTo(*pasted.paper);
}

TEST(ClipboardCommands, TheSelectionDecidesAlphaAndBox)
{
    Picture p;
    Paint(p);
    TPaper &paper = *p.paper;
    // Switched on but empty: the whole composite, 24 bits, no box.
    paper.selectionEnabled = true;
    std::optional<ClipboardFormats> whole = CopyComposite(paper);
    ASSERT_TRUE(whole);
    EXPECT_TRUE(whole->clipBox.empty());
    EXPECT_EQ(24, whole->dib[14]);

    ASSERT_TRUE(paper.SelectShape(Figure::Rectangle, {5, 5}, {25, 20}, MaskMode::Replace, true));
    paper.selectionEnabled = true;
    const std::optional<ClipboardFormats> part = CopyComposite(paper);
    ASSERT_TRUE(part);
    EXPECT_EQ(32, part->dib[14]);
    const std::optional<SEdgeRect> box = fileio::UnpackClipBox(part->clipBox);
    ASSERT_TRUE(box);
    EXPECT_LT(box->right - box->left, 40) << "the selection's box, not the paper";
    const std::unique_ptr<TMTC> picture = fileio::UnpackClipboardDib(part->dib);
    ASSERT_TRUE(picture);
    EXPECT_EQ(0u, picture->At(2, 2) >> 24) << "outside the selection";
    EXPECT_EQ(255u, picture->At(10, 10) >> 24) << "inside it";

    // Pasted as a new picture, the box is the paper.
    Picture pasted;
    ASSERT_TRUE(PasteAsNewPicture(*pasted.paper, pasted.image, "PASTE2", *part));
    EXPECT_EQ(box->right - box->left, pasted.paper->Width());
    EXPECT_EQ(box->bottom - box->top, pasted.paper->Height());
    ExpectReplaysTo(*pasted.paper);

    // A cut takes the selected pixels out of the layer, recorded.
    const uint32_t before = paper.LayerAt(0)->Image()->Pixel(10, 12);
    ASSERT_NE(0u, before >> 24);
    ASSERT_TRUE(CutSelectedPart(paper, p.image));
    EXPECT_EQ(0u, paper.LayerAt(0)->Image()->Pixel(10, 12) >> 24);
    EXPECT_NE(0u, paper.LayerAt(0)->Image()->Pixel(1, 3) >> 24);
    ExpectReplaysTo(paper);
}

TEST(ClipboardCommands, PastesAreRecordedAndAnEmptyClipboardSaysSo)
{
    Picture source;
    Paint(source);
    const std::optional<ClipboardFormats> copy = CopyActiveLayer(*source.paper);
    ASSERT_TRUE(copy);

    Picture p;
    ASSERT_TRUE(p.paper->InitPaper("dst", p.image, 96, 40, 30, 40, 30));
    EXPECT_FALSE(PasteIntoActiveLayer(*p.paper, p.image, {}));
    ASSERT_EQ(1u, p.messages.warnings.size());
    EXPECT_EQ("ﾋﾞｯﾄﾏｯﾌﾟﾃﾞｰﾀがｸﾘｯﾌﾟﾎﾞｰﾄﾞにありません!", p.messages.warnings[0]);
    ASSERT_TRUE(PasteIntoActiveLayer(*p.paper, p.image, *copy));
    ASSERT_TRUE(PasteAsNewLayer(*p.paper, p.image, *copy));
    EXPECT_EQ(2, p.paper->LayerCount());
    EXPECT_EQ(source.paper->LayerAt(0)->Image()->Pixel(4, 4), p.paper->LayerAt(0)->Image()->Pixel(4, 4));
    ExpectReplaysTo(*p.paper);
}

} // namespace
} // namespace pv
