// Scratch buffers for the bands of one filter run: a band takes a free set and hands it back,
// so the later bands of a thread reuse the memory of its earlier ones instead of asking the
// system for fresh pages. Each band fills whatever it reads before reading it.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace pv::filters {

template <class Buffers> class BandScratch {
public:
    // work(buffers) with a set no other band is using.
    template <class Work> void With(Work &&work)
    {
        std::unique_ptr<Buffers> buffers;
        {
            const std::lock_guard lock(mutex_);
            if (!free_.empty()) {
                buffers = std::move(free_.back());
                free_.pop_back();
            }
        }
        if (!buffers)
            buffers = std::make_unique<Buffers>();
        work(*buffers);
        const std::lock_guard lock(mutex_);
        free_.push_back(std::move(buffers));
    }

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<Buffers>> free_;
};

} // namespace pv::filters
