// Framing and reading the hand-over messages.
#include "app/HandOver.h"

namespace pv {

// Encodes and decodes the hand-over messages. FrameMessage puts a payload's length in front as
// four little-endian bytes. HandOverReader collects received bytes in buffer_ through Append, and
// Next takes one complete message at a time out of it. stage_ moves from Query to Paths to Ended,
// and to Dropped on any message out of place. A length above kMaxMessage drops the peer as soon as
// the four length bytes arrive, before the payload is buffered; once dropped, Append stores
// nothing.
std::string FrameMessage(std::string_view payload)
{
    const auto n = static_cast<uint32_t>(payload.size());
    std::string out{char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char(n >> 24)};
    return out.append(payload);
}

void HandOverReader::Append(std::span<const uint8_t> bytes)
{
    if (stage_ != Stage::Dropped)
        buffer_.append(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

HandOverReader::Result HandOverReader::Next(std::string &payload)
{
    const auto drop = [&](const char *why) {
        stage_ = Stage::Dropped;
        buffer_.clear();
        buffer_.shrink_to_fit();
        payload = why;
        return Result::Drop;
    };
    if (stage_ == Stage::Dropped)
        return drop("dropped before");
    if (buffer_.size() < 4)
        return Result::NeedMore;
    const auto byte = [&](size_t i) { return uint32_t(static_cast<unsigned char>(buffer_[i])); };
    const uint32_t length = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
    if (length > kMaxMessage)
        return drop("a message too long");
    if (buffer_.size() < 4 + size_t(length))
        return Result::NeedMore;
    payload.assign(buffer_, 4, length);
    buffer_.erase(0, 4 + size_t(length));
    switch (stage_) {
    case Stage::Query:
        if (payload != kHandOverQuery)
            return drop("no query");
        stage_ = Stage::Paths;
        return Result::Query;
    case Stage::Paths:
        if (payload == kHandOverEnd) {
            stage_ = Stage::Ended;
            return Result::End;
        }
        if (payload.empty() || payload.front() != '/' || payload.find('\0') != std::string::npos)
            return drop("a path that is not absolute");
        return Result::Path;
    default:
        return drop("a message after the end");
    }
}

} // namespace pv
