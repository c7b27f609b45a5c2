// The motion blur and the zoom blur: each pixel of the region becomes the alpha-weighted
// average of samples along a line through it (reads limited to the image), written with the
// selection's weight and the layer's write mode; samples with no alpha leave it alone.
// Positions are 16.16 fixed point in 64 bits, so no layer size and no argument overflows them;
// a position samples the nearest pixel (position + 1/2, rounded down), which keeps the samples
// of a line symmetric about the pixel where a truncated step falls short of a whole pixel.
//
// Motion blur (angle, distance d): 3d + 1 samples starting at d x (cos, sin) of the angle from
// the pixel and stepping by -2/3 x (cos, sin), the start and the step each truncated to 16.16.
// The offsets are the same for every pixel, so a band sums whole shifted rows of the source.
//
// Zoom blur (centre, amount s): with h the image's half diagonal and
// v = (pixel - centre) x trunc(65536 s / 2h) (16.16), 2s + 1 samples from pixel - v by steps
// of v / s (truncated). Every pixel has its own line, read straight from the source's tiles.
#include "filters/Kernels.h"

#include "filters/BandScratch.h"
#include "filters/BlurRowKernels.h"
#include "filters/BlurRows.h"
#include "filters/PairedRows.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pv::filters {
namespace {

// Columns a band of the motion blur works on at a time: a long line's rows stay in cache.
constexpr int32_t kStrip = 128;

// The pixel nearest a 16.16 position.
int32_t Nearest(int64_t position) { return int32_t((position + 0x8000) >> 16); }

// A motion blur's offset from the pixel and how many of its samples fall there.
struct Offset {
    int32_t dx, dy, samples;
};

std::vector<Offset> MotionOffsets(float angle, int32_t distance)
{
    const double c = std::cos(double(angle)), s = std::sin(double(angle));
    const int64_t startX = int64_t(distance * c * 65536), startY = int64_t(distance * s * 65536);
    const int64_t stepX = int64_t(-2.0 / 3.0 * c * 65536), stepY = int64_t(-2.0 / 3.0 * s * 65536);
    std::vector<Offset> offsets;
    for (int64_t i = 0; i <= 3 * int64_t(distance); ++i) {
        const int32_t dx = Nearest(startX + i * stepX), dy = Nearest(startY + i * stepY);
        if (!offsets.empty() && offsets.back().dx == dx && offsets.back().dy == dy)
            ++offsets.back().samples;
        else
            offsets.push_back({dx, dy, 1});
    }
    return offsets;
}

// The source pixel nearest a 16.16 position, both coordinates limited to the image (as
// CBlockVMTC::ClampedPixel reads), straight from the tiles.
struct ClampedSource {
    const CBlockVMTC &image;
    uint32_t operator()(int64_t positionX, int64_t positionY) const
    {
        const int32_t x = std::clamp(Nearest(positionX), 0, image.Width() - 1);
        const int32_t y = std::clamp(Nearest(positionY), 0, image.Height() - 1);
        const int32_t tile = image.TileIndexAt(x, y), mask = image.TileMask();
        if (const uint8_t *memory = image.TileMemory(tile))
            return reinterpret_cast<const uint32_t *>(memory)[(y & mask) * image.TileWidth() + (x & mask)];
        return image.Uniform(tile);
    }
};

struct MotionBuffers {
    PairedRows rows;
    std::vector<int16_t> paired;
    std::vector<const int16_t *> pairs;
    std::vector<int32_t> sums;
    std::vector<uint32_t> results;
    std::vector<uint8_t> selected;
};

} // namespace

