// CPointList: an append-only list of integer points kept in blocks of 1024 points (8 KiB
// each), so that an outline of millions of points never needs one large contiguous block.
#pragma once

#include "raster/ImageRect.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace pv {

class CPointList {
public:
    static constexpr size_t kBlockPoints = 1024;

    // maxBlocks caps the memory the list may take; a block beyond it is refused like a block
    // the system cannot give.
    explicit CPointList(size_t maxBlocks = std::numeric_limits<size_t>::max()) : maxBlocks_(maxBlocks) {}

    // False, the list unchanged, when a new block is needed and cannot be had.
    bool Add(int32_t x, int32_t y);
    void Clear();

    size_t Count() const { return blocks_.empty() ? 0 : kBlockPoints * (blocks_.size() - 1) + used_; }
    bool Empty() const { return Count() == 0; }
    size_t BlockCount() const { return blocks_.size(); }
    // The points held by block b (the last one only up to its used slots).
    std::span<const SPoint> BlockPoints(size_t b) const;
    SPoint At(size_t i) const { return blocks_[i / kBlockPoints]->points[i % kBlockPoints]; }

    template <class Visit> void ForEach(Visit &&visit) const
    {
        for (size_t b = 0; b < blocks_.size(); ++b)
            for (const SPoint &p : BlockPoints(b))
                visit(p);
    }

private:
    struct Block {
        SPoint points[kBlockPoints];
    };
    static_assert(sizeof(Block) == 8192);

    std::vector<std::unique_ptr<Block>> blocks_;
    size_t used_ = 0; // slots written in the last block
    size_t maxBlocks_;
};

} // namespace pv
