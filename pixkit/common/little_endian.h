// Little-endian fields of the formats that libpixkit.so and the program both read and write.
#pragma once

#include <cstdint>

namespace pixkit {

inline uint16_t LoadLE16(const uint8_t *p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t LoadLE32(const uint8_t *p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void StoreLE16(uint8_t *p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreLE32(uint8_t *p, uint32_t v)
{
    StoreLE16(p, v);
    StoreLE16(p + 2, v >> 16);
}

} // namespace pixkit
