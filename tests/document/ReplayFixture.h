// A paper with its host, pen and work image, and its replay: a recorded stream played to its
// end onto a fresh paper, with the comparisons that say the two pictures are the same.
#pragma once

#include "StackFixtures.h"
#include "UndoFixture.h"

#include "document/EventPlayer.h"
#include "document/PaperHost.h"

#include <gtest/gtest.h>

#include <memory>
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

} // namespace pv::test
