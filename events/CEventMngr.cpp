// CEventMngr: creation, the recording states, the packet write and the step commit.
#include "events/CEventMngr.h"

#include "platform/Messages.h"

#include <algorithm>

namespace pv::events {
namespace {

// The warning that Stop shows only when it interrupts an active recording.
constexpr const char *kRecordingFailedText =
    "ｲﾍﾞﾝﾄ記録中に例外が発生しました!\r以降のｲﾍﾞﾝﾄ記録は停止します...";

// Reserves the initial size divided by the segment size, rounded up, and never fewer than 10
// segments; the defaults give (65536 + 1048576 - 1) / 65536 = 16. A segment size of 0 is taken as
// 1 to avoid division by zero.
size_t ReservedSegments(const RecorderOptions &options)
{
    const uint64_t size = std::max<uint32_t>(options.segmentSize, 1);
    return static_cast<size_t>(std::max<uint64_t>(10, (size + options.initialSize - 1) / size));
}

} // namespace

// Each segment holds at least 256 bytes.
CEventMngr::CEventMngr(RecorderSources &paper, RecorderOptions options)
    : paper_(paper), stream_(std::max<uint32_t>(options.segmentSize, 256), ReservedSegments(options),
                             std::move(options.allocate))
{
}

// Undo count plus 34, never below 8: an undo count of 20 gives 54.
size_t CEventMngr::RingSizeFor(int undoCount)
{
    return static_cast<size_t>(std::max(8, undoCount + 34));
}

// Reset runs first, so every failed start ends idle. The ring and the first segment must exist
// before the AppStatus packet becomes the stream's first packet.
bool CEventMngr::StartRecording(const TStroke &pen, size_t ringSize)
{
    Reset();
    if (!ring_.Allocate(ringSize, ringSize) || !stream_.AppendSegment()) {
        Reset();
        return false;
    }
    pen_ = &pen;
    state_ = RecorderState::Recording;
    bool written = false;
    try {
        written = WriteState(PacketId::AppStatus, StateKind::AppStatus, AppStatusRecord{});
    } catch (...) {
    }
    // Reset after a failed write also clears the invalid flag that Stop set.
    if (!written) {
        Reset();
        return false;
    }
    return true;
}

// sentFlags_ goes to zero, so the next prefix writes every state packet again.
void CEventMngr::Reset()
{
    stream_.Clear();
    ring_.Reset();
    definedTones_.RemoveAll();
    state_ = RecorderState::Idle;
    invalid_ = stopped_ = sealed_ = false;
    end_ = stepStart_ = 0;
    stepCount_ = 0;
    sentFlags_ = 0;
    strokeOpen_ = false;
    batchLength_ = samplesWritten_ = batchesWritten_ = 0;
    readPosition_ = 0;
    stepsPlayed_ = 0;
    stoppedMidway_ = false;
}

bool CEventMngr::ResizeRing(int undoCount)
{
    const size_t size = RingSizeFor(undoCount);
    return ring_.Resize(size, size);
}

bool CEventMngr::HasData() const
{
    return !invalid_ && ring_.IsAllocated() && stream_.Capacity() > 0;
}

// Always returns false, so failing paths can end with return Stop(). The warning shows only while
// recording, so a second Stop stays silent.
bool CEventMngr::Stop()
{
    if (state_ == RecorderState::Recording)
        paper_.Messages().Warning(kRecordingFailedText);
    invalid_ = true;
    state_ = RecorderState::Idle;
    strokeOpen_ = false;
    return false;
}

bool CEventMngr::WriteParts(Parts parts)
{
    // The first part must hold at least the header, whose first two bytes are group and code.
    if (parts.empty() || parts[0].size() < kPacketHeaderSize)
        return Stop();
    const uint8_t group = parts[0][0], code = parts[0][1];
    uint64_t total = 0;
    for (const auto &part : parts)
        total += part.size();
    // The packet must be exactly what a reader will find, or the stream cannot be walked.
    const auto length = PacketLength(parts[0], kPacketHeaderSize, group, code);
    // The length that the header and fixed part announce must equal the bytes after the header,
    // and the new end must still fit in 32 bits.
    if (!length || *length != total - kPacketHeaderSize || total > UINT32_MAX - end_)
        return Stop();
    // Bytes beyond the end are about to be overwritten: the steps that could be redone go.
    ring_.TakeRedoCount();
    // end_ moves only after every part is written, so a failed part leaves end_ at the packet's
    // start.
    uint64_t at = end_;
    for (const auto &part : parts) {
        if (!stream_.Write(at, part))
            return Stop();
        at += part.size();
    }
    end_ = static_cast<uint32_t>(at);
    return true;
}

bool CEventMngr::WriteEncoded(std::span<const uint8_t> packet)
{
    const std::span<const uint8_t> parts[] = {packet};
    return WriteParts(parts);
}

bool CEventMngr::WritePacket(uint8_t group, uint8_t code, std::span<const uint8_t> fixed,
                             std::span<const uint8_t> variable)
{
    // Guarded returns true without writing when not recording, and turns an exception into Stop.
    return Guarded([&] {
        // The length rule reads the fixed part right after the header.
        std::vector<uint8_t> head{group, code};
        head.insert(head.end(), fixed.begin(), fixed.end());
        const std::span<const uint8_t> parts[] = {head, variable};
        return WriteParts(parts);
    });
}

// The first step sets the ring's first entry and later steps push theirs; for example, stepStart_
// 0 and end_ 120 give SetFirst(0), and the next step starts at 120. The first step therefore also
// holds the AppStatus packet.
void CEventMngr::CommitStep()
{
    if (!IsRecording())
        return;
    if (stepCount_ == 0)
        ring_.SetFirst(stepStart_);
    else
        ring_.Push(stepStart_);
    ++stepCount_;
    stepStart_ = end_;
}

bool CEventMngr::WritePacketAndCommit(uint8_t group, uint8_t code, std::span<const uint8_t> fixed,
                                      std::span<const uint8_t> variable)
{
    if (!IsRecording())
        return true;
    if (!WritePacket(group, code, fixed, variable))
        return false;
    CommitStep();
    return true;
}

bool CEventMngr::RecordNewPaper(const NewPaperRecord &record)
{
    return Guarded([&] {
        if (!WriteRecord(PacketId::NewPaper, record))
            return false;
        CommitStep();
        return true;
    });
}

// The time is encoded through the writer into an InfoRecord; recordTime_ changes only once both
// packets are written.
bool CEventMngr::RecordSessionStart(const SystemTime &utc)
{
    return Guarded([&] {
        InfoRecord time;
        PayloadWriter writer(time.data);
        SystemTime copy = utc;
        copy.Fields(writer);
        if (!WriteDocumentPrefix() || !WriteRecord(PacketId::RecordTime, time) ||
            !WriteRecord(PacketId::RecordStart, EmptyRecord{}))
            return false;
        recordTime_ = utc;
        CommitStep();
        return true;
    });
}

// Both packets share one step, so undoing it removes them together.
bool CEventMngr::RecordSelectionToLayer(const IndexPairRecord &first, const IndexPairValuesRecord &done)
{
    return Guarded([&] {
        if (!WriteDocumentPrefix() || !WriteRecord(PacketId::SelectionToLayer, first) ||
            !WriteRecord(PacketId::SelectionToLayerDone, done))
            return false;
        CommitStep();
        return true;
    });
}

// Concatenates the pieces of [0, End()), one contiguous copy of the stream.
std::vector<uint8_t> CEventMngr::CopyStream() const
{
    std::vector<uint8_t> bytes;
    bytes.reserve(end_);
    ForEachStreamPiece([&](std::span<const uint8_t> piece) { bytes.insert(bytes.end(), piece.begin(), piece.end()); });
    return bytes;
}

void CEventMngr::ForEachStreamPiece(const std::function<void(std::span<const uint8_t>)> &visit) const
{
    stream_.ForEachPiece(0, end_, visit);
}

} // namespace pv::events
