/*
 * Builds a picture through a fixed run of layer operations (adds, a merge of the visible layers,
 * deletes, a duplicate, a move and a merge down), printing the active index and layer count after
 * each. It then sends the paper's event stream through a compressed event file, replays it on a
 * fresh paper and prints the replay's active index and count beside the live ones. Only the setup
 * calls and the end of the replay are asserted; the printed lines are there to be compared by eye.
 */
#include "ReplayFixture.h"
#include "raster/SLayerParam.h"
#include <gtest/gtest.h>
namespace pv::test {
namespace {
TEST(ScratchRepro, Seed104)
{
    Picture p; TPaper &paper = *p.paper; TFlowImage &im = p.image;
    ASSERT_TRUE(paper.InitPaper("x", im, 72, 64, 48, 64, 48));
    ASSERT_TRUE(paper.SetUndoCount(400));
    auto show = [&](const char *w) { printf("%-14s active %d count %d\n", w, paper.ActiveLayerIndex(), paper.LayerCount()); };
    paper.AddLayer(im, 0, 64, 48, 15, 94, true, true); show("add");
    paper.AddLayerNamed(im, 1, 80, 14, 6, 144, 0x5490bcfa, "named", true, true); show("addnamed");
    paper.AddLayer(im, 1, 50, 15, 18, 34, false, true); show("add hidden");
    paper.MergeVisible(im, true); show("mergevis");
    paper.AddLayer(im, 0, 64, 48, 1, 48, false, true); show("add hidden");
    paper.DeleteLayer(im, 2, true); show("delete 2");
    paper.DuplicateLayer(im, 1, true); show("dup 1");
    paper.DeleteLayer(im, 0, true); show("delete 0");
    paper.AddLayerNamed(im, 2, 64, 48, 1, 68, 0xc8bd7f37, "named", true, true); show("addnamed 2");
    paper.MoveLayer(im, 1, -32, -1, true); show("move 1");
    printf("merge %d\n", paper.MergeDown(im, 1, 3, true)); show("merge");
    // The replay is bounded by the live paper's step count, and its stream went through writing
    // and reading an event file.
    Replay replay(ThroughEventFile(paper), uint32_t(paper.Events().StepCount()));
    ASSERT_EQ(PlaybackStep::Finished, PlayToEnd(replay.player, replay.now)) << replay.player.Error();
    printf("replay active %d count %d\n", replay.picture.paper->ActiveLayerIndex(), replay.picture.paper->LayerCount());
}
}
}
