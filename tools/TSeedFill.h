// TSeedFill: the seed fill's steps for one kind of source, distance and mask. The steps work
// on runs of up to 64 pixels: a run's coverage is measured at once and its open pixels (free,
// let through by the mask, within the tolerance) come as a bit mask, whose runs and gaps are
// found a word at a time. The coverage measured while a span is widened is what the span
// then writes. The named fills (SeedFills.h) are its instances.
#pragma once

#include "tools/SeedFillCore.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace pv {

template <class Pixels, class Metric, class Gate> class TSeedFill : public CSeedFillCore {
public:
    TSeedFill(TChannel &channel, Pixels pixels, Gate gate)
        : CSeedFillCore(channel, pixels.Width(), pixels.Height()), pixels_(pixels), gate_(gate),
          cover_(size_t(std::max(bounds_.right, 0)))
    {
    }

    bool IsFilledOrExcluded(int32_t x, int32_t y) const override
    {
        return channel_.At(x, y) != 0 || !gate_.At(y).Open(x);
    }

    void WriteSpan(int32_t x, int32_t y, int32_t length) override
    {
        if (y != measured_.y || x < measured_.left || x + length - 1 > measured_.right)
            for (int32_t from = x, end = x + length; from < end; from += kBlock)
                Measure(y, from, std::min(kBlock, end - from), cover_.data() + from);
        std::memcpy(channel_.Row(y) + x, cover_.data() + x, size_t(length));
        Written(x, x + length - 1, y);
    }

    uint32_t Distance(int32_t x, int32_t y) const override { return metric_(pixels_.Row(y)[x]); }

    void ScanNeighbourRow(int32_t y, SSpan span) override
    {
        const uint8_t *channel = channel_.Row(y);
        uint8_t *cover = cover_.data();
        bool inRun = false, whole = true;
        measured_ = {};
        for (int32_t x = span.left; x <= span.right; x += kBlock) {
            const int32_t n = std::min(kBlock, span.right + 1 - x);
            bool measured = false;
            const uint64_t open = OpenBits(channel, y, x, n, cover + x, measured);
            whole = whole && measured;
            // A run starts where an open pixel follows a closed one.
            for (uint64_t starts = open & ~((open << 1) | uint64_t(inRun)); starts; starts &= starts - 1)
                if (!PushPoint(x + std::countr_zero(starts), y))
                    return;
            inRun = (open >> (n - 1)) & 1;
        }
        if (whole)
            measured_ = {y, span.left, span.right};
    }

    // Blocks grow from 8 pixels so that a short run costs little more than its own pixels.
    void ExtendSpan(SPoint point, SSpan &span) override
    {
        const uint8_t *channel = channel_.Row(point.y);
        uint8_t *cover = cover_.data();
        cover[point.x] = coverage_.Of(Distance(point.x, point.y));
        int32_t right = point.x + 1;
        for (int32_t block = 8; right < bounds_.right; block = std::min(2 * block, kBlock)) {
            const int32_t n = std::min(block, bounds_.right - right);
            bool measured = Holds(point.y, right, n);
            const uint64_t open = OpenBits(channel, point.y, right, n, cover + right, measured);
            const int32_t run = std::countr_one(open);
            right += std::min(run, n);
            if (run < n)
                break;
        }
        int32_t left = point.x;
        for (int32_t block = 8; left > bounds_.left; block = std::min(2 * block, kBlock)) {
            const int32_t n = std::min(block, left - bounds_.left);
            bool measured = Holds(point.y, left - n, n);
            const uint64_t open = OpenBits(channel, point.y, left - n, n, cover + left - n, measured);
            const int32_t run = std::countl_one(open << (64 - n));
            left -= run;
            if (run < n)
                break;
        }
        span = {left, right - 1};
        measured_ = {point.y, left, right - 1};
    }

    void RecordSeed(SPoint point) override
    {
        metric_.Record(pixels_.Row(point.y)[point.x]);
        measured_ = {};
    }

protected:
    uint8_t EdgeCoverage(int32_t x, int32_t y) const override { return Pixels::EdgeGrey(pixels_.Row(y)[x]); }

private:
    static constexpr int32_t kBlock = 64;

    // The coverage of pixels x .. x + n - 1 of row y (0 beyond the tolerance).
    void Measure(int32_t y, int32_t x, int32_t n, uint8_t *cover)
    {
        metric_.Covers(pixels_.Run(y, x, n, scratch_), n, coverage_, cover);
    }

    // Whether cover_ holds the coverage of pixels x .. x + n - 1 of row y.
    bool Holds(int32_t y, int32_t x, int32_t n) const
    {
        return y == measured_.y && x >= measured_.left && x + n - 1 <= measured_.right;
    }

    // Bit i: whether pixel x + i of row y is open, i < n ≤ 64. Unless `measured` says cover
    // holds it already, the coverage of pixels x .. x + n - 1 is put into cover[0..n), and
    // `measured` set, when any of them is free.
    uint64_t OpenBits(const uint8_t *channel, int32_t y, int32_t x, int32_t n, uint8_t *cover, bool &measured)
    {
        uint64_t open = ZeroBytes(channel + x, n);
        if (open == 0)
            return 0;
        if (!measured)
            Measure(y, x, n, cover);
        measured = true;
        open &= NonZeroBytes(cover, n);
        return open ? open & gate_.Bits(y, x, n) : 0;
    }

    // The run of a row whose coverage cover_ holds.
    struct Measured {
        int32_t y = -1, left = 0, right = -1;
    };

    Pixels pixels_;
    Gate gate_;
    Metric metric_;
    std::vector<uint8_t> cover_; // a row's coverage, by x
    Measured measured_;
    uint32_t scratch_[kBlock];
};

} // namespace pv
