// The event player: a painting recorded on a live paper and replayed onto an empty one gives
// exactly the live layers and composite (and goes on recording afterwards), the start
// results, damaged and unfinished streams, progress, wait mode, pause and stop.
#include "ReplayFixture.h"
#include "StackFixtures.h"
#include "UndoFixture.h"

#include "document/EventPlayer.h"
#include "document/PaperHost.h"
#include "events/EventFile.h"
#include "tools/PenKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <tuple>

namespace pv::test {
namespace {

using events::PacketGroup;
using events::PacketId;

void DrawLiveStroke(Picture &p, int samples, float y0, float phase)
{
    StrokeTrack track;
    const auto at = [&](int i, float &x, float &y, float &pressure) {
        x = 6.0f + float(i) * 2.5f;
        y = y0 + 9.0f * std::sin(float(i) * 0.35f + phase);
        pressure = 0.15f + 0.85f * float(i % 9) / 8.0f;
    };
    float x, y, pressure;
    at(0, x, y, pressure);
    // An ASSERT in this helper returns only from the helper; the calling test goes on.
    ASSERT_TRUE(p.paper->BeginStroke(p.image, p.pen, track, x, y, pressure, true));
    for (int i = 1; i < samples; ++i) {
        at(i, x, y, pressure);
        p.paper->AddStrokePoint(p.image, p.pen, track, x, y, pressure, true);
    }
    SExtent rect;
    ASSERT_TRUE(p.paper->EndStroke(p.image, p.pen, track, rect, true));
}

// A painting with a stroke of every pen kind (one drawn without smoothing), batches of every
// length including an exactly full one, and a paper colour change.
void PaintEveryKind(Picture &p)
{
    ASSERT_TRUE(p.paper->InitPaper("live", p.image, 72, 96, 96, 96, 96));
    const uint32_t colours[] = {0x2040C0, 0x10A030, 0xC02020, 0x000000, 0x804080, 0x3070F0, 0x606060, 0x202020, 0xF0F0F0};
    // Kind k draws 16 + 3k samples, so lengths run 16, 19, … 40 and the last batches come in many
    // sizes.
    for (int kind = 0; kind < kPenKindCount; ++kind) {
        p.pen.ApplyDefaults(kind);
        p.pen.SetMaxRadius(3.0f + float(kind));
        p.pen.SetColor(colours[kind]);
        // Only the airbrush stroke skips smoothing, so the replay must carry that setting per
        // stroke.
        p.pen.SetNoSmoothing(kind == kPenAirbrush);
        DrawLiveStroke(p, 16 + kind * 3, 10.0f + float(kind) * 9.0f, float(kind));
        // The paper colour changes after the fifth stroke. The replay must apply it between
        // strokes, not just at the start.
        if (kind == 4)
            p.paper->SetPaperColour(0xE0F0FF, true);
    }
}

// A layer counts as painted when any pixel has a non-zero alpha byte.
bool LayerPainted(const TPaper &paper, int32_t layer)
{
    const std::vector<uint32_t> pixels = Pixels(*paper.LayerAt(layer)->Image());
    return std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) != 0; });
}

