// Filters on the paper: each filter changes the layer, is recorded, replays on an empty paper to
// the same picture, and undoes and redoes as one step; a filter that cannot run leaves the
// layer, the recording and the history as they were, on replay too; a dialog's session
// previews, cancels and commits.
#include "document/FilterSession.h"

#include "ReplayFixture.h"

namespace pv {
namespace {

using filters::FilterCall;
using filters::FilterCode;
using filters::FloatBits;
using test::Picture;

// A 70 x 50 picture whose layer holds a pattern with colours and alpha of all kinds.
void Paint(Picture &p)
{
    // An ASSERT inside this void helper ends only the helper, so a failed set-up still lets the
    // calling test run on. The paper is 70 by 50 to match the pattern.
    ASSERT_TRUE(p.paper->InitPaper("f", p.image, 96, 70, 50, 70, 50));
    // Each channel follows x and y differently, so filters find edges and gradients to change. For
    // (1, 2): alpha (37 + 22) % 256 = 59, red 3, green 10, blue (1 ^ 2) * 2 = 6, giving
    // 0x3B030A06. Red stays at most 207, green at most 245, and blue at most 254 because x ^ y is
    // below 128, so no channel spills into the next byte.
    TMTC pattern(70, 50);
    for (int32_t y = 0; y < 50; ++y)
        for (int32_t x = 0; x < 70; ++x)
            pattern.At(x, y) = uint32_t((x * 37 + y * 11) % 256) << 24 | uint32_t(x * 3) << 16 | uint32_t(y * 5) << 8 |
                               uint32_t((x ^ y) * 2);
    ASSERT_TRUE(p.paper->PasteIntoLayer(p.image, 0, pattern, nullptr, {}, true));
}

// Reads layer 0's own pixels, not the composite, so a filter is checked where it was applied.
std::vector<uint32_t> LayerPixels(const TPaper &paper) { return test::Pixels(*paper.LayerAt(0)->Image()); }

void ExpectReplaysTo(const TPaper &live)
{
    // The recording goes out and back through an event file and is played on a fresh picture for
    // exactly as many steps as the live paper recorded.
    test::Replay replay(test::ThroughEventFile(live), live.Events().StepCount());
    ASSERT_EQ(PlaybackStart::Started, replay.start);
    EXPECT_EQ(PlaybackStep::Finished, test::PlayToEnd(replay.player, replay.now));
    test::ExpectSamePicture(live, *replay.picture.paper);
}

// One call per filter code. Float arguments travel as bit patterns through FloatBits so they fit
// the unsigned list, and a negative is cast, so -40 is carried as 0xFFFFFFD8. Each set must change
// the pattern, since the test expects the layer to differ afterwards.
const FilterCall kEveryFilter[] = {
    {FilterCode::Blur, {}},
    {FilterCode::StrongBlur, {}},
    {FilterCode::MotionBlur, {FloatBits(0.5f), 6}},
    {FilterCode::ZoomBlur, {0, 20, 30, 12}},
    {FilterCode::Sharpen, {}},
    {FilterCode::StrongSharpen, {}},
    {FilterCode::Levels, {0, 230, 20, 200, 100, 30}},
    {FilterCode::Gamma, {0, FloatBits(0.7f), FloatBits(1.3f), FloatBits(1.8f)}},
    {FilterCode::BrightnessContrast, {30, uint32_t(-40)}},
    {FilterCode::HueLightnessSaturation, {0, 20, uint32_t(-30), 90}},
    {FilterCode::Monochrome, {}},
    {FilterCode::Posterize, {0, 4}},
    {FilterCode::Noise, {60, 0}},
    {FilterCode::Mosaic, {0, 5}},
    {FilterCode::GaussianBlur, {0, FloatBits(2.5f)}},
};

TEST(PaperFilters, EveryFilterRecordsReplaysAndUndoes)
{
    // Each filter runs on the whole layer and again inside an ellipse, each time on a freshly
    // painted picture, so no case sees another's result.
    for (const bool selected : {false, true}) {
        for (const FilterCall &call : kEveryFilter) {
            SCOPED_TRACE(::testing::Message() << "code " << int(call.code) << (selected ? " in a selection" : ""));
            Picture p;
            Paint(p);
            TPaper &paper = *p.paper;
            if (selected) {
                // The ellipse's box, (8, 6) to (50, 40), lies inside the 70 by 50 layer, so the
                // selected case still has pixels to change.
                ASSERT_TRUE(paper.SelectShape(Figure::Ellipse, {8, 6}, {50, 40}, MaskMode::Replace, true));
            }
            const std::vector<uint32_t> before = LayerPixels(paper);
            const int32_t steps = paper.Events().StepCount();
            ASSERT_TRUE(paper.ApplyFilter(p.image, 0, call, true));
            const std::vector<uint32_t> after = LayerPixels(paper);
            EXPECT_NE(before, after);
            EXPECT_EQ(steps + 1, paper.Events().StepCount());
            // Checked before the undo so the replayed recording ends with the filter applied.
            ExpectReplaysTo(paper);
            int32_t layer = 0;
            SEdgeRect rect;
            // One undo restores the unfiltered pixels and one redo the filtered ones, so the whole
            // filter is a single history step.
            ASSERT_TRUE(paper.Undo(p.image, layer, rect));
            EXPECT_EQ(before, LayerPixels(paper));
            ASSERT_TRUE(paper.Redo(p.image, layer, rect));
            EXPECT_EQ(after, LayerPixels(paper));
        }
    }
}

TEST(PaperFilters, AFilterThatCannotRunChangesNothing)
{
    Picture p;
    Paint(p);
    TPaper &paper = *p.paper;
    const std::vector<uint32_t> before = LayerPixels(paper);
    const int32_t steps = paper.Events().StepCount();
    const struct {
        const char *what;
        FilterCall call;
    } cases[] = {
        {"a strength that is not a number", {FilterCode::GaussianBlur, {0, 0x7FC00000u}}},
        {"posterise 255", {FilterCode::Posterize, {0, 255}}},
        {"posterise 1", {FilterCode::Posterize, {0, 1}}},
        {"mosaic 1", {FilterCode::Mosaic, {0, 1}}},
        {"a code of no filter", {FilterCode(99), {}}},
    };
    // All cases share one paper; because each refusal must leave pixels and step count unchanged,
    // each case starts from the same state.
    for (const auto &c : cases) {
        EXPECT_FALSE(paper.ApplyFilter(p.image, 0, c.call, true)) << c.what;
        EXPECT_EQ(before, LayerPixels(paper)) << c.what;
        EXPECT_EQ(steps, paper.Events().StepCount()) << c.what;
    }
    // The paper has one layer, so index 5 names none.
    EXPECT_FALSE(paper.ApplyFilter(p.image, 5, {FilterCode::Blur, {}}, true)) << "no such layer";
    // A selection that misses the layer: nothing to filter.
    ASSERT_TRUE(paper.SelectShape(Figure::Rectangle, {2, 2}, {6, 6}, MaskMode::Replace, true));
    // Counted after the selection's own recorded step, so the check measures only the refused
    // filter.
    const int32_t selectedSteps = paper.Events().StepCount();
    // Written straight into the current mask rather than through a paper call, so no step is
    // recorded for it.
    paper.Masks().Current()->ox = -200;
    EXPECT_FALSE(paper.ApplyFilter(p.image, 0, {FilterCode::Blur, {}}, true));
    EXPECT_EQ(selectedSteps, paper.Events().StepCount());
    EXPECT_EQ(before, LayerPixels(paper));
}

// The dialogs never give posterise levels or a mosaic cell below 2, so only a recording can; its
// replay refuses the filter as the paper does, and the layer stays as it was.
TEST(PaperFilters, AReplayedPosteriseOrMosaicBelowTwoLeavesTheLayer)
{
    for (const FilterCall &call : {FilterCall{FilterCode::Posterize, {0, 4}}, FilterCall{FilterCode::Mosaic, {0, 5}}}) {
        SCOPED_TRACE(int(call.code));
        Picture p;
        Paint(p);
        TPaper &paper = *p.paper;
        const std::vector<uint32_t> before = LayerPixels(paper);
        ASSERT_TRUE(paper.ApplyFilter(p.image, 0, call, true));
        const std::vector<uint8_t> stream = test::ThroughEventFile(paper);
        const std::vector<uint8_t> belowTwo = test::RewritePackets(
            stream,
            [&](uint8_t group, uint8_t code, std::span<const uint8_t> payload, std::vector<uint8_t> &out) {
                // Both calls compare against the posterize packet's group, and the inequality
                // check below needs a rewrite for mosaic too, so both filters' packets sit in that
                // group. Any other packet makes the callback return false without writing.
                if (group != events::GroupOf(events::PacketId::FilterPosterize) || code != uint8_t(call.code))
                    return false;
                auto record = events::DecodePayload<events::FilterArgs2Record>(payload);
                // args[1] carries 4 or 5 from the recorded call; 1 is what the paper itself
                // refuses in the test above.
                record->args[1] = 1;
                return events::AppendPacket(out, group, code, *record);
            });
        // An unchanged stream would replay without error and prove nothing.
        ASSERT_NE(stream, belowTwo);
        test::Replay replay(belowTwo, paper.Events().StepCount());
        ASSERT_EQ(PlaybackStart::Started, replay.start);
        EXPECT_EQ(PlaybackStep::Error, test::PlayToEnd(replay.player, replay.now));
        // The replayed layer matches the live layer from before the filter, so the refused step
        // changed nothing.
        EXPECT_EQ(before, LayerPixels(*replay.picture.paper));
    }
}

TEST(PaperFilters, ASessionPreviewsCancelsAndCommits)
{
    Picture p;
    Paint(p);
    TPaper &paper = *p.paper;
    const std::vector<uint32_t> before = LayerPixels(paper);
    const int32_t steps = paper.Events().StepCount();
    const FilterCall posterise{FilterCode::Posterize, {0, 3}};
    {
        FilterSession session(paper, p.image, 0);
        ASSERT_TRUE(session.Ready());
        // Two levels first, then three: the second preview must not build on the first.
        ASSERT_TRUE(session.Preview({FilterCode::Posterize, {0, 2}}));
        ASSERT_TRUE(session.Preview(posterise)) << "each preview starts from the layer as it was";
        const std::vector<uint32_t> previewed = LayerPixels(paper);
        EXPECT_NE(before, previewed);
        session.Cancel();
        EXPECT_EQ(before, LayerPixels(paper));
        ASSERT_TRUE(session.Preview(posterise));
        // After a cancel, the same call previews to the same pixels as before.
        EXPECT_EQ(previewed, LayerPixels(paper));
        EXPECT_EQ(steps, paper.Events().StepCount()) << "previews are not recorded";
    }
    EXPECT_EQ(before, LayerPixels(paper)) << "a dialog closed without OK";
    FilterSession session(paper, p.image, 0);
    ASSERT_TRUE(session.Preview(posterise));
    ASSERT_TRUE(session.Commit(posterise));
    EXPECT_EQ(steps + 1, paper.Events().StepCount());
    ExpectReplaysTo(paper);
    int32_t layer = 0;
    SEdgeRect rect;
    // Undo returns to the pixels from before the session, not to a previewed state.
    ASSERT_TRUE(paper.Undo(p.image, layer, rect));
    EXPECT_EQ(before, LayerPixels(paper));
}

} // namespace
} // namespace pv
