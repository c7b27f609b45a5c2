// The block decompressor. It reads only the bytes it was handed and writes only the bytes it
// was asked for; every table a block sends is checked before it is used, so a corrupt stream
// ends with a result instead of running past its buffers. The call for a stream whose length
// the caller does not pass reads no byte past the end of a valid stream.
#include "pixkit.h"

#include "bit_reader.h"
#include "huffman.h"
#include "lzh_format.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pixkit::lzh {
namespace {

// Position code c stands for distance 1 (c = 0) or 2^(c-1) + (c - 1 extra bits) + 1.
size_t DistanceOf(int code, uint32_t extra)
{
    return code == 0 ? 1 : (size_t{1} << (code - 1)) + extra + 1;
}

// Copies a match of `length` bytes from `distance` back to dst + out, which has room for
// them, and returns the new output position. A copy repeats bytes it may have just written:
// eight at a time when they lie at least eight back, else byte by byte. Bytes before the
// start of the output are the dictionary's initial fill.
size_t CopyMatch(uint8_t *dst, size_t out, size_t distance, size_t length)
{
    if (out >= distance && distance >= 8) {
        uint8_t *to = dst + out;
        const uint8_t *from = to - distance;
        size_t i = 0;
        for (; i + 8 <= length; i += 8)
            std::memcpy(to + i, from + i, 8);
        for (; i < length; ++i)
            to[i] = from[i];
        return out + length;
    }
    for (size_t i = 0; i < length; ++i, ++out)
        dst[out] = out >= distance ? dst[out - distance] : kDictionaryFill;
    return out;
}

class BlockDecoder {
public:
    explicit BlockDecoder(BitReader reader) : reader_(reader) {}

    int Run(uint8_t *dst, size_t dstLen)
    {
        // The symbols are read through a local copy of the reader, which the output bytes
        // cannot be taken to overwrite, so it stays in registers; the table readers use the
        // member, brought up to date around them.
        BitReader bits = reader_;
        size_t out = 0;
        uint32_t symbolsLeft = 0;
        while (out < dstLen) {
            if (symbolsLeft == 0) {
                if (!bits.Read(16, symbolsLeft))
                    return PIXKIT_DECODE_TRUNCATED;
                reader_ = bits;
                if (const int status = ReadTables(); status != PIXKIT_DECODE_OK)
                    return status;
                bits = reader_;
                continue;
            }
            // Far from both ends (16 input bytes, room for two literals and a longest match),
            // one refill serves two literals, or a literal and a match's length, or a match,
            // without checks on either end.
            while (symbolsLeft >= 2 && bits.BytesLeft() >= 16 && dstLen - out >= kMaxMatch + 2) {
                bits.RefillReady();
                int symbol = literals_.DecodeReady(bits);
                if (symbol < 0)
                    return Failure(bits);
                --symbolsLeft;
                if (symbol < 256) {
                    dst[out++] = static_cast<uint8_t>(symbol);
                    symbol = literals_.DecodeReady(bits);
                    if (symbol < 0)
                        return Failure(bits);
                    --symbolsLeft;
                    if (symbol < 256) {
                        dst[out++] = static_cast<uint8_t>(symbol);
                        continue;
                    }
                    bits.RefillReady();
                }
                // At least 24 bits are left: a position code and its extra bits.
                const int code = positions_.DecodeReady(bits);
                if (code < 0)
                    return Failure(bits);
                uint32_t extra = 0;
                if (code > 1) {
                    extra = bits.PeekReady(code - 1);
                    bits.SkipReady(code - 1);
                }
                out = CopyMatch(dst, out, DistanceOf(code, extra), static_cast<size_t>(symbol - kLengthSymbolBase));
            }
            if (symbolsLeft == 0)
                continue;
            --symbolsLeft;
            // With 32 bits at hand, a symbol and a position code (16 bits at most each) are
            // taken without checking for the end of the input.
            const bool ready = bits.Ready32();
            const int symbol = ready ? literals_.DecodeReady(bits) : literals_.Decode(bits);
            if (symbol < 0)
                return Failure(bits);
            if (symbol < 256) {
                dst[out++] = static_cast<uint8_t>(symbol);
                continue;
            }
            const int code = ready ? positions_.DecodeReady(bits) : positions_.Decode(bits);
            if (code < 0)
                return Failure(bits);
            uint32_t extra = 0;
            if (code > 1 && !bits.Read(code - 1, extra))
                return PIXKIT_DECODE_TRUNCATED;
            out = CopyMatch(dst, out, DistanceOf(code, extra), std::min<size_t>(symbol - kLengthSymbolBase, dstLen - out));
        }
        return PIXKIT_DECODE_OK;
    }

private:
    // A decode that failed either ran out of input or met bits that no symbol owns.
    static int Failure(BitReader probe)
    {
        return probe.Skip(huffman::kMaxBits) ? PIXKIT_DECODE_BAD_SYMBOL : PIXKIT_DECODE_TRUNCATED;
    }

    int ReadTables()
    {
        if (const int status = ReadSmallTable(kCodeLengthSymbols, kCodeLengthCountBits,
                                              kCodeLengthZeroRunAfter, codeLengths_);
            status != PIXKIT_DECODE_OK)
            return status;
        if (const int status = ReadLiteralTable(); status != PIXKIT_DECODE_OK)
            return status;
        return ReadSmallTable(kPositionSymbols, kPositionCountBits, -1, positions_);
    }

