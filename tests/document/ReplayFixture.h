// A paper with its host, pen and work image, and its replay: a recorded stream played to its
// end onto a fresh paper, with the comparisons that say the two pictures are the same; a
// stream taken through an event file, and a stream with some of its packets rewritten.
#pragma once

#include "StackFixtures.h"
#include "UndoFixture.h"

#include "document/EventPlayer.h"
#include "document/PaperHost.h"
#include "events/EventFile.h"
#include "events/PacketCodec.h"
#include "platform/Workers.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace pv::test {

struct Picture {
    Picture() : paper(TPaper::CreatePaper(host, 8, pen)) { EXPECT_TRUE(paper); }
    RecordedMessages messages; // what the paper and the player warned of and asked
    HeadlessPaperHost host{messages};
    TStroke pen;
    TFlowImage image;
    std::unique_ptr<TPaper> paper;
};

inline std::vector<uint32_t> CompositePixels(const TPaper &paper)
{
    std::vector<uint32_t> pixels;
    const TTC &composite = paper.Composite();
    for (int32_t y = 0; y < composite.Height(); ++y)
        pixels.insert(pixels.end(), composite.RowPixels(y), composite.RowPixels(y) + composite.Width());
    return pixels;
}

// Every mask's place and values, in list order, with the current index.
struct MaskSnapshot {
    int32_t current = -1;
    std::vector<std::array<int32_t, 4>> rects;
    std::vector<std::vector<uint8_t>> values;
    bool operator==(const MaskSnapshot &) const = default;
};

inline MaskSnapshot Masks(TPaper &paper)
{
    MaskSnapshot s;
    CMaskMngr &masks = paper.Masks();
    s.current = masks.CurrentIndex();
    for (int32_t i = 0; i < masks.Count(); ++i) {
        const CMaskData &mask = *masks.At(i);
        const SEdgeRect r = mask.Rect();
        s.rects.push_back({r.left, r.top, r.right, r.bottom});
        std::vector<uint8_t> values;
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                values.push_back(mask.ValueAt(x, y));
        s.values.push_back(std::move(values));
    }
    return s;
}

inline void ExpectSamePicture(const TPaper &live, const TPaper &played)
{
    ASSERT_EQ(live.Width(), played.Width());
    ASSERT_EQ(live.Height(), played.Height());
    ASSERT_EQ(live.LayerCount(), played.LayerCount());
    EXPECT_EQ(live.PaperColour(), played.PaperColour());
    for (int32_t i = 0; i < live.LayerCount(); ++i)
        EXPECT_EQ(Pixels(*live.LayerAt(i)->Image()), Pixels(*played.LayerAt(i)->Image())) << "layer " << i;
    EXPECT_EQ(CompositePixels(live), CompositePixels(played));
}

// Plays a stream to its end on the picture; the result of the last step.
inline PlaybackStep PlayToEnd(EventPlayer &player, int64_t &now)
{
    PlaybackStep step = PlaybackStep::Stepped;
    for (int guard = 0; guard < 100000 && step != PlaybackStep::Finished && step != PlaybackStep::Error; ++guard)
        step = player.Step(now += EventPlayer::kWaitMilliseconds);
    return step;
}

struct Replay {
    explicit Replay(std::span<const uint8_t> stream, uint32_t steps)
    {
        start = player.StartStream(stream, steps);
    }
    Picture picture;
    EventPlayer player{*picture.paper, picture.image, picture.pen};
    PlaybackStart start;
    int64_t now = 0;
};

// The stream of a paper through a compressed event file and back.
inline std::vector<uint8_t> ThroughEventFile(const TPaper &paper)
{
    int code = 0;
    const std::optional<std::vector<uint8_t>> file = events::WriteEventFile(
        Workers::One(), {paper.Width(), paper.Height(), 18, 0, 0}, paper.Events().CopyStream(), true, nullptr, code);
    EXPECT_TRUE(file) << code;
    events::EventFileContents contents;
    EXPECT_EQ(events::event_file::kOk, events::ReadEventFile(Workers::One(), file.value_or(std::vector<uint8_t>{}), contents));
    return contents.stream;
}

// A stream with every packet the rewriter answers for replaced by the packet it appends to
// `out` (group, code and payload given); false keeps the packet as it is.
using PacketRewriter = std::function<bool(uint8_t group, uint8_t code, std::span<const uint8_t> payload,
                                          std::vector<uint8_t> &out)>;
inline std::vector<uint8_t> RewritePackets(std::span<const uint8_t> stream, const PacketRewriter &rewrite)
{
    std::vector<uint8_t> out;
    for (size_t at = 0; at + 2 <= stream.size();) {
        const std::optional<uint64_t> length = events::PacketLength(stream, at + 2, stream[at], stream[at + 1]);
        EXPECT_TRUE(length);
        if (!length)
            break;
        const size_t end = at + 2 + size_t(*length);
        if (!rewrite(stream[at], stream[at + 1], stream.subspan(at + 2, size_t(*length)), out))
            out.insert(out.end(), stream.begin() + at, stream.begin() + end);
        at = end;
    }
    return out;
}

} // namespace pv::test
