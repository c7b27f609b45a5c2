// The filters against OpenCV on opaque random 1920 x 1080 and 4096 x 4096 layers (every tile
// allocated), Mpix/s of layer pixels. Each case runs on one thread (<case>-t1, against the
// peer on one thread: read the ratio there) and on the default number of threads (<case>:
// read the time there).
//
// The peers do the plain form of each operation on the same bytes: cv::GaussianBlur of sigma
// x for our strength x (OpenCV sizes its kernel from sigma itself), cv::blur 3 x 3 and 5 x 5,
// cv::filter2D with the weights our sharpen evaluates (-1, 9, -1) / 7 down a column, cv::LUT
// for the tone tables (levels, gamma, contrast, posterise: one table lookup a channel), and for
// the mosaic an INTER_AREA reduction by the cell size enlarged again with INTER_NEAREST. Their
// input is the layer's own opaque pixels, on which straight and premultiplied colours are the
// same bytes; they average the channels plainly, where our blurs weight each colour by its
// alpha and average the alpha apart, and they neither read a selection nor mix their results
// into a layer.
#include "common/BenchRate.h"
#include "filters/Kernels.h"
#include "platform/Workers.h"

#include <functional>
#include <memory>
#include <random>
#include <string>

#ifdef PV_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using namespace pv;
using namespace pv::filters;

// A layer and its source copy, both random and opaque.
struct Layer {
    explicit Layer(int32_t width, int32_t height) : source(width, height), layer(width, height)
    {
        std::mt19937 random(9);
        for (int32_t tile = 0; tile < source.TileCount(); ++tile) {
            source.AllocTile(tile);
            uint32_t *pixels = reinterpret_cast<uint32_t *>(source.TileMemory(tile));
            for (int i = 0; i < 32 * 32; ++i)
                pixels[i] = random() | 0xFF000000u;
        }
        layer.CreateAsCopy(source);
    }
    CBlockVMTC source, layer;
};

Layer &LayerOf(int32_t width)
{
    static std::unique_ptr<Layer> small, big;
    std::unique_ptr<Layer> &layer = width == 1920 ? small : big;
    if (!layer)
        layer = width == 1920 ? std::make_unique<Layer>(1920, 1080) : std::make_unique<Layer>(4096, 4096);
    return *layer;
}

using Kernel = std::function<bool(const FilterTarget &)>;

void Ours(benchmark::State &state, int32_t width, Kernel kernel, bool oneThread)
{
    Layer &l = LayerOf(width);
    const Workers workers(oneThread ? 1 : ChooseThreadCount(0));
    const FilterTarget target{l.source, l.layer, nullptr, 0, 0, false, workers};
    for (auto _ : state)
        if (!kernel(target))
            state.SkipWithError("the filter did nothing");
    pv::bench::SetRate(state, double(l.source.Width()) * l.source.Height() / 1e6, "Mpix/s");
}

constexpr LevelSettings kLevels{20, 110, 230, 10, 250};

// What the peer does for a case, and its size (sigma, box side, cell size).
enum class PeerKind { Gaussian, Box, Sharpen, Lookup, Mosaic };

struct Case {
    std::string name;
    Kernel ours;
    PeerKind peer;
    int size;
};

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const int sigma : {2, 10, 30})
        cases.push_back({"gaussian_" + std::to_string(sigma),
                         [sigma](const FilterTarget &t) { return GaussianBlur(t, float(sigma)); }, PeerKind::Gaussian,
                         sigma});
    cases.push_back({"blur_3x3", Blur, PeerKind::Box, 3});
    cases.push_back({"blur_5x5", StrongBlur, PeerKind::Box, 5});
    cases.push_back({"sharpen", [](const FilterTarget &t) { return Sharpen(t, false); }, PeerKind::Sharpen, 0});
    cases.push_back({"levels", [](const FilterTarget &t) { return Levels(t, kLevels); }, PeerKind::Lookup, 0});
    cases.push_back({"gamma", [](const FilterTarget &t) { return Gamma(t, 1.4f, 1.4f, 1.4f); }, PeerKind::Lookup, 0});
    cases.push_back(
        {"contrast", [](const FilterTarget &t) { return BrightnessContrast(t, 15, 40); }, PeerKind::Lookup, 0});
    cases.push_back({"posterise", [](const FilterTarget &t) { return Posterize(t, 5); }, PeerKind::Lookup, 0});
    for (const int cell : {4, 16})
        cases.push_back({"mosaic_" + std::to_string(cell), [cell](const FilterTarget &t) { return Mosaic(t, cell); },
                         PeerKind::Mosaic, cell});
    return cases;
}

#ifdef PV_BENCH_OPENCV
void RunPeer(PeerKind kind, int size, const cv::Mat &in, cv::Mat &out, const cv::Mat &table)
{
    switch (kind) {
    case PeerKind::Gaussian:
        cv::GaussianBlur(in, out, cv::Size(), size);
        break;
    case PeerKind::Box:
        cv::blur(in, out, cv::Size(size, size));
        break;
    case PeerKind::Sharpen: {
        static const cv::Mat weights = (cv::Mat_<float>(3, 1) << -1.0f / 7, 9.0f / 7, -1.0f / 7);
        cv::filter2D(in, out, -1, weights);
        break;
    }
    case PeerKind::Lookup:
        cv::LUT(in, table, out);
        break;
    case PeerKind::Mosaic: {
        cv::Mat cells;
        cv::resize(in, cells, cv::Size((in.cols + size - 1) / size, (in.rows + size - 1) / size), 0, 0, cv::INTER_AREA);
        cv::resize(cells, out, in.size(), 0, 0, cv::INTER_NEAREST);
        break;
    }
    }
}

void Peer(benchmark::State &state, int32_t width, PeerKind kind, int size)
{
    cv::setNumThreads(1);
    const CBlockVMTC &source = LayerOf(width).source;
    cv::Mat in(source.Height(), source.Width(), CV_8UC4), out;
    for (int32_t y = 0; y < source.Height(); ++y)
        for (int32_t x = 0; x < source.Width(); ++x)
            in.at<uint32_t>(y, x) = source.Pixel(x, y);
    // A table for every channel, the alpha's left as it is (its contents do not change its speed).
    cv::Mat table(1, 256, CV_8UC4);
    for (int v = 0; v < 256; ++v)
        table.at<cv::Vec4b>(0, v) = cv::Vec4b(uint8_t(255 - v), uint8_t(v / 2), uint8_t(v * v / 255), uint8_t(v));
    RunPeer(kind, size, in, out, table);
    for (auto _ : state)
        RunPeer(kind, size, in, out, table);
    pv::bench::SetRate(state, double(in.cols) * in.rows / 1e6, "Mpix/s");
}
#endif

const bool kRegistered = [] {
    for (const int32_t width : {1920, 4096})
        for (const Case &c : Cases()) {
            const std::string name = c.name + (width == 1920 ? "_1080p" : "_4096");
            benchmark::RegisterBenchmark((name + "-t1/ours").c_str(), Ours, width, c.ours, true)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
#ifdef PV_BENCH_OPENCV
            benchmark::RegisterBenchmark((name + "-t1/peer").c_str(), Peer, width, c.peer, c.size)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
#endif
            benchmark::RegisterBenchmark((name + "/ours").c_str(), Ours, width, c.ours, false)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    return true;
}();

} // namespace
