// The player's driver: starting a replay (load, seal check, everything up to the new paper),
// the step state machine, stopping, the switch to append mode and the replay's titles.
#include "document/EventPlayer.h"

#include "events/EventFileIo.h"
#include "events/RecordClock.h"
#include "platform/Messages.h"

#include <algorithm>
#include <cstdio>

namespace pv {

using namespace events;

// Each result has its own fixed message; a value outside the enumeration gets an empty string.
const char *PlaybackStartMessage(PlaybackStart result)
{
    switch (result) {
    case PlaybackStart::Started: return "ｲﾍﾞﾝﾄﾌｧｲﾙ再生を開始します";
    case PlaybackStart::Failed: return "何らかのｴﾗｰによりｲﾍﾞﾝﾄ再生の開始に失敗しました!";
    case PlaybackStart::FileError: return "ﾌｧｲﾙｴﾗｰによりｲﾍﾞﾝﾄ再生の開始に失敗しました!";
    case PlaybackStart::PacketError: return "ﾊﾟｹｯﾄﾁｪｯｸｴﾗｰによりｲﾍﾞﾝﾄ再生の開始に失敗しました!";
    case PlaybackStart::VersionError: return "ﾊﾞｰｼﾞｮﾝｴﾗｰによりｲﾍﾞﾝﾄ再生の開始に失敗しました!";
    case PlaybackStart::Protected: return "保護ｴﾗｰによりｲﾍﾞﾝﾄ再生の開始に失敗しました!";
    }
    return "";
}

// Recorded tones are screened by the player's own list while playing. The application's list is
// put back by the destructor and by EnterAppendMode.
EventPlayer::EventPlayer(TPaper &paper, TFlowImage &image, const TStroke &appPen)
    : paper_(paper), image_(image), appPen_(appPen), appTones_(paper.toneList)
{
    paper_.toneList = &tones_;
}

EventPlayer::~EventPlayer() { paper_.toneList = appTones_; }

// A too-new generation is told apart from every other load failure. The name is set before
// StartStream, which falls back to the paper's name only when it is empty.
PlaybackStart EventPlayer::StartPlayback(const std::filesystem::path &path, bool unattended)
{
    EventFileContents contents;
    const int code = LoadEventFile(paper_.Pool(), path, contents);
    if (code == event_file::kGenerationTooNew)
        return PlaybackStart::VersionError;
    if (code != event_file::kOk)
        return PlaybackStart::FileError;
    name_ = path.stem().string();
    fileHeader_ = contents.header;
    return StartStream(contents.stream, contents.header.stepCount, unattended);
}

PlaybackStart EventPlayer::StartStream(std::span<const uint8_t> stream, uint32_t steps, bool unattended)
{
    // The event ring is sized from the paper's undo count. The header's step count is used only
    // for the progress percentage.
    if (!paper_.Events().LoadStream(stream, appPen_, CEventMngr::RingSizeFor(paper_.UndoCount()), false))
        return PlaybackStart::FileError;
    stepCount_ = steps;
    if (name_.empty())
        name_ = paper_.name;
    return StartLoaded(unattended);
}

PlaybackStart EventPlayer::StartLoaded(bool unattended)
{
    pen_ = TStroke{};
    definedTones_.RemoveAll();
    tones_.Clear();
    // Validity is checked after the reset, so a tone table that could not be emptied fails the
    // start before any packet is read.
    if (!definedTones_.IsValid())
        return PlaybackStart::Failed;
    const PaperFlagsScanResult seal = paper_.Events().ScanPaperFlags(PaperFlagsScan::Check);
    if (!seal.ok) {
        paper_.Messages().Warning(kInvalidPackets);
        return PlaybackStart::PacketError;
    }
    if (unattended && seal.bitFound)
        return PlaybackStart::Protected;
    // A paper whose seal bit is set plays locked when attended; unattended, it is refused before
    // anything is applied.
    paper_.locked = seal.bitFound;

    // A recorder writes an operation's state prefix before its packets, so the state of the
    // first step may stand before the new paper. The version applies at once (it decides how
    // the rest reads); the other state waits until the paper exists (a layer cannot be
    // selected before), and then applies in the order it was recorded.
    std::vector<Packet> beforePaper;
    Packet packet;
    // Reads until the first new-paper packet. Any other packet before it, or a failed paper
    // creation, fails the start, and so does a stream that ends first.
    for (;;) {
        if (!ReadPacket(packet))
            return PlaybackStart::Failed;
        const auto group = PacketGroup(packet.group);
        if (group == PacketGroup::State || group == PacketGroup::Info) {
            if (packet.Id() != PacketId::AppStatus && group == PacketGroup::State)
                beforePaper.push_back(std::move(packet));
            else if (!ApplyState(packet))
                return PlaybackStart::Failed;
            continue;
        }
        const bool newPaper = group == PacketGroup::Paper &&
                              (packet.code == CodeOf(PacketId::NewPaper) || packet.code == CodeOf(PacketId::NewPaperV2));
        if (!newPaper || !ApplyPaper(packet))
            return PlaybackStart::Failed;
        break;
    }
    // A fresh window's gradation settings, under the state the stream recorded for its first
    // step (resetting them afterwards would lose that state, which is not written again).
    paper_.gradation.SetSettings(0, 0, 1, 0);
    for (const Packet &state : beforePaper)
        if (!ApplyState(state))
            return PlaybackStart::Failed;
    // The state and the new paper together count as the first step played, and the next step
    // starts after the paper packet.
    CommitStep();
    startedCorrectly_ = true;
    paper_.name = name_;
    paper_.RecomposeAll();
    return PlaybackStart::Started;
}

// readPos_ moves only after a packet is read whole, so a failure leaves it at the bad packet. The
// end of the stream returns false with no error set, which Step tells apart from a read error.
bool EventPlayer::ReadPacket(Packet &packet)
{
    const CEventMngr &events = paper_.Events();
    if (readPos_ >= events.End())
        return false;
    std::optional<SegmentPacket> found;
    // The callback returns false after the first packet, so the walk yields exactly the packet at
    // readPos_.
    const WalkResult walk = events.Stream().Walk(readPos_, events.End(), [&](const SegmentPacket &p) {
        found = p;
        return false;
    });
    if (!found) {
        packet.offset = walk.offset;
        return Fail(packet, "the packet cannot be read whole");
    }
    packet.offset = found->offset;
    packet.group = found->group;
    packet.code = found->code;
    packet.payload.resize(size_t(found->payloadLength));
    if (!events.Stream().Read(found->PayloadOffset(), packet.payload))
        return Fail(packet, "the packet cannot be read whole");
    readPos_ = found->End();
    return true;
}

// Always returns false so callers can return it directly. snprintf truncates the prefix to fit the
// 96-byte buffer.
bool EventPlayer::Fail(const Packet &packet, const std::string &why)
{
    char where[96];
    std::snprintf(where, sizeof where, "offset %llu, group %u code %u: ", static_cast<unsigned long long>(packet.offset),
                  unsigned(packet.group), unsigned(packet.code));
    error_ = where + why;
    return false;
}

PlaybackStep EventPlayer::Failed(const Packet &packet, const std::string &why)
{
    // Only the first error is kept, so a more precise message set earlier, for example by
    // ReadPacket, is not overwritten.
    if (error_.empty())
        Fail(packet, why);
    return PlaybackStep::Error;
}

void EventPlayer::CommitStep()
{
    // stepStart_ is where the next step begins; EnterAppendMode falls back to it when playback was
    // interrupted in the middle of a step.
    stepStart_ = readPos_;
    ++stepsPlayed_;
}

int EventPlayer::ProgressPercent() const
{
    // A stream that has been played to its end is complete, whatever its header counted.
    if (endReached_)
        return 100;
    if (stepCount_ == 0)
        return 0;
    // Taken in 64 bits and clamped because more steps can be played than the header counted. For
    // example, 3 of 8 steps gives 300 / 8 = 37.
    return int(std::clamp<int64_t>(int64_t(stepsPlayed_) * 100 / stepCount_, 0, 100));
}

uint32_t EventPlayer::TakeRedrawHints()
{
    // Each call returns the hints gathered since the previous call and resets them.
    const uint32_t hints = redrawHints_;
    redrawHints_ = 0;
    return hints;
}

PlaybackStep EventPlayer::Step(int64_t nowMs)
{
    if (!startedCorrectly_ || Ended())
        return PlaybackStep::Finished;
    if (!error_.empty())
        return PlaybackStep::Error;
    // busy_ stops a nested call from stepping while a step runs. With wait on, steps come at most
    // once every kWaitMilliseconds, and lastStepMs_ moves only when a step runs.
    if (busy_ || paused_ || (wait_ && nowMs - lastStepMs_ < kWaitMilliseconds))
        return PlaybackStep::Idle;
    busy_ = true;
    struct Release {
        bool &busy;
        ~Release() { busy = false; }
    } release{busy_};
    lastStepMs_ = nowMs;

    // In sample-by-sample mode a pending sample is drawn on its own step before any new packet is
    // read.
    if (sampleBySample_ && DrawNextSample())
        return PlaybackStep::Stepped;
    Packet packet;
    for (;;) {
        // Kept so that a packet which ends an open stroke can be read again as the next step's
        // first packet.
        const uint64_t at = readPos_;
        if (!ReadPacket(packet)) {
            if (!error_.empty())
                return PlaybackStep::Error;
            // A stream that ends without End ends as if it had one.
            if (strokeOpen_)
                EndStrokeReplay();
            endReached_ = true;
            return PlaybackStep::Finished;
        }
        const auto group = PacketGroup(packet.group);
        const bool samples = group == PacketGroup::StrokePoints || group == PacketGroup::StrokeEnd;
        if (group == PacketGroup::State || group == PacketGroup::Info) {
            if (!ApplyState(packet))
                return Failed(packet, "the state packet cannot be applied");
            continue;
        }
        if (strokeOpen_ && !samples) {
            // A stroke left open by its recording ends where the next operation begins; that
            // operation is the next step's.
            readPos_ = at;
            EndStrokeReplay();
            return PlaybackStep::Stepped;
        }
        if (StrokeGenerationOf(packet.group)) {
            if (!BeginStrokeReplay(packet))
                return Failed(packet, "the stroke cannot be started");
            continue;
        }
        // Samples with no stroke header before them start a stroke from the sample packet itself.
        if (samples) {
            if (!strokeOpen_ && !BeginStrokeReplay(packet))
                return Failed(packet, "the stroke cannot be started");
            const BatchResult batch = ApplySamples(packet);
            if (batch == BatchResult::Failed)
                return PlaybackStep::Error;
            if (batch == BatchResult::StepDone)
                return PlaybackStep::Stepped;
            continue;
        }
        if (packet.Id() == PacketId::SelectionToLayer) {
            // The command's second packet ends its step.
            const auto first = DecodePayload<IndexPairRecord>(packet.payload);
            if (!first)
                return Failed(packet, "cannot be replayed");
            selectionToLayer_ = *first;
            continue;
        }
        // End counts as a step of its own and finishes the stream even when packets follow it.
        if (group == PacketGroup::Paper && packet.code == CodeOf(PacketId::End)) {
            CommitStep();
            endReached_ = true;
            return PlaybackStep::Finished;
        }
        // A packet of a known group whose apply fails falls through to the error below, and so
        // does a packet of any other group.
        if ((group == PacketGroup::Paper && ApplyPaper(packet)) || (group == PacketGroup::Layer && ApplyLayer(packet)) ||
            (group == PacketGroup::LayerImage && ApplyLayerImage(packet)) ||
            (group == PacketGroup::Selection && ApplySelection(packet)) ||
            (group == PacketGroup::SelectionImage && ApplySelectionImage(packet)) ||
            (group == PacketGroup::ChannelFill && ApplyChannelFill(packet)) ||
            ((group == PacketGroup::Filter4 || group == PacketGroup::Filter12 || group == PacketGroup::Filter20 ||
              group == PacketGroup::Filter28) &&
             ApplyFilter(packet))) {
            CommitStep();
            return PlaybackStep::Stepped;
        }
        return Failed(packet, "cannot be replayed");
    }
}

bool EventPlayer::Stop()
{
    if (Ended())
        return true;
    // Any answer but Yes keeps the playback running and returns false.
    if (paper_.Messages().Ask(kStopQuestion, MessageButtons::YesNo) != MessageAnswer::Yes)
        return false;
    FinishStroke();
    interrupted_ = true;
    return true;
}

bool EventPlayer::EnterAppendMode()
{
    CEventMngr &events = paper_.Events();
    // An interrupted playback reports the start of its unfinished step rather than the read
    // position. The playback is marked ended before append mode is tried, and a failed switch
    // still leaves it ended with the application's tones back in place.
    events.SetPlaybackProgress(uint32_t(interrupted_ ? stepStart_ : readPos_), stepsPlayed_, interrupted_);
    events.MarkPlaybackEnded();
    // What is recorded from now on is screened by the application's tones again.
    paper_.toneList = appTones_;
    if (!events.EnterAppendMode())
        return false;
    // Appended operations follow a complete state.
    return events.RecordSessionStart(CurrentUtcTime());
}

// The percent and the elapsed milliseconds follow the paper name and a fixed text.
std::string PlaybackTitle(const std::string &paperName, int percent, int64_t elapsedMs)
{
    char text[64];
    std::snprintf(text, sizeof text, " %d%% (%lldms)", percent, static_cast<long long>(elapsedMs));
    return paperName + " : ｲﾍﾞﾝﾄ再生中" + text;
}

std::string PausedPlaybackTitle(const std::string &paperName, int percent, int64_t elapsedMs)
{
    char text[64];
    std::snprintf(text, sizeof text, " %d%% (%lldms) : ", percent, static_cast<long long>(elapsedMs));
    return paperName + " : ｲﾍﾞﾝﾄ再生" + text + "一時停止";
}

// The fixed texts are chosen by whether the playback was interrupted and whether appending is
// possible.
std::string EndedPlaybackTitle(const std::string &paperName, bool interrupted, int64_t elapsedMs, bool appending)
{
    char text[32];
    std::snprintf(text, sizeof text, " (%lldms) : ", static_cast<long long>(elapsedMs));
    return paperName + " : ｲﾍﾞﾝﾄ再生" + (interrupted ? "中断" : "終了") + text + (appending ? "追記ﾓｰﾄﾞ" : "追記不可");
}

} // namespace pv
