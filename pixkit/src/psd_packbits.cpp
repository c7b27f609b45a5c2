// PackBits encoding of one row: runs of two or more equal bytes, literals between them, each
// piece at most 128 bytes long.
#include "psd_packbits.h"

#include <bit>
#include <cstring>

namespace pixkit::psd {

namespace {

constexpr size_t kLongest = 128;

// Rows are scanned eight bytes at a time; the first byte in memory is the lowest of a word.
static_assert(std::endian::native == std::endian::little);
constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;

uint64_t Load(const uint8_t *p)
{
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The end of the run of row[i] that starts at i.
size_t RunEnd(const uint8_t *row, size_t i, size_t width)
{
    const uint64_t pattern = row[i] * kOnes;
    size_t end = i + 1;
    while (end + 8 <= width && Load(row + end) == pattern)
        end += 8;
    while (end < width && row[end] == row[i])
        ++end;
    return end;
}

// The first k from `from` with row[k] == row[k + 1] (k + 1 < width), or width when none.
size_t FirstEqualPair(const uint8_t *row, size_t from, size_t width)
{
    size_t k = from;
    for (; k + 9 <= width; k += 8) {
        const uint64_t differences = Load(row + k) ^ Load(row + k + 1);
        // The lowest flagged byte is the first zero byte of differences (later flags may be
        // borrows, never earlier ones).
        if (const uint64_t zeros = (differences - kOnes) & ~differences & kHighs)
            return k + static_cast<size_t>(std::countr_zero(zeros) / 8);
    }
    for (; k + 1 < width; ++k)
        if (row[k] == row[k + 1])
            return k;
    return width;
}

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
        size_t end;
        if (i + 1 < width && row[i + 1] == row[i]) {
            end = RunEnd(row, i, width);
            out = PutRun(out, row[i], end - i);
        } else {
            // A literal ends before the first pair of equal neighbours, or at the row's end.
            end = FirstEqualPair(row, i + 1, width);
            out = PutLiteral(out, row + i, end - i);
        }
        i = end;
    }
    return static_cast<size_t>(out - start);
}

} // namespace pixkit::psd