    // A table's entry count; a count of 0 is followed by the table's only symbol, which
    // makes the table at once.
    int ReadCount(int alphabet, int countBits, huffman::Decoder &table, uint32_t &count)
    {
        if (!reader_.Read(countBits, count))
            return PIXKIT_DECODE_TRUNCATED;
        if (count > static_cast<uint32_t>(alphabet))
            return PIXKIT_DECODE_BAD_TABLE;
        if (count != 0)
            return PIXKIT_DECODE_OK;
        uint32_t symbol = 0;
        if (!reader_.Read(countBits, symbol))
            return PIXKIT_DECODE_TRUNCATED;
        if (symbol >= static_cast<uint32_t>(alphabet))
            return PIXKIT_DECODE_BAD_TABLE;
        table.BuildSingle(static_cast<int>(symbol));
        return PIXKIT_DECODE_OK;
    }

    // The code-length and position tables: a count, then 3-bit lengths where 7 continues in
    // unary (7 = 1110, 8 = 11110, ...); the code-length table has a 2-bit run of zero
    // lengths after its third entry.
    int ReadSmallTable(int alphabet, int countBits, int zeroRunAfter, huffman::Decoder &table)
    {
        uint32_t count = 0;
        if (const int status = ReadCount(alphabet, countBits, table, count);
            status != PIXKIT_DECODE_OK || count == 0)
            return status;
        uint8_t lengths[kLiteralSymbols] = {};
        int i = 0;
        while (i < static_cast<int>(count)) {
            uint32_t length = 0;
            if (!reader_.Read(3, length))
                return PIXKIT_DECODE_TRUNCATED;
            if (length == 7) {
                uint32_t bit = 1;
                while (true) {
                    if (!reader_.Read(1, bit))
                        return PIXKIT_DECODE_TRUNCATED;
                    if (bit == 0)
                        break;
                    if (++length > huffman::kMaxBits)
                        return PIXKIT_DECODE_BAD_TABLE;
                }
            }
            lengths[i++] = static_cast<uint8_t>(length);
            if (i == zeroRunAfter) {
                uint32_t zeros = 0;
                if (!reader_.Read(2, zeros))
                    return PIXKIT_DECODE_TRUNCATED;
                // The run may reach past the count (a count of 3 is followed by its run), but
                // never past the alphabet.
                if (i + static_cast<int>(zeros) > alphabet)
                    return PIXKIT_DECODE_BAD_TABLE;
                i += static_cast<int>(zeros);
            }
        }
        return table.Build(lengths, alphabet) ? PIXKIT_DECODE_OK : PIXKIT_DECODE_BAD_TABLE;
    }

    // The literal table, coded with the code-length table: 0 = one zero length, 1 = 3..18
    // zero lengths (4 bits), 2 = 20..531 zero lengths (9 bits), k >= 3 = length k - 2.
    int ReadLiteralTable()
    {
        uint32_t count = 0;
        if (const int status = ReadCount(kLiteralSymbols, kLiteralCountBits, literals_, count);
            status != PIXKIT_DECODE_OK || count == 0)
            return status;
        uint8_t lengths[kLiteralSymbols] = {};
        uint32_t i = 0;
        while (i < count) {
            const int symbol = codeLengths_.Decode(reader_);
            if (symbol < 0)
                return Failure(reader_);
            if (symbol >= 3) {
                lengths[i++] = static_cast<uint8_t>(symbol - 2);
                continue;
            }
            uint32_t zeros = 1;
            if (symbol == 1) {
                if (!reader_.Read(4, zeros))
                    return PIXKIT_DECODE_TRUNCATED;
                zeros += 3;
            } else if (symbol == 2) {
                if (!reader_.Read(kLiteralCountBits, zeros))
                    return PIXKIT_DECODE_TRUNCATED;
                zeros += 20;
            }
            if (zeros > count - i)
                return PIXKIT_DECODE_BAD_TABLE;
            i += zeros;
        }
        return literals_.Build(lengths, kLiteralSymbols) ? PIXKIT_DECODE_OK
                                                         : PIXKIT_DECODE_BAD_TABLE;
    }

    BitReader reader_;
    huffman::Decoder codeLengths_;
    huffman::Decoder literals_;
    huffman::Decoder positions_;
};

} // namespace
} // namespace pixkit::lzh

extern "C" {

int pixkitDecompress(const void *src, size_t srcLen, void *dst, size_t dstLen)
{
    if (dstLen == 0)
        return PIXKIT_DECODE_OK;
    if (dst == nullptr || (src == nullptr && srcLen != 0))
        return PIXKIT_DECODE_BAD_ARGUMENT;
    try {
        pixkit::lzh::BlockDecoder decoder(pixkit::BitReader(static_cast<const uint8_t *>(src), srcLen));
        return decoder.Run(static_cast<uint8_t *>(dst), dstLen);
    } catch (...) {
        return PIXKIT_DECODE_BAD_ARGUMENT;
    }
}

int pixkitDecompressTrusted(const void *src, void *dst, uint32_t dstLen)
{
    if (dstLen == 0)
        return PIXKIT_DECODE_OK;
    if (dst == nullptr || src == nullptr)
        return PIXKIT_DECODE_BAD_ARGUMENT;
    // A valid stream ends with 16 zero bits after its last code, and no code is looked for
    // with more than 16 bits at hand, so the reader stays inside the stream.
    try {
        pixkit::lzh::BlockDecoder decoder(pixkit::BitReader::Unbounded(static_cast<const uint8_t *>(src)));
        return decoder.Run(static_cast<uint8_t *>(dst), dstLen);
    } catch (...) {
        return PIXKIT_DECODE_BAD_ARGUMENT;
    }
}

} // extern "C"
