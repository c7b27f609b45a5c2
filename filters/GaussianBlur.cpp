// The Gaussian blur of strength x: a vertical pass over the region into a scratch image, then
// a horizontal pass over the scratch into the layer. A strength of 0 or less copies the
// source back.
//
// The weights (GaussianTaps.h) run across the layer image's width for the horizontal pass and
// down its height for the vertical one. They are integers, so the sums below are exact: a
// region of one colour keeps exactly that colour, and the bytes never depend on the order of
// the sums.
//
// Each pass takes, over the samples inside its image: T = the sum of weight x alpha, each
// colour's sum of weight x alpha x colour, A = the sum of the alphas and n = the number of
// samples (the alpha is an average, not a weighted one). A pixel becomes (colour sum / T,
// A / n); where T is 0 (no weighted alpha) it is left out, so no sum is ever divided by 0.
// The vertical pass reads the source and writes every pixel of the region into the scratch,
// which reaches from column 0 to the region's right: its pixels left of the region are
// transparent samples of the horizontal pass, columns past its right are no samples at all.
// The horizontal pass writes the pixels of weight above 0 with the layer's write mode.
//
// A band of tile rows needs only its own scratch rows, so the scratch lives per band.
#include "filters/Kernels.h"

#include "filters/BandScratch.h"
#include "filters/BlurRowKernels.h"
#include "filters/BlurRows.h"
#include "filters/GaussianTaps.h"
#include "filters/PairedRows.h"

#include <algorithm>
#include <vector>

namespace pv::filters {
namespace {

// Columns the vertical pass works on at a time: the band's pair rows then stay in the first
// caches.
constexpr int32_t kStrip = 64;

// The pairs of samples first..last (sample k lying at pairAt(k)): the weights of each pair
// (the last one's second 0 when the count is odd) and their sum.
template <class PairAt>
int32_t PairsOf(const GaussianTaps &taps, int32_t first, int32_t last, PairAt &&pairAt,
                std::vector<const int16_t *> &pairs, std::vector<uint32_t> &weights)
{
    pairs.clear();
    weights.clear();
    int32_t total = 0;
    for (int32_t k = first; k <= last; k += 2) {
        const int32_t w0 = taps.At(k), w1 = k < last ? taps.At(k + 1) : 0;
        pairs.push_back(pairAt(k));
        weights.push_back(kernels::WeightPair(w0, w1));
        total += w0 + w1;
    }
    return total;
}

// What a band works with, kept from row to row.
struct BandBuffers {
    PairedRows rows;
    std::vector<const int16_t *> pairs;
    std::vector<uint32_t> weights, scratch, results;
    std::vector<int32_t> sums, alphas;
    std::vector<int16_t> row, paired;
    std::vector<uint8_t> selected;
};

struct GaussianPass {
    GaussianPass(const FilterTarget &target, SExtent rect, float strength)
        : target(target), rect(rect), down(target.layer.Height(), strength), across(target.layer.Width(), strength),
          counts(size_t(rect.width), 2 * across.reach + 1)
    {
        // n of the horizontal pass: the samples from column 0 to the region's right.
        const int32_t reach = across.reach, right = rect.x + rect.width;
        for (int32_t i = 0; i < rect.width; ++i)
            counts[size_t(i)] -= std::max(0, reach - (rect.x + i)) + std::max(0, rect.x + i + reach - (right - 1));
    }

    const FilterTarget &target;
    SExtent rect;
    GaussianTaps down, across;
    std::vector<int32_t> counts;

    // The scratch rows top..bottom - 1 over the region's columns (0 where a pixel is left out:
    // a transparent sample either way).
    void Vertical(BandBuffers &b, int32_t top, int32_t bottom) const
    {
        const int32_t height = target.source.Height(), reach = down.reach;
        const int32_t first = std::max(0, top - reach), last = std::min(height, bottom + reach);
        b.scratch.resize(size_t(bottom - top) * size_t(rect.width));
        for (int32_t x0 = rect.x; x0 < rect.x + rect.width; x0 += kStrip) {
            const int32_t width = std::min(kStrip, rect.x + rect.width - x0);
            b.rows.Load(target.source, first, last, x0, width);
            b.sums.resize(size_t(width) * 4);
            b.selected.resize(size_t(width));
            // The alphas of the rows around the top row, then slid down a row at a time.
            b.alphas.assign(size_t(width), 0);
            for (int32_t y = first; y <= std::min(height - 1, top + reach); ++y)
                AddAlphas(b.rows.Pixels(y), width, b.alphas.data());
            for (int32_t y = top; y < bottom; ++y) {
                const int32_t low = std::max(-reach, -y), high = std::min(reach, height - 1 - y);
                const int32_t total = PairsOf(
                    down, low, high, [&](int32_t k) { return b.rows.Pair(y + k); }, b.pairs, b.weights);
                kernels::PairSums(b.pairs.data(), b.weights.data(), int32_t(b.pairs.size()), width, 32768 * total,
                                  false, b.sums.data());
                kernels::Averages({b.sums.data(), b.alphas.data(), nullptr, high - low + 1,
                                   b.scratch.data() + size_t(y - top) * size_t(rect.width) + size_t(x0 - rect.x),
                                   b.selected.data(), width});
                if (y + 1 < bottom) {
                    if (y - reach >= 0)
                        SubtractAlphas(b.rows.Pixels(y - reach), width, b.alphas.data());
                    if (y + 1 + reach < height)
                        AddAlphas(b.rows.Pixels(y + 1 + reach), width, b.alphas.data());
                }
            }
        }
    }

