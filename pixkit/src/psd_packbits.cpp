// PackBits encoding of one row: runs of two or more equal bytes, literals between them, each
// piece at most 128 bytes long.
#include "psd_packbits.h"

#include <cstring>

namespace pixkit::psd {

namespace {

constexpr size_t kLongest = 128;

uint8_t *PutRun(uint8_t *out, uint8_t byte, size_t length)
{
    for (; length > kLongest; length -= kLongest) {
        *out++ = 129;   // 257 - 128
        *out++ = byte;
    }
    *out++ = static_cast<uint8_t>(1 - static_cast<int>(length));   // 0 for a single byte
    *out++ = byte;
    return out;
}

uint8_t *PutLiteral(uint8_t *out, const uint8_t *bytes, size_t length)
{
    for (; length > kLongest; length -= kLongest, bytes += kLongest) {
        *out++ = kLongest - 1;
        std::memcpy(out, bytes, kLongest);
        out += kLongest;
    }
    *out++ = static_cast<uint8_t>(length - 1);
    std::memcpy(out, bytes, length);
    return out + length;
}

} // namespace

size_t PackBitsEncodeRow(const uint8_t *row, size_t width, uint8_t *out)
{
    uint8_t *const start = out;
    size_t i = 0;
    while (i < width) {
        size_t end = i + 1;
        if (end < width && row[end] == row[i]) {
            while (end < width && row[end] == row[i])
                ++end;
            out = PutRun(out, row[i], end - i);
        } else {
            // A literal ends before the first pair of equal neighbours, or at the row's end.
            while (end < width && !(end + 1 < width && row[end] == row[end + 1]))
                ++end;
            out = PutLiteral(out, row + i, end - i);
        }
        i = end;
    }
    return static_cast<size_t>(out - start);
}

} // namespace pixkit::psd
