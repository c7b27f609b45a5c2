// Saving and opening pictures in the native file: a 4096 x 4096 paper of 8 layers whose tiles
// are 10 % or 100 % painted (a smooth gradient with a little grain, as brushed colour has),
// the rest transparent. Ours writes and reads the .pci (thumbnail included; opening builds
// the picture); the peer writes and reads the same 8 layers as 32-bit PNGs through pixkit at
// its default level. Rates are MB/s of the layers' pixels (8 x 64 MiB); a case runs on the
// default number of threads, and as <case>-t1 on one.
#include "common/BenchRate.h"
#include "common/PixelHash.h"

#include "document/PaperHost.h"
#include "fileio/NativeFile.h"
#include "raster/DibFormat.h"
#include "raster/SLayerParam.h"

#include "pixkit.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace pv;

// All eight layers are full 4096 x 4096 images, whatever share of their tiles is painted.
constexpr int32_t kSide = 4096;
constexpr int kLayers = 8;
// 8 x 4096 x 4096 x 4 bytes / 2^20 = 512. Every rate is this fixed amount over the time, even when
// only 10 % of the tiles hold pixels.
constexpr double kMegabytes = double(kLayers) * kSide * kSide * 4 / (1 << 20);

using bench::Hash;

// Members are constructed in declaration order, so host and pen exist before CreatePaper uses them
// in the initialiser list. The thread count goes to the host.
struct Picture {
    explicit Picture(int threads) : host(StandardErrorMessages(), threads), paper(TPaper::CreatePaper(host, 0, pen)) {}
    HeadlessPaperHost host;
    TStroke pen;
    TFlowImage image;
    std::unique_ptr<TPaper> paper;
};

// Paints percent of every layer's tiles.
std::unique_ptr<Picture> Painted(int percent, int threads)
{
    auto p = std::make_unique<Picture>(threads);
    // Returns nullptr when the paper cannot be made or initialised, and callers report this as "no
    // picture".
    if (!p->paper || !p->paper->InitPaper("bench", p->image, 72, kSide, kSide, kSide, kSide))
        return nullptr;
    p->paper->Events().Reset();
    for (int layer = 0; layer < kLayers; ++layer) {
        // Each new layer must come back at the index asked for, which keeps LayerAt(layer)
        // pointing at the layer just added.
        if (layer > 0 && p->paper->AddLayer(p->image, layer, kSide, kSide, kNormalMode, 255, true, false) != layer)
            return nullptr;
        CBlockVMTC &image = *p->paper->LayerAt(layer)->Image();
        for (int32_t tile = 0; tile < image.TileCount(); ++tile) {
            // A tile is painted when Hash(tile*8+layer) % 100 is below percent. At 100, every
            // residue 0..99 qualifies, so every tile is painted. At 10, about one tile in ten is
            // painted. The hash is fixed, so each run paints the same tiles.
            if (int(Hash(uint32_t(tile * 8 + layer)) % 100) >= percent || !image.AllocTile(tile))
                continue;
            const SExtent r = image.TileRect(tile);
            for (int32_t y = r.y; y < r.y + r.height; ++y)
                for (int32_t x = r.x; x < r.x + r.width; ++x) {
                    // grain is 0..7. Red and green step once per 16 pixels and are masked to a
                    // byte, for example x = 160 with grain 3 gives red 13. Blue is layer*30, so
                    // layer 7 gives 210. Alpha is always 0xFF.
                    const uint32_t grain = Hash(uint32_t(y * kSide + x) ^ uint32_t(layer << 28)) & 7;
                    const uint32_t red = (uint32_t(x) >> 4) + grain, green = (uint32_t(y) >> 4) + grain;
                    image.PixelAddress(x, y)[0] = 0xFF000000u | (red & 0xFF) << 16 | (green & 0xFF) << 8 | uint32_t(layer * 30);
                }
        }
    }
    return p;
}

// Every run uses the same fixed name in the temporary folder, so a later run overwrites the file
// from an earlier one.
std::filesystem::path Place(const std::string &name) { return std::filesystem::temp_directory_path() / ("pv-bench-" + name); }

// The layers as 32-bit DIBs, for the peer.
std::vector<SPackedDib> Dibs(const TPaper &paper)
{
    // A single 4096 x 4096 TMTC is reused for every layer. Any failure returns an empty vector,
    // which PeerInput passes on and SavePeer treats as "no picture".
    std::vector<SPackedDib> dibs(kLayers);
    TMTC plain;
    if (!plain.Resize(kSide, kSide))
        return {};
    for (int layer = 0; layer < kLayers; ++layer) {
        paper.LayerAt(layer)->DrawInto(plain, {0, 0}, {0, 0, kSide, kSide});
        if (!PackDib32(plain, {0, 0, kSide, kSide}, 72, dibs[size_t(layer)]))
            return {};
    }
    return dibs;
}

