// Big-endian writing of the PSD writer, buffered in memory so that most patches of length
// words land in bytes not yet written out and need no seek.
#include "psd_sink.h"

#include "psd_file.h"

#include <cstring>
#include <sys/types.h>

namespace pixkit::psd {

namespace {

// One MiB: the buffer is flushed once it reaches this size, and writes this large go straight to
// the file.
constexpr size_t kFlushAt = size_t{1} << 20;

} // namespace

uint32_t Length32(uint64_t length)
{
    // The save is stopped with a SaveFailed exception instead of writing a truncated length.
    if (length > UINT32_MAX)
        throw SaveFailed{kBadArgument};
    return static_cast<uint32_t>(length);
}

void PsdSink::U8(uint8_t value)
{
    pending_.push_back(value);
}

void PsdSink::U16(uint16_t value)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    Bytes(bytes, sizeof bytes);
}

void PsdSink::U32(uint32_t value)
{
    U16(static_cast<uint16_t>(value >> 16));
    U16(static_cast<uint16_t>(value));
}

void PsdSink::Bytes(const void *data, size_t size)
{
    if (size == 0)
        return;
    // Flushing first keeps the bytes on disk in order before the direct write.
    if (size >= kFlushAt) {   // a whole channel: straight to the file, not through the buffer
        Flush();
        if (!file_.Write(data, size))
            throw SaveFailed{kCannotOpen};
        flushed_ += size;
        return;
    }
    const auto *bytes = static_cast<const uint8_t *>(data);
    pending_.insert(pending_.end(), bytes, bytes + size);
    if (pending_.size() >= kFlushAt)
        Flush();
}

void PsdSink::Zeros(uint64_t count)
{
    while (count != 0) {
        // Zeros are added in steps of at most kFlushAt bytes, flushing between steps, so a large
        // count never grows the buffer much past the limit.
        const size_t step = count < kFlushAt ? static_cast<size_t>(count) : kFlushAt;
        pending_.resize(pending_.size() + step, 0);
        count -= step;
        if (pending_.size() >= kFlushAt)
            Flush();
    }
}

void PsdSink::Signature(const char key[4])
{
    Bytes("8BIM", 4);
    Bytes(key, 4);
}

void PsdSink::PascalString(const char *text, unsigned unit)
{
    const size_t length = text != nullptr ? strnlen(text, 255) : 0;
    U8(static_cast<uint8_t>(length));
    Bytes(text, length);
    // Pads the length byte and text to a multiple of `unit`: with unit 2, length 3 needs (2 - 4 %
    // 2) % 2 = 0 bytes and length 0 needs 1; with unit 4, length 5 needs 2.
    Zeros((unit - (1 + length) % unit) % unit);
}

uint64_t PsdSink::ReserveLength()
{
    const uint64_t at = Position();
    U32(0);
    return at;
}

void PsdSink::PatchLength(uint64_t at)
{
    PatchU32(at, Length32(Position() - at - 4));
}

void PsdSink::PatchU32(uint64_t at, uint32_t value)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                              static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    Patch(at, bytes, sizeof bytes);
}

void PsdSink::Patch(uint64_t at, const void *data, size_t size)
{
    if (size == 0)
        return;
    // Bytes still in the buffer are patched in memory with no seek.
    if (at >= flushed_) {
        std::memcpy(pending_.data() + (at - flushed_), data, size);
        return;
    }
    // Older bytes are reached by flushing, seeking back, writing, then seeking to flushed_ again
    // so later writes append at the end.
    Flush();
    FILE *stream = file_.Stream();
    if (fseeko(stream, static_cast<off_t>(at), SEEK_SET) != 0 || !file_.Write(data, size) ||
        fseeko(stream, static_cast<off_t>(flushed_), SEEK_SET) != 0)
        throw SaveFailed{kCannotOpen};
}

void PsdSink::Flush()
{
    if (!file_.Write(pending_.data(), pending_.size()))
        throw SaveFailed{kCannotOpen};
    flushed_ += pending_.size();
    pending_.clear();
}

} // namespace pixkit::psd
