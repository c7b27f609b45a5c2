// The messages between a later start and the running instance: a little-endian uint32 length
// and that many bytes. The later start sends the query, then each file as an absolute path,
// then the end; the running instance answers the query with 4 bytes and each path with the
// uint32 1, holds the paths and opens them only at the end. A later start that stops early —
// it timed out, or was refused — opens its files itself, and the running instance, never
// seeing the end, opens none of them: no file is opened twice or lost.
//
// The running instance reads the messages with HandOverReader, which trusts nothing: the query
// first, then absolute paths, none longer than kMaxMessage, then the end and nothing after it;
// anything else drops the peer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pv {

inline constexpr std::string_view kHandOverQuery = "pV2 query";
inline constexpr std::string_view kHandOverEnd = "pV2 open";
// The running instance's answer to each path.
inline constexpr std::string_view kHandOverAcknowledgement{"\x01\x00\x00\x00", 4};

// A payload with its length in front.
std::string FrameMessage(std::string_view payload);

class HandOverReader {
public:
    static constexpr size_t kMaxMessage = 4096;
    enum class Result { NeedMore, Query, Path, End, Drop };

    void Append(std::span<const uint8_t> bytes);
    // The next complete message: the query, a path (in payload), the end, or Drop with the
    // reason in payload; after Drop the reader stays dropped and keeps no bytes.
    Result Next(std::string &payload);

private:
    enum class Stage { Query, Paths, Ended, Dropped };

    std::string buffer_;
    Stage stage_ = Stage::Query;
};

} // namespace pv
