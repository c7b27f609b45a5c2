// Point blocks: allocation (zero-filled, failure reported) and reading.
#include "selection/CPointList.h"

#include <new>

namespace pv {

// A block is added before the first point and when the last one is full; each refusal returns
// before blocks_ or used_ change.
bool CPointList::Add(int32_t x, int32_t y)
{
    if (blocks_.empty() || used_ == kBlockPoints) {
        if (blocks_.size() >= maxBlocks_)
            return false;
        try {
            // Growing the vector before the block is made is what lets push_back below go without
            // a throw.
            if (blocks_.size() == blocks_.capacity())
                blocks_.reserve(blocks_.empty() ? 16 : 2 * blocks_.size());
        } catch (const std::bad_alloc &) {
            return false;
        }
        auto block = std::unique_ptr<Block>(new (std::nothrow) Block());
        if (!block)
            return false;
        blocks_.push_back(std::move(block)); // cannot throw: the room was reserved
        used_ = 0;
    }
    blocks_.back()->points[used_++] = {x, y};
    return true;
}

void CPointList::Clear()
{
    blocks_.clear();
    used_ = 0;
}

std::span<const SPoint> CPointList::BlockPoints(size_t b) const
{
    // Only the last block is partly filled: three blocks with used_ 5 give 1024, 1024 and 5
    // points.
    const size_t n = b + 1 == blocks_.size() ? used_ : kBlockPoints;
    return {blocks_[b]->points, n};
}

} // namespace pv
