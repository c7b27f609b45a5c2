// Event files on disk.
#include "events/EventFileIo.h"

#include "platform/AtomicFile.h"
#include "platform/WholeFile.h"

namespace pv::events {

using namespace event_file;

namespace {

// Far beyond any recording a paper can hold, and below what would exhaust memory.
constexpr uint64_t kLargestFile = uint64_t(4) << 30;

} // namespace

int SaveEventFile(const Workers &workers, const std::filesystem::path &path, CEventMngr &events, EventFileHeader header,
                  bool compressed, const EventThumbnail *thumbnail, bool sealed)
{
    // Both checks come before any change to the stream, so a refused save leaves the recording as
    // it was.
    if (!events.IsRecording() || !events.HasData())
        return kNoManager;
    int code = kOk;
    const bool saved = events.SaveStream(sealed, [&] {
        // Taken inside the callback, after SaveStream has written End, so the count includes End.
        header.stepCount = uint32_t(events.StepCount());
        const std::vector<uint8_t> stream = events.CopyStream();
        std::optional<std::vector<uint8_t>> file = WriteEventFile(workers, header, stream, compressed, thumbnail, code);
        if (!file)
            return false;
        if (!WriteFileAtomically(path, file->data(), file->size())) {
            code = kWriteFailed;
            return false;
        }
        return true;
    });
    // A false result with code still kOk came from the recorder side: the End marker, the seal, or
    // the End removal after a write that succeeded.
    if (!saved && code == kOk)
        code = kInvalidStream; // the seal found no PaperFlags packet, or the End marker stayed
    return code;
}

int LoadEventFile(const Workers &workers, const std::filesystem::path &path, EventFileContents &out, bool withThumbnail)
{
    // Cleared first, so every failure below leaves empty contents.
    out = {};
    std::vector<uint8_t> bytes;
    switch (ReadWholeFile(path, bytes, kLargestFile)) {
    case WholeFileRead::Ok:
        return ReadEventFile(workers, bytes, out, withThumbnail);
    case WholeFileRead::Missing:
        return kNoFile;
    case WholeFileRead::CannotOpen:
        return kCannotOpen;
    case WholeFileRead::ReadFailed:
        return kReadFailed;
    case WholeFileRead::TooLarge:
        // A file above kLargestFile (4 GiB) is reported as kNoMemory.
        break;
    }
    return kNoMemory;
}

} // namespace pv::events
