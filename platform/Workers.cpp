// The worker threads, from oneTBB: an arena limited to the chosen number of threads, its
// pieces handed out by parallel_for.
#include "platform/Workers.h"

#include <tbb/blocked_range.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace pv {

struct Workers::Arena {
    explicit Arena(int threads) : arena(threads) {}
    tbb::task_arena arena;
};

// Out-of-range requests are pulled into [1, kMaxThreads]: 0 gives 1, 1000 gives 256.
Workers::Workers(int threads) : threads_(std::clamp(threads, 1, kMaxThreads))
{
    // With one thread no arena is made, and ForEach then runs every piece inline.
    if (threads_ > 1)
        arena_ = std::make_unique<Arena>(threads_);
}

Workers::~Workers() = default;

const Workers &Workers::One()
{
    static const Workers one(1);
    return one;
}

void Workers::ForEach(int64_t count, const std::function<void(int64_t)> &piece) const
{
    if (count <= 0)
        return;
    // With no arena, or a single piece, the pieces run in the caller's thread in index order, with
    // no oneTBB work.
    if (!arena_ || count == 1) {
        for (int64_t i = 0; i < count; ++i)
            piece(i);
        return;
    }
    // Running inside the arena caps parallel_for at its thread count, and grain 1 lets each index
    // be split off on its own.
    arena_->arena.execute([&] {
        tbb::parallel_for(tbb::blocked_range<int64_t>(0, count, 1), [&](const tbb::blocked_range<int64_t> &range) {
            for (int64_t i = range.begin(); i != range.end(); ++i)
                piece(i);
        });
    });
}

int ChooseThreadCount(const char *environment, int setting, int cores)
{
    if (environment && *environment) {
        errno = 0;
        char *end = nullptr;
        const long value = std::strtol(environment, &end, 10);
        // The whole text must be a number of at least 1, so "8x" or "0" fall through to the
        // setting, and errno catches overflow.
        if (errno == 0 && *end == '\0' && value >= 1)
            return int(std::min<long>(value, kMaxThreads));
    }
    if (setting >= 1)
        return std::min(setting, kMaxThreads);
    return std::clamp(cores, 1, kMaxThreads);
}

int ChooseThreadCount(int setting)
{
    return ChooseThreadCount(std::getenv("PICTAVELLA_THREADS"), setting, tbb::info::default_concurrency());
}

} // namespace pv