// A painting with every pen kind must replay to the same layers and composite at full speed and in
// wait mode.
TEST(EventPlayer, ReplayedPaintingMatchesTheLivePaper)
{
    Picture live;
    PaintEveryKind(live);
    ASSERT_TRUE(LayerPainted(*live.paper, 0));
    const std::vector<uint8_t> stream = live.paper->Events().CopyStream();
    // The live step count is what progress is measured against, so a full replay must reach
    // exactly 100% and this many steps.
    const uint32_t steps = uint32_t(live.paper->Events().StepCount());

    Replay replay(stream, steps);
    ASSERT_EQ(PlaybackStart::Started, replay.start);
    // The player's error text is streamed only so a failure shows why the replay stopped.
    EXPECT_EQ(PlaybackStep::Finished, PlayToEnd(replay.player, replay.now)) << replay.player.Error();
    EXPECT_TRUE(replay.player.Ended());
    EXPECT_FALSE(replay.player.Interrupted());
    EXPECT_EQ(100, replay.player.ProgressPercent());
    EXPECT_EQ(int32_t(steps), replay.player.StepsPlayed());
    ExpectSamePicture(*live.paper, *replay.picture.paper);

    // Played again sample by sample, the picture is the same.
    Replay slow(stream, steps);
    // Wait mode plays sample by sample with pauses between them, so the second pass takes a
    // different path through the same stream.
    slow.player.SetWait(true);
    ASSERT_EQ(PlaybackStart::Started, slow.start);
    EXPECT_EQ(PlaybackStep::Finished, PlayToEnd(slow.player, slow.now)) << slow.player.Error();
    ExpectSamePicture(*live.paper, *slow.picture.paper);
}

TEST(EventPlayer, RecordingGoesOnAfterTheReplay)
{
    Picture live;
    PaintEveryKind(live);
    Replay replay(live.paper->Events().CopyStream(), uint32_t(live.paper->Events().StepCount()));
    ASSERT_EQ(PlaybackStart::Started, replay.start);
    ASSERT_EQ(PlaybackStep::Finished, PlayToEnd(replay.player, replay.now));
    // Append mode is entered only after the replay has finished, and it must switch recording back
    // on.
    ASSERT_TRUE(replay.player.EnterAppendMode());
    EXPECT_TRUE(replay.picture.paper->Recording());

    // The same stroke on the live paper and on the replayed one, then the continued stream
    // played once more.
    for (Picture *p : {&live, &replay.picture}) {
        p->pen.ApplyDefaults(kPenPencil);
        p->pen.SetMaxRadius(5);
        p->pen.SetColor(0x0000FF);
        DrawLiveStroke(*p, 20, 50, 2);
    }
    ExpectSamePicture(*live.paper, *replay.picture.paper);
    const events::CEventMngr &continued = replay.picture.paper->Events();
    // Replaying the continued stream must give both the first painting and the appended stroke.
    Replay again(continued.CopyStream(), uint32_t(continued.StepCount()));
    ASSERT_EQ(PlaybackStart::Started, again.start);
    EXPECT_EQ(PlaybackStep::Finished, PlayToEnd(again.player, again.now)) << again.player.Error();
    ExpectSamePicture(*live.paper, *again.picture.paper);
}

// Hand-built streams.
struct Stream {
    // EXPECT rather than ASSERT is used because the builder returns a reference for chaining. A
    // failed append is reported while the chain goes on.
    template <PacketId id> Stream &Add(const events::PayloadOf<id> &record)
    {
        EXPECT_TRUE(events::AppendPacket<id>(bytes, record));
        return *this;
    }
    Stream &Paper(int32_t w, int32_t h) { return Add<PacketId::NewPaper>({w, h, 72, h, w}); }
    Stream &Begin(uint16_t layer)
    {
        // The begin packet is written through the raw group byte rather than a typed packet id.
        EXPECT_TRUE(events::AppendPacket(bytes, uint8_t(PacketGroup::StrokeBeginV2), 0, events::StrokeBeginRecord{layer, 0}));
        return *this;
    }
    // The builder writes count samples 3 px apart starting at x = 4, at height y and full
    // pressure. A StrokeEnd group closes the stroke, while StrokePoints leaves it open for more
    // batches.
    Stream &Samples(PacketGroup group, int count, float y = 16)
    {
        events::StrokeSamplesRecord record;
        for (int i = 0; i < count; ++i)
            record.samples.push_back({4.0f + float(i) * 3, y, 1.0f});
        EXPECT_TRUE(events::AppendStrokeSamples(bytes, group, record));
        return *this;
    }
    Stream &End() { return Add<PacketId::End>({}); }
    std::vector<uint8_t> bytes;
};