bool MotionBlur(const FilterTarget &target, float angle, int32_t distance)
{
    const std::optional<SExtent> region = FilterRegion(target);
    if (!region || region->width <= 0 || region->height <= 0 || distance < 1)
        return false;
    const SExtent rect = *region;
    const std::vector<Offset> offsets = MotionOffsets(angle, distance);
    int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const Offset &o : offsets) {
        minX = std::min(minX, o.dx), maxX = std::max(maxX, o.dx);
        minY = std::min(minY, o.dy), maxY = std::max(maxY, o.dy);
    }
    const int32_t samples = 3 * distance + 1;
    // The offsets in pairs, the last alone when their number is odd.
    std::vector<uint32_t> weights;
    for (size_t i = 0; i < offsets.size(); i += 2)
        weights.push_back(kernels::WeightPair(offsets[i].samples, i + 1 < offsets.size() ? offsets[i + 1].samples : 0));
    BandScratch<MotionBuffers> spares;
    return ForEachBand(target, rect, [&](int32_t top, int32_t bottom) {
        spares.With([&](MotionBuffers &b) {
            b.pairs.resize(weights.size());
            for (int32_t x0 = rect.x; x0 < rect.x + rect.width; x0 += kStrip) {
                const int32_t width = std::min(kStrip, rect.x + rect.width - x0), span = width + maxX - minX;
                b.rows.Load(target.source, top + minY, bottom + maxY, x0 + minX, span, false);
                b.paired.resize(weights.size() * size_t(width) * 8);
                b.sums.resize(size_t(width) * 4);
                b.results.resize(size_t(width));
                b.selected.resize(size_t(width));
                for (int32_t y = top; y < bottom; ++y) {
                    ReadWeights(target, x0, y, width, b.selected.data());
                    if (std::all_of(b.selected.begin(), b.selected.end(), [](uint8_t w) { return w == 0; }))
                        continue;
                    // Each pair of offsets' source rows, shifted by the offsets, side by side.
                    const auto at = [&](size_t i) {
                        return b.rows.Row(y + offsets[i].dy) + 4 * (offsets[i].dx - minX);
                    };
                    for (size_t p = 0; p < weights.size(); ++p) {
                        int16_t *pair = b.paired.data() + p * size_t(width) * 8;
                        kernels::PairUp(at(2 * p), at(std::min(2 * p + 1, offsets.size() - 1)), width, pair);
                        b.pairs[p] = pair;
                    }
                    kernels::PairSums(b.pairs.data(), weights.data(), int32_t(b.pairs.size()), width, 32768 * samples,
                                      false, b.sums.data());
                    kernels::Averages(
                        {b.sums.data(), nullptr, nullptr, samples, b.results.data(), b.selected.data(), width});
                    WriteRow(target, x0, y, width, b.results.data(), b.selected.data());
                }
            }
        });
    });
}

bool ZoomBlur(const FilterTarget &target, int32_t centreX, int32_t centreY, int32_t amount)
{
    const std::optional<SExtent> region = FilterRegion(target);
    if (!region || region->width <= 0 || region->height <= 0 || amount < 1)
        return false;
    const SExtent rect = *region;
    const ClampedSource source{target.source};
    const double halfDiagonal = std::hypot(double(source.image.Width()), double(source.image.Height())) / 2;
    const int64_t scale = int64_t(65536.0 * amount / (2 * halfDiagonal));
    return ForEachBand(target, rect, [&](int32_t top, int32_t bottom) {
        std::vector<uint32_t> results(size_t(rect.width));
        std::vector<uint8_t> selected(size_t(rect.width));
        for (int32_t y = top; y < bottom; ++y) {
            ReadWeights(target, rect.x, y, rect.width, selected.data());
            const int64_t vy = (int64_t(y) - centreY) * scale, stepY = vy / amount;
            for (int32_t i = 0; i < rect.width; ++i) {
                if (selected[size_t(i)] == 0)
                    continue;
                const int64_t x = rect.x + i, vx = (x - centreX) * scale, stepX = vx / amount;
                int64_t px = (x << 16) - vx, py = (int64_t(y) << 16) - vy;
                AlphaAverage average;
                for (int32_t k = 0; k <= 2 * amount; ++k, px += stepX, py += stepY)
                    average.Add(source(px, py));
                if (const std::optional<uint32_t> result = average.Result())
                    results[size_t(i)] = *result;
                else
                    selected[size_t(i)] = 0;
            }
            WriteRow(target, rect.x, y, rect.width, results.data(), selected.data());
        }
    });
}

} // namespace pv::filters
