// Reads a bit stream most significant bit first from a bounded byte range. The buffer is
// refilled a whole load of bytes at a time while eight or more are left in the range, and a
// byte at a time near its end, so the reader never reads past the range. Bits beyond the
// range read as zero when peeked but can never be consumed: Skip and Read report the end.
// A stream whose length is not known is read a byte at a time, never further ahead than the
// bits asked for: Ready32 and BytesLeft then send the caller to its checked paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pixkit {

class BitReader {
public:
    BitReader(const uint8_t *data, size_t size) : next_(data), remaining_(size) {}
    // A stream that ends where its own bits say: a peek of n bits reads no byte beyond them.
    static BitReader Unbounded(const uint8_t *data)
    {
        BitReader reader(data, SIZE_MAX);
        reader.unbounded_ = true;
        return reader;
    }

    // The next n bits (n <= 32) without consuming them.
    uint32_t Peek(int n)
    {
        Fill(n);
        return n == 0 ? 0 : static_cast<uint32_t>(buffer_ >> (64 - n));
    }

    bool Skip(int n)
    {
        Fill(n);
        if (n > available_)
            return false;
        buffer_ = n == 64 ? 0 : buffer_ << n;
        available_ -= n;
        return true;
    }

    bool Read(int n, uint32_t &value)
    {
        value = Peek(n);
        return Skip(n);
    }

    // Tops the buffer up; true when at least 32 bits from the range are in it. Until 32 more
    // have been taken, PeekReady (1 <= n <= 32) and SkipReady may then stand in for Peek and
    // Skip without their checks.
    bool Ready32()
    {
        if (unbounded_)
            return false;
        Fill(32);
        return available_ >= 32;
    }
    uint32_t PeekReady(int n) const { return static_cast<uint32_t>(buffer_ >> (64 - n)); }
    void SkipReady(int n)
    {
        buffer_ <<= n;
        available_ -= n;
    }

    size_t BytesLeft() const { return unbounded_ ? 0 : remaining_; }

    // Tops the buffer up to at least 56 bits with one load and no checks; only while
    // BytesLeft() is 8 or more. The bits it leaves below the last whole byte taken are the
    // range's own next bits, which the next fill puts in the same places.
    void RefillReady()
    {
        if (available_ > 56)
            return;
        uint64_t bytes;
        std::memcpy(&bytes, next_, 8);
        buffer_ |= __builtin_bswap64(bytes) >> available_;
        const int take = (63 - available_) >> 3;
        next_ += take;
        remaining_ -= static_cast<size_t>(take);
        available_ += 8 * take;
    }

private:
    void Fill(int n)
    {
        if (available_ >= n)
            return;
        if (remaining_ >= 8 && !unbounded_) {
            // As many whole bytes as the buffer holds, from one load of the next eight.
            uint64_t bytes;
            std::memcpy(&bytes, next_, 8);
            const int take = (64 - available_) / 8;
            const uint64_t kept = __builtin_bswap64(bytes) & (~uint64_t{0} << (64 - 8 * take));
            buffer_ |= kept >> available_;
            next_ += take;
            remaining_ -= static_cast<size_t>(take);
            available_ += 8 * take;
            return;
        }
        while (available_ < n && remaining_ > 0) {
            --remaining_;
            buffer_ |= static_cast<uint64_t>(*next_++) << (56 - available_);
            available_ += 8;
        }
    }

    const uint8_t *next_;
    size_t remaining_;      // bytes of the range not yet taken into the buffer
    uint64_t buffer_ = 0;   // the next bits, first bit at the top
    int available_ = 0;     // how many of them come from the range
    bool unbounded_ = false;
};

} // namespace pixkit
