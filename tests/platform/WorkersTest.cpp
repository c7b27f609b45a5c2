// The workers run every piece once on any number of threads, and the thread count comes
// from the environment first, then the setting, then the cores.
#include "platform/Workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace pv {
namespace {

TEST(Workers, EveryPieceRunsOnce)
{
    for (int threads : {1, 2, 5}) {
        const Workers workers(threads);
        std::vector<std::atomic<int>> runs(1000);
        workers.ForEach(1000, [&](int64_t i) { ++runs[size_t(i)]; });
        for (size_t i = 0; i < runs.size(); ++i)
            ASSERT_EQ(1, runs[i].load()) << "piece " << i << " on " << threads << " threads";
        workers.ForEach(0, [](int64_t) { FAIL() << "no pieces, no calls"; });
    }
    EXPECT_EQ(1, Workers(0).Threads());
    EXPECT_EQ(kMaxThreads, Workers(100000).Threads());
}

TEST(Workers, ThreadCountChoice)
{
    const struct {
        const char *environment;
        int setting, cores, expected;
    } cases[] = {
        {nullptr, 0, 8, 8},    // the cores by default
        {nullptr, 3, 8, 3},    // the setting over the cores
        {"1", 3, 8, 1},        // the environment over both: one thread, the single-core behaviour
        {"12", 0, 2, 12},      // more than the cores when asked
        {"", 2, 8, 2},         // an empty variable counts as unset
        {"0", 2, 8, 2},        // as does anything but a whole number from 1
        {"-4", 0, 8, 8},
        {"4x", 0, 8, 8},
        {"99999999999999999999", 0, 8, 8},
        {"100000", 0, 8, kMaxThreads},
        {nullptr, 0, 0, 1},    // no cores reported: one
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, ChooseThreadCount(c.environment, c.setting, c.cores))
            << (c.environment ? c.environment : "(unset)") << " " << c.setting << " " << c.cores;
}

} // namespace
} // namespace pv