// Covers every start outcome from hand-built streams: a new paper must come first, with a width
// and height in range. Extension flags refuse to start. A sealed stream is refused only when
// playing unattended.
TEST(EventPlayer, StartResults)
{
    events::AppStatusRecord extended;
    extended.extensionFlags = 1;
    events::FlagsRecord sealed{events::paper_flags::kSealed};
    const struct {
        const char *name;
        Stream stream;
        bool unattended;
        PlaybackStart expected;
    } cases[] = {
        {"a new paper", Stream().Paper(40, 30), false, PlaybackStart::Started},
        {"the old new-paper form", Stream().Add<PacketId::NewPaperV2>({40, 30, 72, 0}), false, PlaybackStart::Started},
        {"no new paper first", Stream().Begin(0).Samples(PacketGroup::StrokeEnd, 2), false, PlaybackStart::Failed},
        {"a paper 0 wide", Stream().Paper(0, 30), false, PlaybackStart::Failed},
        {"a paper 10001 high", Stream().Paper(30, 10001), false, PlaybackStart::Failed},
        {"an empty stream", Stream(), false, PlaybackStart::Failed},
        {"extension flags", Stream().Add<PacketId::AppStatus>(extended).Paper(40, 30), false, PlaybackStart::Failed},
        {"sealed, unattended", Stream().Add<PacketId::PaperFlags>(sealed).Paper(40, 30), true, PlaybackStart::Protected},
        {"sealed, in a window", Stream().Add<PacketId::PaperFlags>(sealed).Paper(40, 30), false, PlaybackStart::Started},
    };
    // Each case gets a fresh picture, so one case's paper size cannot carry into the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture;
        EventPlayer player(*picture.paper, picture.image, picture.pen);
        EXPECT_EQ(c.expected, player.StartStream(c.stream.bytes, 1, c.unattended));
        if (c.expected == PlaybackStart::Started) {
            EXPECT_EQ(40, picture.paper->Width());
            EXPECT_EQ(30, picture.paper->Height());
            // The layer is checked for the paper's width as well as the paper itself.
            EXPECT_EQ(40, picture.paper->LayerAt(0)->Image()->Width()) << "a missing layer size is the paper's";
        }
    }
    EXPECT_STREQ("ﾊﾞｰｼﾞｮﾝｴﾗｰによりｲﾍﾞﾝﾄ再生の開始に失敗しました!", PlaybackStartMessage(PlaybackStart::VersionError));
}

// Paper flags carry layer protection only from 2.5 streams; 2.6 and 3.5 ignore it. The selection
// flag is honoured in all three. The trace shows 205, 206 or 305.
TEST(EventPlayer, LayerProtectionTravelsInPaperFlagsBeforeVersion206)
{
    const events::FlagsRecord flags{events::paper_flags::kLayerProtection | events::paper_flags::kSelectionEnabled};
    for (const auto &[minor, major, protects] : {std::tuple{5, 2, true}, std::tuple{6, 2, false}, std::tuple{5, 3, false}}) {
        SCOPED_TRACE(major * 100 + minor);
        const Stream stream = Stream()
                                  .Add<PacketId::AppStatus>({uint16_t(major), uint16_t(minor), 0})
                                  .Paper(40, 30)
                                  .Add<PacketId::PaperFlags>(flags)
                                  .End();
        Replay replay(stream.bytes, 2);
        ASSERT_EQ(PlaybackStart::Started, replay.start);
        ASSERT_EQ(PlaybackStep::Finished, PlayToEnd(replay.player, replay.now));
        // Protection is read from the active layer, where the paper flags must have put it.
        EXPECT_EQ(protects, replay.picture.paper->ActiveLayer()->protectTransparency);
        EXPECT_TRUE(replay.picture.paper->selectionEnabled);
    }
}

