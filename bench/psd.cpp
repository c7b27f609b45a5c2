// Writing a PSD: a 2048 x 2048 picture of ten layers (gradients, flat areas and noise, so the
// run-length coder meets every kind of row) exported as the program exports it, with its
// composite, thumbnail and run-length channels. The rate is the written file's megabytes per
// second; there is no peer in this program (bench/psd.sh compares the reading with peers).
#include "common/BenchRate.h"

#include "document/PaperHost.h"
#include "fileio/PsdLayers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int32_t kSide = 2048, kLayers = 10;

struct Fixture {
    Fixture() : host(pv::StandardErrorMessages(), 1), paper(pv::TPaper::CreatePaper(host, 0, pen))
    {
        if (!paper || !paper->InitPaper("bench", image, 72, kSide, kSide, kSide, kSide))
            return;
        uint32_t noise = 12345;
        for (int32_t i = 0; i < kLayers; ++i) {
            if (i > 0 && paper->Layers().AddLayer(i, kSide, kSide, 3, false, 255, true) != i)
                return;
            pv::CBlockVMTC &layer = *paper->LayerAt(i)->Image();
            // A band per layer: a gradient, then a flat colour, then noise; the rest is empty.
            const int32_t top = i * kSide / kLayers, bottom = (i + 3) * kSide / kLayers;
            for (int32_t y = top; y < std::min(bottom, kSide); ++y)
                for (int32_t x = 0; x < kSide; ++x) {
                    uint32_t pixel;
                    if (x < kSide / 3) {
                        pixel = 0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | uint32_t(i * 20);
                    } else if (x < 2 * kSide / 3) {
                        pixel = 0xC0336699u;
                    } else {
                        noise = noise * 1103515245u + 12345u;
                        pixel = 0xFF000000u | (noise >> 8 & 0xFFFFFF);
                    }
                    layer.WritePixel(x, y, pixel);
                }
            layer.Compact();
        }
        paper->RecomposeAll(false);
        path = std::filesystem::temp_directory_path() / ("pv-bench-psd-" + std::to_string(::getpid()) + ".psd");
        ready = true;
    }
    ~Fixture()
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }

    pv::HeadlessPaperHost host;
    pv::TStroke pen;
    pv::TFlowImage image;
    std::unique_ptr<pv::TPaper> paper;
    std::filesystem::path path;
    bool ready = false;
};

Fixture &Shared()
{
    static Fixture fixture;
    return fixture;
}

void WriteTenLayers(benchmark::State &state)
{
    Fixture &f = Shared();
    if (!f.ready) {
        state.SkipWithError("no picture to write");
        return;
    }
    for (auto _ : state) {
        if (pv::fileio::ExportPsd(f.path, *f.paper, 6, true) != pv::fileio::psd::kOk) {
            state.SkipWithError("the export failed");
            return;
        }
    }
    pv::bench::SetRate(state, double(std::filesystem::file_size(f.path)) / 1e6, "MB/s");
}

} // namespace

BENCHMARK(WriteTenLayers)->Name("psd-write-2048-10layers-rle/ours")->Unit(benchmark::kMillisecond)->MinTime(2.0);
