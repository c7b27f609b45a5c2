// Screen tones and gradations on a paper: toned and graded strokes and gradation fills,
// recorded, saved as an event file and replayed on an empty paper, give the same picture; a
// recording continued after loading defines its tones again; damaged tone and gradation
// packets stop the replay; the oldest writers' gradation fills take the pen's two colours.
#include "ReplayFixture.h"

#include "events/ToneDefinition.h"
#include "tools/CGradMngr.h"
#include "tools/GradationTool.h"
#include "tools/PenKinds.h"

#include <gtest/gtest.h>

namespace pv::test {
namespace {

using events::PacketGroup;
using events::PacketId;

void Stroke(Picture &p, StrokeTrack &track, float x0, float y0, float x1, float y1)
{
    ASSERT_TRUE(p.paper->BeginStroke(p.image, p.pen, track, x0, y0, 0.8f, true));
    for (int i = 1; i <= 12; ++i)
        p.paper->AddStrokePoint(p.image, p.pen, track, x0 + (x1 - x0) * float(i) / 12, y0 + (y1 - y0) * float(i) / 12,
                                0.8f, true);
    SExtent rect;
    ASSERT_TRUE(p.paper->EndStroke(p.image, p.pen, track, rect, true));
}

// The drag of the gradation tool with an entry of the default set at the given settings.
void DragGradation(Picture &p, int entry, GradSettings settings, SFillPoint a, SFillPoint b)
{
    CGradMngr set;
    set.CreateDefaultSet(GradSettings{});
    CGradObj chosen = set.Entry(entry);
    chosen.SetSettings(settings);
    ASSERT_EQ(GradationDrag::Fill, ApplyGradationDrag(p.paper->gradation, chosen, a.x, a.y, b.x, b.y, false));
    ASSERT_TRUE(p.paper->FillGradation(p.image, p.pen, a, b, true));
}

// Plays a stream on an empty paper and requires the live picture.
void ExpectReplayedSame(const TPaper &live, std::span<const uint8_t> stream)
{
    Replay replay(stream, uint32_t(live.Events().StepCount()));
    ASSERT_EQ(PlaybackStart::Started, replay.start);
    ASSERT_EQ(PlaybackStep::Finished, PlayToEnd(replay.player, replay.now)) << replay.player.Error();
    ExpectSamePicture(live, *replay.picture.paper);
}

int ChangedPixels(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b)
{
    int changed = 0;
    for (size_t i = 0; i < a.size(); ++i)
        changed += a[i] != b[i];
    return changed;
}

TEST(PaperTonesAndGradations, TonedAndGradedPaintingReplaysToTheSamePicture)
{
    Picture live;
    TPaper &paper = *live.paper;
    CToneMngr tones; // two dot grids, the first current
    paper.toneList = &tones;
    ASSERT_TRUE(paper.InitPaper("live", live.image, 72, 96, 80, 96, 80));
    StrokeTrack track;

    // Gradation fills: the band ramp circular and mirrored, then blue-green-red angular.
    DragGradation(live, 4, {2, 1, 0, 2}, {48.5f, 40}, {70, 52.25f});
    const std::vector<uint32_t> graded = Pixels(*paper.LayerAt(0)->Image());
    live.pen.ApplyDefaults(kPenPencil);
    live.pen.SetMaxRadius(4);
    live.pen.SetColor(0x202020);
    live.pen.SetUseGradation(true, false);
    DragGradation(live, 3, {1, 0, 0, 3}, {10, 70}, {90, 10});
    Stroke(live, track, 5, 5, 90, 20);

    // Toned strokes: a plain pattern, then with the option panel's offsets, scale and invert,
    // a generated tone at two scales, and the first pattern again.
    live.pen.SetUseGradation(false, false);
    live.pen.SetUseTone(true, false);
    const std::vector<uint32_t> beforeToned = Pixels(*paper.LayerAt(0)->Image());
    Stroke(live, track, 5, 30, 90, 30);
    const int tonedPixels = ChangedPixels(beforeToned, Pixels(*paper.LayerAt(0)->Image()));
    ASSERT_TRUE(tones.SetOptions(5, 7, 150, true));
    Stroke(live, track, 5, 40, 90, 40);
    SToneAttr attr;
    attr.angle = 45, attr.density = 40, attr.shape = 6;
    ASSERT_TRUE(tones.Select(tones.AddTone(attr)));
    Stroke(live, track, 5, 50, 90, 50);
    ASSERT_TRUE(tones.SetOptions(0, 3, 120, false));
    Stroke(live, track, 5, 60, 90, 60);
    ASSERT_TRUE(tones.Select(0));
    Stroke(live, track, 5, 70, 90, 75);

    // A gradation fill screened by the tone, through a selection.
    ASSERT_TRUE(paper.SelectShape(Figure::Ellipse, {20, 20}, {80, 70}, MaskMode::Replace, true));
    paper.selectionEnabled = true;
    DragGradation(live, 1, {0, 0, 1, 1}, {30, 30}, {40, 35});

    // Without the tone the same stroke covers more.
    Picture plain;
    ASSERT_TRUE(plain.paper->InitPaper("plain", plain.image, 72, 96, 80, 96, 80));
    plain.pen = live.pen;
    plain.pen.SetUseTone(false, false);
    const std::vector<uint32_t> blank = Pixels(*plain.paper->LayerAt(0)->Image());
    Stroke(plain, track, 5, 30, 90, 30);
    EXPECT_LT(tonedPixels, ChangedPixels(blank, Pixels(*plain.paper->LayerAt(0)->Image())));
    EXPECT_NE(blank, graded);

    ExpectReplayedSame(paper, ThroughEventFile(paper));
    EXPECT_TRUE(live.messages.warnings.empty());
}

TEST(PaperTonesAndGradations, ARecordingContinuedAfterLoadingDefinesItsTonesAgain)
{
    Picture first;
    CToneMngr firstTones;
    first.paper->toneList = &firstTones;
    ASSERT_TRUE(first.paper->InitPaper("first", first.image, 72, 64, 48, 64, 48));
    first.pen.ApplyDefaults(kPenPencil);
    first.pen.SetMaxRadius(5);
    first.pen.SetUseTone(true, false);
    StrokeTrack track;
    Stroke(first, track, 4, 10, 60, 10);

    // Loaded in a later session whose tone list counts from the start again: its first
    // pattern gets the identifier the stream has used for another one.
    Picture later;
    CToneMngr laterTones(false);
    SToneAttr attr;
    attr.density = 60;
    ASSERT_TRUE(laterTones.Select(laterTones.AddTone(attr)));
    ASSERT_EQ(firstTones.Entry(0)->definition, laterTones.Entry(0)->definition);
    later.paper->toneList = &laterTones;
    {
        EventPlayer player(*later.paper, later.image, later.pen);
        const std::vector<uint8_t> stream = ThroughEventFile(*first.paper);
        ASSERT_EQ(PlaybackStart::Started, player.StartStream(stream, uint32_t(first.paper->Events().StepCount())));
        int64_t now = 0;
        ASSERT_EQ(PlaybackStep::Finished, PlayToEnd(player, now)) << player.Error();
        ASSERT_TRUE(player.EnterAppendMode());
    }
    EXPECT_EQ(&laterTones, later.paper->toneList);
    later.pen = first.pen;
    Stroke(later, track, 4, 30, 60, 30);

    ExpectReplayedSame(*later.paper, ThroughEventFile(*later.paper));
}

// A stream with a generated tone, a bitmap pattern and a gradation, each packet of them open
// to damage.
std::vector<uint8_t> ToneAndGradationStream()
{
    Picture p;
    CToneMngr tones;
    SToneAttr attr;
    const int32_t generated = tones.AddTone(attr);
    p.paper->toneList = &tones;
    EXPECT_TRUE(p.paper->InitPaper("damaged", p.image, 72, 40, 30, 40, 30));
    p.pen.ApplyDefaults(kPenPencil);
    p.pen.SetUseTone(true, false);
    p.pen.SetUseGradation(true, false);
    StrokeTrack track;
    Stroke(p, track, 2, 10, 38, 10);
    EXPECT_TRUE(tones.Select(generated));
    EXPECT_TRUE(tones.SetOptions(0, 0, 150, false));
    DragGradation(p, 2, {}, {0, 0}, {40, 0});
    EXPECT_TRUE(tones.Select(0));
    Stroke(p, track, 2, 20, 38, 20);
    return p.paper->Events().CopyStream();
}

// Attributes written into a definition's block as the tone set file lays them out, whatever
// their values.
void StoreAttributes(events::ToneDefineRecord &record, const SToneAttr &a)
{
    std::vector<uint8_t> bytes;
    events::PayloadWriter writer(bytes);
    writer(a.shape), writer(a.resolution), writer(a.lines), writer(a.density), writer(a.angle), writer(a.softness);
    std::copy(bytes.begin(), bytes.end(), record.reserved44 + 8);
}

TEST(PaperTonesAndGradations, DamagedToneAndGradationPacketsStopTheReplay)
{
    const auto defineWith = [](const std::function<void(events::ToneDefineRecord &)> &damage, uint16_t type) {
        return [=](uint8_t group, uint8_t code, std::span<const uint8_t> payload, std::vector<uint8_t> &out) {
            if (PacketGroup(group) != PacketGroup::State || code != events::CodeOf(PacketId::ToneDefine))
                return false;
            auto record = events::DecodePayload<PacketId::ToneDefine>(payload);
            if (!record || record->patternType != type)
                return false;
            damage(*record);
            return events::AppendPacket<PacketId::ToneDefine>(out, *record);
        };
    };
    const auto toneAttributes = [](const SToneAttr &attr) {
        return [=](events::ToneDefineRecord &r) { StoreAttributes(r, attr); };
    };
    const auto attr = [](float angle, float lines, float density) {
        SToneAttr a;
        a.angle = angle, a.lines = lines, a.density = density;
        return a;
    };
    const struct {
        const char *name;
        PacketRewriter rewrite;
    } cases[] = {
        {"a tone angle above 90", defineWith(toneAttributes(attr(120, 55, 10)), 1)},
        {"a tone density above 100", defineWith(toneAttributes(attr(0, 55, 150)), 1)},
        {"a tone pitch below 3", defineWith(toneAttributes(attr(0, 150, 10)), 1)},
        {"a scale above 200", defineWith([](events::ToneDefineRecord &r) { r.third = 300; }, 0)},
        {"a negative offset", defineWith([](events::ToneDefineRecord &r) { r.first = -4; }, 0)},
        {"a pattern larger than its bytes", defineWith([](events::ToneDefineRecord &r) { r.height *= 2; }, 0)},
        {"attributes of a pattern never defined",
         [](uint8_t group, uint8_t code, std::span<const uint8_t> payload, std::vector<uint8_t> &out) {
             if (PacketGroup(group) != PacketGroup::State || code != events::CodeOf(PacketId::ToneAttr))
                 return false;
             auto record = events::DecodePayload<PacketId::ToneAttr>(payload);
             record->patternId += 1000;
             return events::AppendPacket<PacketId::ToneAttr>(out, *record);
         }},
        {"a ramp whose weights are all 0",
         [](uint8_t group, uint8_t code, std::span<const uint8_t> payload, std::vector<uint8_t> &out) {
             if (PacketGroup(group) != PacketGroup::State || code != events::CodeOf(PacketId::GradationColors))
                 return false;
             auto record = events::DecodePayload<PacketId::GradationColors>(payload);
             for (size_t at = 12; at + 4 <= record->slots.size(); at += 24)
                 std::fill_n(record->slots.begin() + at, 4, 0);
             return events::AppendPacket<PacketId::GradationColors>(out, *record);
         }},
    };
    const std::vector<uint8_t> stream = ToneAndGradationStream();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> damaged = RewritePackets(stream, c.rewrite);
        ASSERT_NE(stream, damaged);
        Replay replay(damaged, 8);
        ASSERT_EQ(PlaybackStart::Started, replay.start);
        EXPECT_EQ(PlaybackStep::Error, PlayToEnd(replay.player, replay.now));
    }
    // Undamaged, the stream replays.
    Replay replay(stream, 8);
    ASSERT_EQ(PlaybackStart::Started, replay.start);
    EXPECT_EQ(PlaybackStep::Finished, PlayToEnd(replay.player, replay.now)) << replay.player.Error();
}

TEST(PaperTonesAndGradations, TheOldestWritersGradationFillsTakeThePensTwoColours)
{
    // Recorded with a red-to-blue ramp while the pen holds black and white.
    Picture live;
    ASSERT_TRUE(live.paper->InitPaper("old", live.image, 72, 40, 10, 40, 10));
    live.pen.ApplyDefaults(kPenPencil);
    live.pen.SetColor(0xFFFFFF);
    live.pen.SetSubColor(0x000000);
    CGradObj redBlue = CGradObj::TwoColour(0x0000FF, "", 0xFF0000);
    ASSERT_EQ(GradationDrag::Fill, ApplyGradationDrag(live.paper->gradation, redBlue, 0, 5, 40, 5, false));
    ASSERT_TRUE(live.paper->FillGradation(live.image, live.pen, {0, 5}, {40, 5}, true));
    const std::vector<uint8_t> stream = live.paper->Events().CopyStream();

    for (const uint16_t version : {281, 282, 297, 298, 299, 300}) {
        SCOPED_TRACE(version);
        const std::vector<uint8_t> old = RewritePackets(
            stream, [&](uint8_t group, uint8_t code, std::span<const uint8_t>, std::vector<uint8_t> &out) {
                if (PacketGroup(group) != PacketGroup::State || code != events::CodeOf(PacketId::AppStatus))
                    return false;
                return events::AppendPacket<PacketId::AppStatus>(
                    out, events::AppStatusRecord{uint16_t(version / 100), uint16_t(version % 100), 0});
            });
        Replay replay(old, uint32_t(live.paper->Events().StepCount()));
        ASSERT_EQ(PlaybackStart::Started, replay.start);
        ASSERT_EQ(PlaybackStep::Finished, PlayToEnd(replay.player, replay.now)) << replay.player.Error();
        const uint32_t left = Pixels(*replay.picture.paper->LayerAt(0)->Image())[5 * 40];
        const bool penColours = version < 282 || version == 298 || version == 299;
        EXPECT_EQ(penColours ? 0xFF000000u : 0xFFFF0000u, left);
    }
}

} // namespace
} // namespace pv::test
