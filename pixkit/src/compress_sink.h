// Where the compressor's bytes go: the caller's buffer, grown through its callback (memory
// output), or a staging buffer handed to its write callback whenever it fills (stream
// output). Any refusal of the caller's callbacks ends the compression with SinkFailed.
#pragma once

#include "pixkit.h"

#include <cstdint>
#include <cstring>

namespace pixkit {

struct SinkFailed {};

class CompressSink {
public:
    static constexpr uint32_t kGrowStep = 4096;

    CompressSink(void **buffer, uint32_t *capacity, PixkitCompressRecord &record)
        : buffer_(buffer), capacity_(capacity), record_(record),
          bytes_(static_cast<uint8_t *>(*buffer)), room_(*capacity)
    {
    }

    void Put(uint8_t byte)
    {
        if (used_ == room_)
            MakeRoom();
        bytes_[used_++] = byte;
    }

    // The free part of the buffer, for a writer that stores there itself and then moves the
    // cursor past what it wrote. Any Put may move the buffer.
    uint8_t *Cursor() const { return bytes_ + used_; }
    uint8_t *End() const { return bytes_ + room_; }
    void MoveTo(const uint8_t *cursor) { used_ = static_cast<uint32_t>(cursor - bytes_); }

    // Hands the rest to the stream; returns the number of bytes produced in all.
    uint64_t Finish()
    {
        if (record_.stream != nullptr && used_ != 0)
            WriteOut();
        return flushed_ + used_;
    }

private:
    void MakeRoom()
    {
        if (record_.stream != nullptr) {
            WriteOut();
            return;
        }
        if (*capacity_ > UINT32_MAX - kGrowStep)
            throw SinkFailed{};
        const uint32_t grown = *capacity_ + kGrowStep;
        void *moved = record_.grow(*buffer_, grown);
        if (moved == nullptr)
            throw SinkFailed{};
        *buffer_ = moved;
        *capacity_ = grown;
        room_ = grown;
        bytes_ = static_cast<uint8_t *>(moved);
    }

    void WriteOut()
    {
        if (record_.write(bytes_, used_, 1, record_.stream) != 1)
            throw SinkFailed{};
        flushed_ += used_;
        used_ = 0;
    }

    void **buffer_;
    uint32_t *capacity_;
    PixkitCompressRecord &record_;
    uint8_t *bytes_;
    // The capacity, kept here: a byte stored through bytes_ could otherwise be taken to change
    // *capacity_, which would then be read again for every byte.
    uint32_t room_;
    uint32_t used_ = 0;
    uint64_t flushed_ = 0;
};

// Writes bits most significant first into a sink. While eight bytes are free it stores the
// waiting bits as one word and moves on by their whole bytes, with no branch on how many
// there are; the last few bytes of a buffer go out one at a time through the sink, which
// grows or hands on its buffer exactly as it fills. A copy may stand in for the writer through
// a loop (and be copied back after it), so that its state stays in registers.
class BitWriter {
public:
    explicit BitWriter(CompressSink &sink) : sink_(&sink), out_(sink.Cursor()), end_(sink.End()) {}

    // count is at most 32, and value has no bits set above the lowest count.
    void Put(int count, uint32_t value)
    {
        // Fewer than 8 bits wait before this, so the accumulator never loses any.
        accumulator_ = (accumulator_ << count) | value;
        pending_ += count;
        if (end_ - out_ >= 8) [[likely]] {
            const uint64_t top = (accumulator_ << 1) << (63 - pending_);
            const uint64_t bytes = __builtin_bswap64(top);
            std::memcpy(out_, &bytes, 8);
            out_ += pending_ >> 3;
            pending_ &= 7;
            return;
        }
        sink_->MoveTo(out_);
        while (pending_ >= 8) {
            pending_ -= 8;
            sink_->Put(static_cast<uint8_t>(accumulator_ >> pending_));
        }
        out_ = sink_->Cursor();
        end_ = sink_->End();
    }

    // Pads the last byte with zero bits and leaves the sink's cursor after it.
    void Flush()
    {
        if (pending_ != 0)
            Put(8 - pending_, 0);
        sink_->MoveTo(out_);
    }

private:
    CompressSink *sink_;
    uint8_t *out_;
    uint8_t *end_;
    uint64_t accumulator_ = 0;
    int pending_ = 0;
};

} // namespace pixkit
