// Canonical Huffman codes of at most 16 bits: code lengths from symbol frequencies (the
// encoder), codes from lengths (both sides), and a table-driven decoder for the lengths a
// stream sends.
#pragma once

#include "bit_reader.h"

#include <cstdint>
#include <vector>

namespace pixkit::huffman {

constexpr int kMaxBits = 16;
// The largest alphabet a table codes (the literal and length symbols).
constexpr int kMaxSymbols = 512;

// Fills lengths[0..count) with code lengths of at most kMaxBits for the given frequencies;
// symbols of frequency 0 get length 0. Returns the number of symbols that occur; count is at
// most kMaxSymbols.
int BuildLengths(const uint32_t *frequencies, int count, uint8_t *lengths);

// Canonical codes: codes of one length are consecutive in symbol order, shorter codes first.
void BuildCodes(const uint8_t *lengths, int count, uint16_t *codes);

// Decodes symbols of one table. A table is either a single symbol (coded with no bits), empty
// (nothing can be decoded) or a complete prefix code.
class Decoder {
public:
    // False when the lengths over- or under-fill the code space (and are not all zero).
    bool Build(const uint8_t *lengths, int count);
    void BuildSingle(int symbol);
    // -1 when no symbol owns the bits or the input ran out.
    int Decode(BitReader &reader) const
    {
        const uint32_t entry = Entry(reader.Peek(kMaxBits));
        return entry != 0 && reader.Skip(static_cast<int>(entry & kLengthMask)) ? Symbol(entry) : -1;
    }

    // Decode for a reader whose Ready32 said yes with at least 16 of those bits still unread.
    int DecodeReady(BitReader &reader) const
    {
        const uint32_t entry = Entry(reader.PeekReady(kMaxBits));
        if (entry == 0)
            return -1;
        reader.SkipReady(static_cast<int>(entry & kLengthMask));
        return Symbol(entry);
    }

private:
    // An entry is (symbol << 8) | kOwned | code length, or 0 when no symbol owns the bits. A
    // single-symbol table's entries have length 0.
    static constexpr uint32_t kOwned = 0x80;
    static constexpr uint32_t kLengthMask = 0x1F;
    static int Symbol(uint32_t entry) { return static_cast<int>(entry >> 8); }

    // The entry for the code that starts the next 16 bits (the first at bit 15). Short codes
    // are looked up here, in the caller's loop; longer ones are found from the first code of
    // each length. The bits are passed by value, so the caller's reader stays in registers.
    uint32_t Entry(uint32_t next16) const
    {
        const uint32_t entry = fast_[next16 >> (kMaxBits - kFastBits)];
        return entry != 0 ? entry : LongEntry(next16);
    }
    uint32_t LongEntry(uint32_t next16) const;

    static constexpr int kFastBits = 10;
    bool empty_ = true;
    uint16_t countOfLength_[kMaxBits + 1] = {};
    // The first canonical code of each length and the index of its symbol in sortedSymbols_.
    uint32_t firstCode_[kMaxBits + 1] = {};
    uint16_t firstIndex_[kMaxBits + 1] = {};
    std::vector<uint16_t> sortedSymbols_;
    // The entries of codes of at most kFastBits bits; 0 sends decoding to LongEntry.
    uint32_t fast_[1u << kFastBits] = {};
};

} // namespace pixkit::huffman
