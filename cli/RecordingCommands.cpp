// pvtool's commands on event recordings.
#include "cli/RecordingCommands.h"

#include "events/EventFileIo.h"
#include "events/PacketTable.h"
#include "events/StatePayloads.h"
#include "events/StreamWalk.h"
#include "platform/AtomicFile.h"
#include "platform/SameFile.h"

#include <cinttypes>
#include <cstdio>

namespace pv::cli {
namespace {

using namespace pv::events;

// Reads the recording with a worker pool sized by ChooseThreadCount(0); withThumbnail decides
// whether the thumbnail is read too. Any code but kOk is printed, and the callers exit with
// kExitFile.
bool Load(const char *path, EventFileContents &contents, bool withThumbnail)
{
    const int code = LoadEventFile(Workers(ChooseThreadCount(0)), path, contents, withThumbnail);
    if (code == event_file::kOk)
        return true;
    std::fprintf(stderr, "pvtool: %s: cannot read the recording (err=%d)\n", path, code);
    return false;
}

// The PaperFlags packets' payload offsets, and whether any has the seal.
struct Seals {
    // Each offset is where a PaperFlags payload starts in the stream (packet offset plus header
    // size), so Seal can set the seal bit in place without parsing again.
    std::vector<uint64_t> offsets;
    bool sealed = false;
};

Seals FindSeals(std::span<const uint8_t> stream)
{
    Seals seals;
    WalkStream(stream, [&](const PacketView &p) {
        // The seal bit is in the second payload byte, so a payload shorter than two bytes is
        // skipped; kSealed shifted right by 8 gives its bit within that byte.
        if (p.group == GroupOf(PacketId::PaperFlags) && p.code == CodeOf(PacketId::PaperFlags) && p.payload.size() >= 2) {
            seals.offsets.push_back(p.offset + kPacketHeaderSize);
            seals.sealed = seals.sealed || (p.payload[1] & (paper_flags::kSealed >> 8)) != 0;
        }
        // Returning true keeps the walk going, so every PaperFlags packet in the stream is found,
        // not just the first.
        return true;
    });
    return seals;
}

} // namespace

// Compares the files themselves through SameExistingFile rather than the path strings, so a link
// or another spelling of the input is also refused.
bool WouldReplaceInput(const char *in, const std::filesystem::path &out)
{
    if (!SameExistingFile(in, out))
        return false;
    std::fprintf(stderr, "pvtool: %s: this is the input %s; choose another output\n", out.c_str(), in);
    return true;
}

int Info(const char *path)
{
    EventFileContents c;
    if (!Load(path, c, true))
        return kExitFile;
    // The steps split out of the stream are printed beside the header's step count, so a
    // difference between the two shows.
    const StepSplit split = SplitSteps(c.stream);
    if (c.compressed)
        std::printf("container: compressed (PEVP, %u blocks)\n", c.blockCount);
    else
        std::printf("container: plain (PEVS)\n");
    std::printf("paper: %d x %d\n", c.header.paperWidth, c.header.paperHeight);
    std::printf("generation: %u\nflags: %u\n", c.header.generation, c.header.flags);
    std::printf("stream version: %d\n", ReadStreamVersion(c.stream).version);
    std::printf("steps: %u (%zu in the stream)\n", c.header.stepCount, split.stepEnds.size());
    std::printf("length: %zu bytes\n", c.stream.size());
    std::printf("sealed: %s\n", FindSeals(c.stream).sealed ? "yes" : "no");
    if (c.thumbnail)
        std::printf("thumbnail: %d x %d, form %u\n", c.thumbnail->width, c.thumbnail->height, c.thumbnail->form);
    else
        std::printf("thumbnail: none\n");
    // The exit status depends only on whether the stream walk was valid; every line is printed
    // either way.
    return split.walk.valid() ? kExitOk : kExitDamaged;
}

int Check(const char *path)
{
    EventFileContents c;
    if (!Load(path, c, false))
        return kExitFile;
    const WalkResult walk = WalkStream(c.stream);
    if (walk.valid()) {
        std::printf("ok\n");
        return kExitOk;
    }
    // The group and code are the first two bytes at the failing offset, each printed as 0 when
    // that byte lies past the end of the stream.
    const uint8_t group = walk.offset < c.stream.size() ? c.stream[walk.offset] : 0;
    const uint8_t code = walk.offset + 1 < c.stream.size() ? c.stream[walk.offset + 1] : 0;
    std::printf("invalid packet at 0x%08" PRIx64 ": group %u code %u (%s)\n", walk.offset, group, code,
                WalkErrorText(walk.error));
    return kExitDamaged;
}

int Dump(const char *path)
{
    EventFileContents c;
    if (!Load(path, c, false))
        return kExitFile;
    // The dump is printed even for an invalid stream; the exit status comes from a separate walk.
    std::fputs(DumpStream(c.stream).c_str(), stdout);
    return WalkStream(c.stream).valid() ? kExitOk : kExitDamaged;
}

int Seal(const char *in, const char *out)
{
    if (WouldReplaceInput(in, out))
        return kExitUsage;
    EventFileContents c;
    if (!Load(in, c, true))
        return kExitFile;
    const Seals seals = FindSeals(c.stream);
    // A recording that is already sealed, or that has no PaperFlags packet to carry the seal, is
    // refused as damaged and nothing is written.
    if (seals.sealed || seals.offsets.empty()) {
        std::fprintf(stderr, "pvtool: %s: %s\n", in,
                     seals.sealed ? "the recording is sealed already" : "no PaperFlags packet to seal");
        return kExitDamaged;
    }
    for (uint64_t at : seals.offsets)
        c.stream[at + 1] |= uint8_t(paper_flags::kSealed >> 8);
    int code = 0;
    // The copy keeps the header, the container form (compressed or plain) and the thumbnail, if
    // any, of the input.
    const auto file = WriteEventFile(Workers(ChooseThreadCount(0)), c.header, c.stream, c.compressed, c.thumbnail ? &*c.thumbnail : nullptr, code);
    if (!file) {
        std::fprintf(stderr, "pvtool: %s: cannot write the sealed copy (err=%d)\n", out, code);
        return kExitDamaged;
    }
    std::string problem;
    // The file is written atomically, so a failed write leaves out as it was.
    if (!WriteFileAtomically(out, file->data(), file->size(), &problem)) {
        std::fprintf(stderr, "pvtool: %s: %s (err=%d)\n", out, problem.c_str(), event_file::kWriteFailed);
        return kExitFile;
    }
    return kExitOk;
}

} // namespace pv::cli
