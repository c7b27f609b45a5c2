// Where the PSD writer's bytes go: big-endian fields, signatures and Pascal strings into a
// temporary file (AtomicFile), with length words reserved ahead and patched once what they
// measure is written.
#pragma once

#include "atomic_file.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixkit::psd {

// Ends a save with a status: the sink throws it when the file cannot be written or a length
// outgrows its 32-bit word, the writer when it refuses what a callback gave.
struct SaveFailed {
    int status;
};

// A 32-bit length field of the file; beyond 32 bits the document cannot be saved as PSD.
uint32_t Length32(uint64_t length);

class PsdSink {
public:
    explicit PsdSink(AtomicFile &file) : file_(file) {}
    PsdSink(const PsdSink &) = delete;
    PsdSink &operator=(const PsdSink &) = delete;

    void U8(uint8_t value);
    void U16(uint16_t value);
    void U32(uint32_t value);
    void Bytes(const void *data, size_t size);
    void Zeros(uint64_t count);
    // "8BIM" and a four-character key, as blend modes and extra layer information have them.
    void Signature(const char key[4]);
    // At most 255 bytes of `text` (null: none) after their length byte, padded with zeros
    // until length byte and text fill a multiple of `unit`.
    void PascalString(const char *text, unsigned unit);

    uint64_t Position() const { return flushed_ + pending_.size(); }

    // Writes a zero length word and returns where it stands.
    uint64_t ReserveLength();
    // Patches the word at `at` with the bytes written after it (checked to fit 32 bits).
    void PatchLength(uint64_t at);
    void PatchU32(uint64_t at, uint32_t value);
    // Overwrites bytes already written; the write position stays at the end.
    void Patch(uint64_t at, const void *data, size_t size);

    // Hands every byte to the file; the caller then commits it.
    void Flush();

private:
    AtomicFile &file_;
    std::vector<uint8_t> pending_;   // bytes not yet handed to the file, from flushed_ on
    uint64_t flushed_ = 0;
};

} // namespace pixkit::psd