TEST(EventPlayer, StateRecordedBeforeTheNewPaperTakesEffectOnIt)
{
    // A recorder writes an operation's state prefix before its packets: the state may come
    // before the new paper or after it, and the picture and paper are the same either way.
    const events::FlagsRecord flags{events::paper_flags::kLayerProtection | events::paper_flags::kSelectionEnabled};
    // The same colour, current and flags packets are written either before the new paper or after
    // it.
    const auto prefix = [&](Stream &stream) -> Stream & {
        return stream.Add<PacketId::PaperColor>({0x336699}).Add<PacketId::Current>({0, 0}).Add<PacketId::PaperFlags>(flags);
    };
    Stream before, after;
    before.Add<PacketId::AppStatus>({2, 5, 0});
    // Here the prefix comes before the new paper. The paper must not reset the state that was set
    // ahead of it.
    prefix(before).Paper(40, 30).Add<PacketId::Current>({0, 0}).End();
    prefix(after.Add<PacketId::AppStatus>({2, 5, 0}).Paper(40, 30)).Add<PacketId::Current>({0, 0}).End();
    Replay first(before.bytes, 2), second(after.bytes, 2);
    ASSERT_EQ(PlaybackStart::Started, first.start);
    ASSERT_EQ(PlaybackStart::Started, second.start);
    ASSERT_EQ(PlaybackStep::Finished, PlayToEnd(first.player, first.now)) << first.player.Error();
    ASSERT_EQ(PlaybackStep::Finished, PlayToEnd(second.player, second.now)) << second.player.Error();
    // Both orders must end with the recorded colour, selection and protection in effect.
    for (const Replay *replay : {&first, &second}) {
        const TPaper &paper = *replay->picture.paper;
        EXPECT_EQ(0x336699u, paper.PaperColour());
        EXPECT_TRUE(paper.selectionEnabled);
        EXPECT_TRUE(paper.ActiveLayer()->protectTransparency);
    }
    ExpectSamePicture(*first.picture.paper, *second.picture.paper);
}

// A valid event file is written, then the byte the code labels as the header's generation is
// raised by one. Playback must refuse this file with a version error. A path that does not exist
// gives a file error.
TEST(EventPlayer, FilesThatCannotStart)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pv-player-test";
    std::filesystem::create_directories(folder);
    int code = 0;
    const Stream stream = Stream().Paper(40, 30).End();
    std::optional<std::vector<uint8_t>> file = events::WriteEventFile(Workers(1), {40, 30, 18, 0, 2}, stream.bytes, true, nullptr, code);
    ASSERT_TRUE(file);
    (*file)[16] = 19; // the header's generation
    const std::filesystem::path newer = folder / "newer.pe3";
    // The file is written in binary, so the raised byte reaches the reader as it is.
    std::ofstream(newer, std::ios::binary).write(reinterpret_cast<const char *>(file->data()), std::streamsize(file->size()));

    Picture picture;
    EventPlayer player(*picture.paper, picture.image, picture.pen);
    EXPECT_EQ(PlaybackStart::VersionError, player.StartPlayback(newer));
    EXPECT_EQ(PlaybackStart::FileError, player.StartPlayback(folder / "missing.pe3"));
    std::filesystem::remove_all(folder);
}

// A sealed stream plays in a window and locks the paper, but the player refuses append mode and
// recording stays off.
TEST(EventPlayer, SealedStreamPlaysButIsNotContinued)
{
    const Stream stream = Stream().Add<PacketId::PaperFlags>({events::paper_flags::kSealed}).Paper(40, 30).End();
    Replay replay(stream.bytes, 2);
    ASSERT_EQ(PlaybackStart::Started, replay.start);
    EXPECT_TRUE(replay.picture.paper->locked);
    EXPECT_EQ(PlaybackStep::Finished, PlayToEnd(replay.player, replay.now));
    EXPECT_FALSE(replay.player.EnterAppendMode());
    EXPECT_FALSE(replay.picture.paper->Recording());
    EXPECT_EQ("絵 : ｲﾍﾞﾝﾄ再生終了 (1200ms) : 追記不可", EndedPlaybackTitle("絵", false, 1200, false));
    EXPECT_EQ("絵 : ｲﾍﾞﾝﾄ再生中断 (5ms) : 追記ﾓｰﾄﾞ", EndedPlaybackTitle("絵", true, 5, true));
}

