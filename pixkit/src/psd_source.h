// Big-endian reading of a PSD file inside one stretch of its bytes (a section, a record, a
// block): a read that would cross the stretch's end fails and moves nothing.
#pragma once

#include "file_util.h"

#include <cstdint>
#include <string>

namespace pixkit::psd {

inline uint16_t LoadBE16(const uint8_t *p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
inline uint32_t LoadBE32(const uint8_t *p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

class Source {
public:
    // The bytes [start, end) of the file; an end beyond the file's length is cut to it.
    Source(InputFile &file, uint64_t start, uint64_t end);

    uint64_t Position() const { return position_; }
    uint64_t End() const { return end_; }
    uint64_t Remaining() const { return end_ - position_; }

    bool Skip(uint64_t count);
    bool Read(void *buffer, uint64_t size);
    bool U8(uint8_t &value);
    bool U16(uint16_t &value);
    bool U32(uint32_t &value);
    bool S16(int16_t &value);
    bool S32(int32_t &value);
    // A length byte and that many bytes, then padding so that length byte and characters
    // together take a multiple of `alignment` bytes. The text is kept even when the padding
    // is missing, which still fails.
    bool PascalString(std::string &text, unsigned alignment);
    // The next `length` bytes as a source of their own, this one moved past them.
    bool Take(uint64_t length, Source &part);

private:
    InputFile *file_;
    uint64_t position_;
    uint64_t end_;
};

} // namespace pixkit::psd
