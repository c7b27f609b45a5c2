// The hand-over messages as the running instance reads them: the query first, then absolute
// paths, then the end, in whatever pieces the bytes arrive; anything else drops the peer for
// good.
#include "app/HandOver.h"

#include <gtest/gtest.h>

#include <vector>

namespace pv {
namespace {

using R = HandOverReader::Result;

// The span points into the string's own characters and is valid only while that string lives.
std::span<const uint8_t> Bytes(const std::string &s) { return {reinterpret_cast<const uint8_t *>(s.data()), s.size()}; }

// Every result the reader gives for the bytes, fed `piece` bytes at a time.
std::vector<std::pair<R, std::string>> Read(const std::string &bytes, size_t piece)
{
    HandOverReader reader;
    std::vector<std::pair<R, std::string>> results;
    // The last piece may be shorter than piece.
    for (size_t at = 0; at < bytes.size(); at += piece) {
        reader.Append(Bytes(bytes.substr(at, piece)));
        std::string payload;
        // Next fills payload with the message, or with the reason when it drops.
        for (R r; (r = reader.Next(payload)) != R::NeedMore;) {
            results.emplace_back(r, payload);
            // Nothing follows a Drop, so the list ends with exactly one.
            if (r == R::Drop)
                return results;
        }
    }
    return results;
}

TEST(HandOver, Messages)
{
    const std::string query = FrameMessage(kHandOverQuery), end = FrameMessage(kHandOverEnd);
    // One slash plus kMaxMessage - 1 letters is exactly kMaxMessage bytes, the most accepted;
    // adding "b" is one byte too many.
    const std::string longest = "/" + std::string(HandOverReader::kMaxMessage - 1, 'a');
    const std::pair<R, std::string> asked{R::Query, std::string(kHandOverQuery)};
    const std::pair<R, std::string> ended{R::End, std::string(kHandOverEnd)};
    const std::pair<R, std::string> notAbsolute{R::Drop, "a path that is not absolute"};
    const std::pair<R, std::string> tooLong{R::Drop, "a message too long"};
    // A second query counts as a path that is not absolute. A length far beyond the limit is
    // refused before its body arrives, while a message merely cut short gives no result and no
    // Drop.
    const struct {
        const char *name;
        std::string bytes;
        std::vector<std::pair<R, std::string>> results;
    } cases[] = {
        {"query, two paths and the end", query + FrameMessage("/a/b.pe3") + FrameMessage("/絵.pe3") + end,
         {asked, {R::Path, "/a/b.pe3"}, {R::Path, "/絵.pe3"}, ended}},
        {"no paths", query + end, {asked, ended}},
        {"the longest path", query + FrameMessage(longest), {asked, {R::Path, longest}}},
        {"one byte too long", query + FrameMessage(longest + "b"), {asked, tooLong}},
        {"a huge length", query + std::string("\xff\xff\xff\x7f", 4) + "x", {asked, tooLong}},
        {"a path before the query", FrameMessage("/a.pe3"), {{R::Drop, "no query"}}},
        {"the end before the query", end, {{R::Drop, "no query"}}},
        {"a relative path", query + FrameMessage("a.pe3") + FrameMessage("/b.pe3"), {asked, notAbsolute}},
        {"an empty path", query + FrameMessage(""), {asked, notAbsolute}},
        {"a NUL inside", query + FrameMessage(std::string("/a\0b", 4)), {asked, notAbsolute}},
        {"a second query", query + query, {asked, notAbsolute}},
        {"a path after the end", query + end + FrameMessage("/a.pe3"),
         {asked, ended, {R::Drop, "a message after the end"}}},
        {"a message cut short", query + FrameMessage("/a.pe3").substr(0, 7), {asked}},
    };
    for (const auto &c : cases)
        for (size_t piece : {size_t(1), size_t(3), size_t(4096)}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            EXPECT_EQ(c.results, Read(c.bytes, piece));
        }
}

// Once dropped, even a valid query arriving later is refused.
TEST(HandOver, DroppedStaysDropped)
{
    HandOverReader reader;
    reader.Append(Bytes(FrameMessage("/early")));
    std::string payload;
    EXPECT_EQ(R::Drop, reader.Next(payload));
    reader.Append(Bytes(FrameMessage(kHandOverQuery)));
    EXPECT_EQ(R::Drop, reader.Next(payload));
}

} // namespace
} // namespace pv
