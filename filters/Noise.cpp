// The noise filter: the random generator, seeded with 0 at every application and drawing
// d in 0..a-1, gives each pixel with some alpha in the filter's region (in order: rows top to
// bottom, each left to right) an offset d - trunc(a / 2) for red, green and blue in turn (one
// for all three when monochrome), added to the source's channels and limited to 0-255; the
// alpha is kept.
//
// The draws follow the pixels' order whatever the number of threads: a first pass counts the
// pixels that draw in every row, and each row's generator is then moved straight to the state
// it has after the rows above, without drawing their values.
#include "filters/Kernels.h"
#include "filters/PixelRuns.h"
#include "raster/PixelMath.h"
#include "raster/SRandomRecord.h"

#include <algorithm>
#include <vector>

namespace pv::filters {
namespace {

// The generator's value after n more draws. One draw is the step x -> 0x08088405 x + 1
// (mod 2^32); n steps compose to one step x -> A x + C, built from the step's squares for
// the bits of n: (a, c) twice is (a^2, (a + 1) c).
uint32_t Advance(uint32_t current, uint64_t n)
{
    uint32_t a = 1, c = 0;                   // the steps taken so far
    uint32_t stepA = 0x08088405u, stepC = 1; // the step, squared for every bit of n
    for (; n != 0; n >>= 1) {
        if (n & 1) {
            a *= stepA;
            c = c * stepA + stepC;
        }
        stepC *= stepA + 1;
        stepA *= stepA;
    }
    return a * current + c;
}

bool Draws(const PixelRun &run, int32_t i) { return run.weight[i] != 0 && AlphaOf(run.source[i]) != 0; }

uint32_t Offset(uint32_t channel, int32_t offset) { return uint32_t(std::clamp(int32_t(channel) + offset, 0, 255)); }

} // namespace

bool Noise(const FilterTarget &target, int32_t amount, bool monochrome)
{
    const std::optional<SExtent> region = FilterRegion(target);
    if (!region)
        return false;
    const std::optional<SExtent> visible = VisiblePart(target.source, *region);
    if (!visible)
        return true; // nothing but transparent pixels, which the filter leaves alone
    const SExtent rect = *visible;
    amount = std::max(amount, 0); // the generator's bounds are unsigned

    std::vector<uint64_t> pixelsInRow(size_t(rect.height), 0);
    if (!ForEachRun(target, rect, [&](const PixelRun &run) {
            for (int32_t i = 0; i < run.count; ++i)
                pixelsInRow[size_t(run.y - rect.y)] += Draws(run, i);
        }))
        return false;
    const uint64_t drawsPerPixel = monochrome ? 1 : 3;
    std::vector<SRandomRecord> rows(size_t(rect.height));
    uint64_t drawsBefore = 0;
    for (size_t row = 0; row < rows.size(); ++row) {
        rows[row] = SeededRandomRecord(0, 0, uint32_t(amount));
        rows[row].current = Advance(rows[row].current, drawsBefore);
        rows[row].count = uint32_t(drawsBefore);
        drawsBefore += pixelsInRow[row] * drawsPerPixel;
    }

    const int32_t half = amount / 2;
    return ForEachRun(target, rect, [&](const PixelRun &run) {
        SRandomRecord &random = rows[size_t(run.y - rect.y)];
        for (int32_t i = 0; i < run.count; ++i) {
            if (!Draws(run, i))
                continue;
            const uint32_t pixel = run.source[i];
            const int32_t red = int32_t(Draw(random)) - half;
            const int32_t green = monochrome ? red : int32_t(Draw(random)) - half;
            const int32_t blue = monochrome ? red : int32_t(Draw(random)) - half;
            const uint32_t noisy =
                MakeColour(Offset(RedOf(pixel), red), Offset(GreenOf(pixel), green), Offset(BlueOf(pixel), blue), 0);
            PutResult(run.layer[i], noisy, run.weight[i], true);
        }
    });
}

} // namespace pv::filters