void SaveOurs(benchmark::State &state, int percent, int threads)
{
    // The picture is painted before the loop, so only WriteNativeFile is timed, and each iteration
    // overwrites the same file.
    const std::unique_ptr<Picture> p = Painted(percent, threads);
    if (!p)
        return state.SkipWithError("no picture");
    const std::filesystem::path path = Place("save.pci");
    for (auto _ : state)
        if (!fileio::WriteNativeFile(path, *p->paper, fileio::SaveFlags(*p->paper)))
            return state.SkipWithError("save failed");
    std::filesystem::remove(path);
    bench::SetRate(state, kMegabytes, "MB/s");
}

void LoadOurs(benchmark::State &state, int percent, int threads)
{
    const std::filesystem::path path = Place("load-" + std::to_string(percent) + ".pci");
    {
        // The nested scope frees the source picture before the loads start, so only the file links
        // the two.
        const std::unique_ptr<Picture> p = Painted(percent, threads);
        if (!p || !fileio::WriteNativeFile(path, *p->paper, fileio::SaveFlags(*p->paper)))
            return state.SkipWithError("no file");
    }
    for (auto _ : state) {
        // A fresh Picture is made in each iteration, so the timed work includes building the paper
        // that ReadNativeFile fills. A nonzero return counts as failure.
        Picture opened(threads);
        if (fileio::ReadNativeFile(path, *opened.paper, opened.image, opened.pen) != 0)
            return state.SkipWithError("open failed");
    }
    std::filesystem::remove(path);
    bench::SetRate(state, kMegabytes, "MB/s");
}

// The layers of a painted picture as 32-bit DIBs with their headers, for the peer.
struct PeerLayers {
    std::vector<SPackedDib> dibs;
    std::vector<std::vector<uint8_t>> headers;
};

PeerLayers PeerInput(int percent)
{
    PeerLayers layers;
    // The peer input is always painted on one thread, because the peer's timings take no thread
    // count.
    const std::unique_ptr<Picture> p = Painted(percent, 1);
    if (p)
        layers.dibs = Dibs(*p->paper);
    for (const SPackedDib &dib : layers.dibs)
        AppendInfoHeader(dib.header, layers.headers.emplace_back());
    return layers;
}

bool WritePngs(const PeerLayers &layers)
{
    // Writes layer0.png to layer7.png, passing 0 for the last argument of pngSaveImage, as the
    // non-interlaced cases in the pixkit bench do.
    for (size_t i = 0; i < layers.dibs.size(); ++i)
        if (pngSaveImage(Place("layer" + std::to_string(i) + ".png").c_str(), layers.headers[i].data(),
                         layers.dibs[i].bits.data(), 0) != 0)
            return false;
    return true;
}

void SavePeer(benchmark::State &state, int percent)
{
    const PeerLayers layers = PeerInput(percent);
    if (layers.dibs.empty())
        return state.SkipWithError("no picture");
    for (auto _ : state)
        if (!WritePngs(layers))
            return state.SkipWithError("png save failed");
    bench::SetRate(state, kMegabytes, "MB/s");
}

void LoadPeer(benchmark::State &state, int percent)
{
    // If PeerInput holds no layers, WritePngs writes nothing and still returns true, so the
    // missing picture surfaces as "png load failed" in the loop.
    if (!WritePngs(PeerInput(percent)))
        return state.SkipWithError("no picture");
    for (auto _ : state)
        for (int i = 0; i < kLayers; ++i) {
            void *header = nullptr, *pixels = nullptr;
            if (pngGetImage(Place("layer" + std::to_string(i) + ".png").c_str(), &header, &pixels) != 0)
                return state.SkipWithError("png load failed");
            // Both blocks are freed inside the loop, so the library's allocation and release count
            // in every load.
            pixkitLocalFree(header);
            pixkitLocalFree(pixels);
        }
    for (int i = 0; i < kLayers; ++i)
        std::filesystem::remove(Place("layer" + std::to_string(i) + ".png"));
    bench::SetRate(state, kMegabytes, "MB/s");
}

void Register()
{
    // Registers 2 fill levels x 2 thread settings x 4 operations, which is 16 cases. Each runs a
    // single real-time iteration, since one pass moves 512 MiB. SavePeer and LoadPeer take no
    // thread count, so their -t1 and default cases do the same work.
    for (const int percent : {10, 100}) {
        const std::string size = "-4096x8-" + std::to_string(percent) + "pc";
        for (const bool one : {true, false}) {
            const int threads = one ? 1 : ChooseThreadCount(0);
            const std::string suffix = one ? "-t1" : "";
            benchmark::RegisterBenchmark(("pci-save" + size + suffix + "/ours").c_str(), SaveOurs, percent, threads)
                ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
            benchmark::RegisterBenchmark(("pci-save" + size + suffix + "/peer").c_str(), SavePeer, percent)
                ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
            benchmark::RegisterBenchmark(("pci-load" + size + suffix + "/ours").c_str(), LoadOurs, percent, threads)
                ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
            benchmark::RegisterBenchmark(("pci-load" + size + suffix + "/peer").c_str(), LoadPeer, percent)
                ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
        }
    }
}

// The comma expression runs Register during static initialisation, before benchmark's main lists
// the cases.
const bool registered = (Register(), true);

} // namespace