    // Row y of the layer from its scratch row.
    void Horizontal(BandBuffers &b, int32_t y, const uint32_t *scratch) const
    {
        const int32_t reach = across.reach, width = rect.width;
        b.selected.resize(size_t(width));
        ReadWeights(target, rect.x, y, width, b.selected.data());
        if (std::all_of(b.selected.begin(), b.selected.end(), [](uint8_t w) { return w == 0; }))
            return;
        // The scratch premultiplied from column rect.x - reach on, transparent beyond the region;
        // sample k of pixel rect.x + i lies at index i + reach + k.
        const int32_t span = width + 2 * reach + 1;
        b.row.resize(size_t(span) * 4);
        b.paired.resize(size_t(span) * 8);
        std::fill_n(b.row.begin(), 4 * reach, int16_t(-32768));
        std::fill(b.row.begin() + 4 * (reach + width), b.row.end(), int16_t(-32768));
        kernels::Premultiply(scratch, width, b.row.data() + 4 * reach);
        kernels::PairUp(b.row.data(), b.row.data() + 4, span - 1, b.paired.data());
        const int32_t total = PairsOf(
            across, -reach, reach, [&](int32_t k) { return b.paired.data() + 8 * (reach + k); }, b.pairs, b.weights);
        b.sums.resize(size_t(width) * 4);
        kernels::PairSums(b.pairs.data(), b.weights.data(), int32_t(b.pairs.size()), width, 32768 * total, false,
                          b.sums.data());
        // A: the scratch alphas within reach, a window slid along the row.
        b.alphas.resize(size_t(width));
        int32_t window = 0;
        for (int32_t i = 0; i < std::min(width, reach + 1); ++i)
            window += int32_t(scratch[i] >> 24);
        for (int32_t i = 0; i < width; ++i) {
            b.alphas[size_t(i)] = window;
            if (i + reach + 1 < width)
                window += int32_t(scratch[i + reach + 1] >> 24);
            if (i - reach >= 0)
                window -= int32_t(scratch[i - reach] >> 24);
        }
        b.results.resize(size_t(width));
        kernels::Averages(
            {b.sums.data(), b.alphas.data(), counts.data(), 0, b.results.data(), b.selected.data(), width});
        WriteRow(target, rect.x, y, width, b.results.data(), b.selected.data());
    }

    static void AddAlphas(const uint32_t *pixels, int32_t count, int32_t *alphas)
    {
        for (int32_t i = 0; i < count; ++i)
            alphas[i] += int32_t(pixels[i] >> 24);
    }
    static void SubtractAlphas(const uint32_t *pixels, int32_t count, int32_t *alphas)
    {
        for (int32_t i = 0; i < count; ++i)
            alphas[i] -= int32_t(pixels[i] >> 24);
    }
};

} // namespace

bool GaussianBlur(const FilterTarget &target, float strength)
{
    const std::optional<SExtent> region = FilterRegion(target);
    if (!region || region->width <= 0 || region->height <= 0)
        return false;
    CBlockVMTC &layer = target.layer;
    if (!(strength > 0))
        return layer.CopyFrom(target.source, {0, 0}, {0, 0, layer.Width(), layer.Height()});
    const GaussianPass pass(target, *region, strength);
    BandScratch<BandBuffers> spares;
    return ForEachBand(target, *region, [&](int32_t top, int32_t bottom) {
        spares.With([&](BandBuffers &buffers) {
            pass.Vertical(buffers, top, bottom);
            for (int32_t y = top; y < bottom; ++y)
                pass.Horizontal(buffers, y, buffers.scratch.data() + size_t(y - top) * size_t(region->width));
        });
    });
}

} // namespace pv::filters
