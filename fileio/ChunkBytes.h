// Little-endian fields of the native file's chunks: a writer that appends them to bytes, and
// readers of a field at an offset the caller has already checked against the bytes present.
#pragma once

#include "pixkit/common/little_endian.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace pv::fileio {

class ByteWriter {
public:
    std::vector<uint8_t> bytes;
    void Magic(const char *magic) { bytes.insert(bytes.end(), magic, magic + 4); }
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v)
    {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(uint16_t(v));
        U16(uint16_t(v >> 16));
    }
    void I16(int16_t v) { U16(uint16_t(v)); }
    void I32(int32_t v) { U32(uint32_t(v)); }
    void Zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
    void Text(std::string_view text) { bytes.insert(bytes.end(), text.begin(), text.end()); }
    void PadTo4() { bytes.resize((bytes.size() + 3) & ~size_t(3), 0); }
    // Overwrites a 32-bit field already written.
    void PatchU32(size_t at, uint32_t v) { pixkit::StoreLE32(bytes.data() + at, v); }
};

inline uint16_t LoadU16(std::span<const uint8_t> b, uint64_t at) { return pixkit::LoadLE16(b.data() + at); }
inline uint32_t LoadU32(std::span<const uint8_t> b, uint64_t at) { return pixkit::LoadLE32(b.data() + at); }
inline int16_t LoadI16(std::span<const uint8_t> b, uint64_t at) { return int16_t(LoadU16(b, at)); }
inline int32_t LoadI32(std::span<const uint8_t> b, uint64_t at) { return int32_t(LoadU32(b, at)); }
inline bool MagicAt(std::span<const uint8_t> b, uint64_t at, const char *magic) { return std::memcmp(b.data() + at, magic, 4) == 0; }

} // namespace pv::fileio