// Each stream is damaged or cut short in a different way, yet each must finish. Each paints layer
// 0, reaches 100% and plays the step count in its table entry.
TEST(EventPlayer, UnfinishedStrokesAndStreams)
{
    // Samples without their begin go on the current layer; an open stroke ends where the
    // next operation begins, and at the end of a stream without End.
    const struct {
        const char *name;
        Stream stream;
        int32_t steps; // played, the new paper included
    } cases[] = {
        {"samples without a begin", Stream().Paper(40, 30).Samples(PacketGroup::StrokeEnd, 3).End(), 3},
        {"a stroke closed by the next stroke",
         Stream().Paper(40, 30).Begin(0).Samples(PacketGroup::StrokePoints, 16).Begin(0).Samples(PacketGroup::StrokeEnd, 2, 25),
         3},
        {"a stream ending inside a stroke", Stream().Paper(40, 30).Begin(0).Samples(PacketGroup::StrokePoints, 16), 2},
        {"an empty final batch", Stream().Paper(40, 30).Begin(0).Samples(PacketGroup::StrokePoints, 16)
                                     .Samples(PacketGroup::StrokeEnd, 0).End(), 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Replay replay(c.stream.bytes, 3);
        ASSERT_EQ(PlaybackStart::Started, replay.start);
        EXPECT_EQ(PlaybackStep::Finished, PlayToEnd(replay.player, replay.now)) << replay.player.Error();
        // The played count shows where the player split the stream into steps, for example 2 when
        // the stream ends inside the stroke.
        EXPECT_EQ(c.steps, replay.player.StepsPlayed());
        EXPECT_TRUE(LayerPainted(*replay.picture.paper, 0));
        EXPECT_EQ(100, replay.player.ProgressPercent());
    }
}

// The damaged batch is written by hand: a StrokePoints group byte, a count of 17 and 17 zeroed
// 12-byte samples. That is one sample more than these streams ever put in a batch.
TEST(EventPlayer, DamagedOrUnplayablePacketsStopTheReplay)
{
    Stream tooMany = Stream().Paper(40, 30).Begin(0);
    // The error must name the offset where the batch begins, which is the stream's length before
    // the batch.
    const size_t batchAt = tooMany.bytes.size();
    tooMany.bytes.push_back(uint8_t(PacketGroup::StrokePoints));
    tooMany.bytes.push_back(17);
    tooMany.bytes.resize(tooMany.bytes.size() + 17 * 12, 0);
    const auto withSample = [](events::StrokeSample far) {
        Stream s = Stream().Paper(40, 30).Begin(0);
        events::StrokeSamplesRecord record;
        record.samples = {{4, 4, 1}, far};
        EXPECT_TRUE(events::AppendStrokeSamples(s.bytes, PacketGroup::StrokeEnd, record));
        return s;
    };
    // The two-sample batch takes 24 bytes plus a 2-byte header, so this is where that batch
    // starts. Every withSample stream has the same length, so one offset serves both damaged
    // samples.
    const size_t sampleAt = withSample({}).bytes.size() - 2 - 24;
    const Stream far = withSample({-1e9f, 3e8f, 1}), notANumber = withSample({5, 5, std::nanf("")});
    Stream layer = Stream().Paper(40, 30);
    const size_t layerAt = layer.bytes.size();
    // NewLayer is a valid packet, but the player has no way to play it.
    layer.Add<PacketId::NewLayer>({});
    const struct {
        const char *name;
        const Stream &stream;
        size_t offset;
        const char *why;
    } cases[] = {
        {"17 samples in a batch", tooMany, batchAt, "damaged"},
        {"a sample a billion pixels away", far, sampleAt, "damaged"},
        {"a pressure that is not a number", notANumber, sampleAt, "damaged"},
        {"an operation the player does not have", layer, layerAt, "cannot be replayed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Replay replay(c.stream.bytes, 3);
        ASSERT_EQ(PlaybackStart::Started, replay.start);
        EXPECT_EQ(PlaybackStep::Error, PlayToEnd(replay.player, replay.now));
        // After an error, further steps keep returning Error instead of playing on.
        EXPECT_EQ(PlaybackStep::Error, replay.player.Step(replay.now + 100)) << "not played further";
        const std::string &error = replay.player.Error();
        EXPECT_NE(std::string::npos, error.find("offset " + std::to_string(c.offset))) << error;
        EXPECT_NE(std::string::npos, error.find(c.why)) << error;
    }
}

// A pressure above 1 must draw exactly like 1, and a negative one exactly like 0. This is checked
// by comparing whole layers.
TEST(EventPlayer, PressureBeyondAFullPressDrawsAsAFullPress)
{
    const auto played = [](float pressure) {
        Stream s = Stream().Paper(40, 30).Add<PacketId::PenSize>({6, 0}).Begin(0);
        events::StrokeSamplesRecord record;
        record.samples = {{4, 10, pressure}, {20, 12, pressure}, {30, 20, pressure}};
        EXPECT_TRUE(events::AppendStrokeSamples(s.bytes, PacketGroup::StrokeEnd, record));
        Replay replay(s.bytes, 2);
        EXPECT_EQ(PlaybackStep::Finished, PlayToEnd(replay.player, replay.now));
        return Pixels(*replay.picture.paper->LayerAt(0)->Image());
    };
    const std::vector<uint32_t> full = played(1);
    EXPECT_EQ(full, played(1e30f));
    EXPECT_EQ(played(0), played(-5));
}

// The declared step counts include both 0 and far more than the stream holds. At every step the
// percentage must stay within 0 to 100, and it must end at 100.
TEST(EventPlayer, ProgressStaysWithinBounds)
{
    const Stream stream = Stream().Paper(40, 30).Samples(PacketGroup::StrokeEnd, 2).Samples(PacketGroup::StrokeEnd, 2).End();
    for (uint32_t steps : {0u, 1u, 4u, 400u}) {
        SCOPED_TRACE(steps);
        Replay replay(stream.bytes, steps);
        ASSERT_EQ(PlaybackStart::Started, replay.start);
        // Each step is 20 ms after the last, and the loop ends on the first result that is not
        // Stepped.
        for (PlaybackStep step = PlaybackStep::Stepped; step == PlaybackStep::Stepped;) {
            const int percent = replay.player.ProgressPercent();
            EXPECT_TRUE(percent >= 0 && percent <= 100) << percent;
            step = replay.player.Step(replay.now += 20);
        }
        EXPECT_EQ(100, replay.player.ProgressPercent());
    }
    EXPECT_EQ("絵 : ｲﾍﾞﾝﾄ再生中 42% (900ms)", PlaybackTitle("絵", 42, 900));
    EXPECT_EQ("絵 : ｲﾍﾞﾝﾄ再生 42% (900ms) : 一時停止", PausedPlaybackTitle("絵", 42, 900));
}

// In wait mode samples play at least 20 ms apart: 110 is too soon after 100, while 120 is not.
// While paused nothing plays.
TEST(EventPlayer, WaitModePausesBetweenSamples)
{
    const Stream stream = Stream().Paper(40, 30).Begin(0).Samples(PacketGroup::StrokeEnd, 5).End();
    Replay replay(stream.bytes, 3);
    ASSERT_EQ(PlaybackStart::Started, replay.start);
    EventPlayer &player = replay.player;
    player.SetWait(true);
    EXPECT_EQ(PlaybackStep::Stepped, player.Step(100)) << "the first sample";
    EXPECT_EQ(PlaybackStep::Idle, player.Step(110)) << "less than 20 ms later";
    EXPECT_EQ(PlaybackStep::Stepped, player.Step(120));
    player.SetPaused(true);
    EXPECT_EQ(PlaybackStep::Idle, player.Step(500));
    // Only the new paper counts as played, because the stroke is still open.
    EXPECT_EQ(1, player.StepsPlayed()) << "paused inside the stroke";
    player.SetPaused(false);
    EXPECT_EQ(PlaybackStep::Stepped, player.Step(520));
    EXPECT_EQ(PlaybackStep::Stepped, player.Step(540));
    EXPECT_EQ(1, player.StepsPlayed());
    // The fifth sample, played at 560, closes the stroke and brings the count to 2.
    EXPECT_EQ(PlaybackStep::Stepped, player.Step(560)) << "the last sample ends the stroke";
    EXPECT_EQ(2, player.StepsPlayed());
    EXPECT_EQ(PlaybackStep::Finished, player.Step(580));
}

// The full replay is the reference picture. The second replay is stopped partway through its first
// stroke, after two samples.
TEST(EventPlayer, StopFinishesTheStrokeAndLeavesAStepBoundary)
{
    const Stream stream = Stream()
                              .Paper(60, 30)
                              .Begin(0)
                              .Samples(PacketGroup::StrokePoints, 16)
                              .Samples(PacketGroup::StrokeEnd, 3)
                              .Samples(PacketGroup::StrokeEnd, 2, 25)
                              .End();
    Replay whole(stream.bytes, 4);
    ASSERT_EQ(PlaybackStart::Started, whole.start);
    ASSERT_EQ(PlaybackStep::Finished, PlayToEnd(whole.player, whole.now));

    Replay replay(stream.bytes, 4);
    // With the picture's message answer set to Yes, Stop must succeed.
    replay.picture.messages.answer = MessageAnswer::Yes;
    ASSERT_EQ(PlaybackStart::Started, replay.start);
    replay.player.SetWait(true);
    ASSERT_EQ(PlaybackStep::Stepped, replay.player.Step(100));
    ASSERT_EQ(PlaybackStep::Stepped, replay.player.Step(200));
    ASSERT_TRUE(replay.player.Stop());
    EXPECT_TRUE(replay.player.Interrupted());
    // Stop draws the open stroke to its end across its 16-point and 3-sample batches. The count of
    // 2 is the paper plus that stroke.
    EXPECT_EQ(2, replay.player.StepsPlayed()) << "the stroke is drawn to its end, across batches";
    EXPECT_EQ(PlaybackStep::Finished, replay.player.Step(300));

    // The first stroke is whole; the second was never started.
    const std::vector<uint32_t> stopped = Pixels(*replay.picture.paper->LayerAt(0)->Image());
    const std::vector<uint32_t> finished = Pixels(*whole.picture.paper->LayerAt(0)->Image());
    // The first stroke lies at y 16 and the second at y 25. The top 20 rows must match the full
    // replay, while the whole layers must differ because the second stroke never played.
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 60; ++x)
            ASSERT_EQ(finished[size_t(y * 60 + x)], stopped[size_t(y * 60 + x)]) << x << "," << y;
    EXPECT_NE(finished, stopped);

    ASSERT_TRUE(replay.player.EnterAppendMode());
    EXPECT_TRUE(replay.picture.paper->Recording());
    // Recording after the stop holds the two played steps plus one step for the session start.
    EXPECT_EQ(2 + 1, replay.picture.paper->Events().StepCount()) << "played steps and the session start";
}

} // namespace
} // namespace pv::test
