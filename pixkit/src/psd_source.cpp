// Bounded big-endian reading over the open PSD file.
#include "psd_source.h"

#include <algorithm>

namespace pixkit::psd {

Source::Source(InputFile &file, uint64_t start, uint64_t end)
    : file_(&file), end_(std::min(end, file.length()))
{
    position_ = std::min(start, end_);
}

bool Source::Skip(uint64_t count)
{
    // Only moves the position, checking the bound; it touches no file.
    if (count > Remaining())
        return false;
    position_ += count;
    return true;
}

bool Source::Read(void *buffer, uint64_t size)
{
    if (size > Remaining())
        return false;
    // Every read seeks: other sources over the same file move its position between reads.
    if (size != 0 && (!file_->Seek(position_) || !file_->Read(buffer, static_cast<size_t>(size))))
        return false;
    position_ += size;
    return true;
}

bool Source::U8(uint8_t &value)
{
    return Read(&value, 1);
}

bool Source::U16(uint16_t &value)
{
    uint8_t b[2];
    if (!Read(b, 2))
        return false;
    value = LoadBE16(b);
    return true;
}

bool Source::U32(uint32_t &value)
{
    uint8_t b[4];
    if (!Read(b, 4))
        return false;
    value = LoadBE32(b);
    return true;
}

bool Source::S16(int16_t &value)
{
    uint16_t u;
    if (!U16(u))
        return false;
    value = static_cast<int16_t>(u);
    return true;
}

bool Source::S32(int32_t &value)
{
    uint32_t u;
    if (!U32(u))
        return false;
    value = static_cast<int32_t>(u);
    return true;
}

bool Source::PascalString(std::string &text, unsigned alignment)
{
    uint8_t length;
    char characters[255];
    // The length byte is at most 255, so the read always fits `characters`.
    if (!U8(length) || !Read(characters, length))
        return false;
    text.assign(characters, length);
    const unsigned used = 1u + length;
    // Skips padding so the length byte and text fill a multiple of `alignment`: with 2 and length
    // 4, used is 5 and 1 byte is skipped.
    return Skip((alignment - used % alignment) % alignment);
}

bool Source::Take(uint64_t length, Source &part)
{
    if (length > Remaining())
        return false;
    // The part covers the next `length` bytes, and this source moves past them.
    part = Source(*file_, position_, position_ + length);
    position_ += length;
    return true;
}

} // namespace pixkit::psd
