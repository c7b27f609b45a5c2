// PackBits decoding: a header byte n of 0-127 copies the next n + 1 bytes, 129-255 repeats
// the next byte 257 - n times, 128 does nothing.
#include "psd_unpack.h"

#include <algorithm>
#include <cstring>

namespace pixkit::psd {

size_t UnpackRow(const uint8_t *coded, size_t length, uint8_t *out, size_t room)
{
    size_t in = 0, kept = 0;
    while (in < length && kept < room) {
        const unsigned header = coded[in++];
        if (header < 128) {
            const size_t count = std::min({size_t{header} + 1, length - in, room - kept});
            std::memcpy(out + kept, coded + in, count);
            in += header + 1;
            kept += count;
        } else if (header > 128) {
            if (in == length)
                break;
            const size_t count = std::min(size_t{257} - header, room - kept);
            std::memset(out + kept, coded[in++], count);
            kept += count;
        }
    }
    return kept;
}

} // namespace pixkit::psd
