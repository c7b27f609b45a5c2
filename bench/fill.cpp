// Flood fill and shape fill on 4096 x 4096 images, one thread. The seed fill on a plain
// colour image (range 10: tolerance 200) against cv::floodFill, 4-connected, fixed range 10,
// writing only its mask: a uniform image, noise within the range (every pixel filled, with
// graded coverage) and a comb whose spines every eight rows leave more pending runs than
// the stack holds. On the comb we stop there with a few thousand pixels while OpenCV, whose
// stack grows, fills the whole comb; so that neither side is timed on work it did not do,
// each iteration clears only the rectangle its fill wrote (for the other pictures that is the
// whole image), and the rates count the pixels each side filled. The even-odd polygon fill of
// a 64-point star into a channel against cv::fillPoly with LINE_AA; each call clears its
// channel first. Rates in pixels filled (Mpx/s) or calls/s.
#include "common/BenchRate.h"
#include "raster/CBlockVMTC.h"
#include "raster/PixelMath.h"
#include "raster/TChannel.h"
#include "raster/TMTC.h"
#include "tools/CPolygonFiller.h"
#include "tools/SeedFills.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#ifdef PV_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using namespace pv;

constexpr int32_t kSide = 4096;
constexpr uint32_t kRange = 10;
constexpr SPoint kSeed{kSide / 2, kSide / 2};
constexpr uint32_t kBase = 0xFF6080A0, kFar = 0xFF202020;

enum class Picture { Uniform, Noise, Comb };

const TMTC &ImageOf(Picture which)
{
    static std::unique_ptr<TMTC> images[3];
    std::unique_ptr<TMTC> &image = images[int(which)];
    if (image)
        return *image;
    image = std::make_unique<TMTC>(kSide, kSide);
    std::mt19937 random{11};
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
            uint32_t c = kBase;
            if (which == Picture::Noise)
                c = kBase + (random() % 6) * 0x010000u + (random() % 6) * 0x0100u + random() % 6;
            else if (which == Picture::Comb)
                c = y % 8 == 0 || x % 2 == 0 ? kBase : kFar;
            image->At(x, y) = c;
        }
    image->At(kSeed.x, kSeed.y) = kBase;
    return *image;
}

int64_t Written(const TChannel &channel)
{
    int64_t n = 0;
    for (int32_t y = 0; y < channel.Height(); ++y)
        for (int32_t x = 0; x < channel.Width(); ++x)
            n += channel.At(x, y) != 0;
    return n;
}

void MeasureFill(benchmark::State &state, CSeedFillCore &fill, TChannel &channel)
{
    channel.Fill(0);
    for (auto _ : state) {
        fill.Fill(kSeed, 2 * kRange * kRange);
        SEdgeRect box;
        if (fill.FilledBox(box))
            for (int32_t y = box.top; y < box.bottom; ++y)
                std::memset(channel.Row(y) + box.left, 0, size_t(box.right - box.left));
    }
    fill.Fill(kSeed, 2 * kRange * kRange);
    pv::bench::SetRate(state, double(Written(channel)) / 1e6, "Mpx/s");
}

void SeedFillOurs(benchmark::State &state, Picture which)
{
    TChannel channel(kSide, kSide);
    CSeedFillTC fill(ImageOf(which), channel);
    MeasureFill(state, fill, channel);
}

// The same on a layer's tiled image (every tile allocated), alpha-aware as the bucket tool
// fills the active layer.
void SeedFillLayer(benchmark::State &state)
{
    const TMTC &image = ImageOf(Picture::Uniform);
    CBlockVMTC layer(kSide, kSide);
    layer.WriteFrom(image, {0, 0}, 255, {0, 0, kSide, kSide});
    TChannel channel(kSide, kSide);
    CSeedFillWithAlpha fill(layer, channel);
    MeasureFill(state, fill, channel);
}

std::vector<SFillPoint> Star()
{
    std::vector<SFillPoint> points;
    for (int i = 0; i < 64; ++i) {
        const double a = 2 * std::numbers::pi * i / 64, r = i % 2 ? 900.0 : 2000.0;
        points.push_back({float(kSide / 2 + r * std::cos(a)) + 0.3f, float(kSide / 2 + r * std::sin(a)) + 0.6f});
    }
    return points;
}

void PolygonOurs(benchmark::State &state)
{
    TChannel channel(kSide, kSide);
    CPolygonFiller filler;
    filler.SetPolygon(Star());
    for (auto _ : state) {
        channel.Fill(0);
        filler.FillChannel(channel, 255);
    }
    pv::bench::SetRate(state, 1, "calls/s");
}

#ifdef PV_BENCH_OPENCV
void SeedFillPeer(benchmark::State &state, Picture which)
{
    cv::setNumThreads(1);
    const TMTC &image = ImageOf(which);
    const cv::Mat bgra(kSide, kSide, CV_8UC4, image.Pixels(), size_t(kSide) * 4);
    cv::Mat bgr;
    cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
    cv::Mat mask(kSide + 2, kSide + 2, CV_8UC1);
    const cv::Scalar range(kRange, kRange, kRange);
    const int flags = 4 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (255 << 8);
    int filled = 0;
    mask.setTo(0);
    for (auto _ : state) {
        cv::Rect box;
        filled = cv::floodFill(bgr, mask, cv::Point(kSeed.x, kSeed.y), cv::Scalar(), &box, range, range, flags);
        mask(cv::Rect(box.x + 1, box.y + 1, box.width, box.height)).setTo(0); // the mask has a 1-pixel border
    }
    pv::bench::SetRate(state, double(filled) / 1e6, "Mpx/s");
}

void PolygonPeer(benchmark::State &state)
{
    cv::setNumThreads(1);
    cv::Mat channel(kSide, kSide, CV_8UC1);
    constexpr int kShift = 8; // fractional bits of the points
    std::vector<cv::Point> points;
    for (const SFillPoint &p : Star())
        points.emplace_back(int(std::lround(p.x * (1 << kShift))), int(std::lround(p.y * (1 << kShift))));
    const std::vector<std::vector<cv::Point>> polygons{points};
    for (auto _ : state) {
        channel.setTo(0);
        cv::fillPoly(channel, polygons, cv::Scalar(255), cv::LINE_AA, kShift);
    }
    pv::bench::SetRate(state, 1, "calls/s");
}
#endif

const bool kRegistered = [] {
    const struct {
        const char *name;
        Picture picture;
    } fills[] = {{"floodfill_uniform4096", Picture::Uniform}, {"floodfill_noise4096", Picture::Noise},
                 {"floodfill_comb4096", Picture::Comb}};
    for (const auto &f : fills) {
        const std::string name = f.name;
        benchmark::RegisterBenchmark((name + "/ours").c_str(), SeedFillOurs, f.picture)->Unit(benchmark::kMillisecond);
#ifdef PV_BENCH_OPENCV
        benchmark::RegisterBenchmark((name + "/peer").c_str(), SeedFillPeer, f.picture)->Unit(benchmark::kMillisecond);
#endif
    }
    benchmark::RegisterBenchmark("floodfill_layer_uniform4096/ours", SeedFillLayer)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("polygon_star4096/ours", PolygonOurs)->Unit(benchmark::kMillisecond);
#ifdef PV_BENCH_OPENCV
    benchmark::RegisterBenchmark("polygon_star4096/peer", PolygonPeer)->Unit(benchmark::kMillisecond);
#endif
    return true;
}();

} // namespace
