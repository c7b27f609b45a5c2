// Fuzzes the tile run reader: the first five bytes choose a layer or a mask image and its
// size (at most 400 x 400, so each input stays quick), the rest are its runs. Any bytes give
// a result code; runs that read must write back and read again to the same tiles.
#include "fileio/TileRuns.h"
#include "raster/CBlockVCH.h"
#include "raster/CBlockVMTC.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr size_t kPrefix = 5;
constexpr int32_t kLargestSide = 400;

std::unique_ptr<pv::CBlockImage> MakeImage(bool mask, int32_t width, int32_t height)
{
    if (mask)
        return std::make_unique<pv::CBlockVCH>(width, height);
    return std::make_unique<pv::CBlockVMTC>(width, height);
}

bool SameTiles(const pv::CBlockImage &a, const pv::CBlockImage &b)
{
    for (int32_t tile = 0; tile < a.TileCount(); ++tile) {
        if (a.IsAllocated(tile) != b.IsAllocated(tile))
            return false;
        if (a.IsAllocated(tile) ? std::memcmp(a.TileMemory(tile), b.TileMemory(tile), size_t(a.TileByteSize())) != 0
                                : a.Uniform(tile) != b.Uniform(tile))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace pv::fileio;
    if (size < kPrefix)
        return 0;
    const bool mask = data[0] & 1;
    const int32_t width = 1 + (data[1] | data[2] << 8) % kLargestSide;
    const int32_t height = 1 + (data[3] | data[4] << 8) % kLargestSide;
    const RunFormat &format = mask ? kMaskRuns : kLayerRuns;
    const pv::Workers workers(2); // runs inflated on two threads, as a paper would
    const std::span<const uint8_t> file(data + kPrefix, size - kPrefix);

    const auto image = MakeImage(mask, width, height);
    uint64_t pos = 0;
    if (ReadRuns(workers, file, pos, *image, format) != 0)
        return 0;
    if (pos > file.size())
        std::abort();
    std::vector<uint8_t> again;
    if (WriteRuns(workers, *image, format, [&](std::span<const uint8_t> b) {
            again.insert(again.end(), b.begin(), b.end());
            return true;
        }) != 0)
        return 0;
    const auto reread = MakeImage(mask, width, height);
    uint64_t rereadPos = 0;
    if (ReadRuns(workers, again, rereadPos, *reread, format) != 0 || rereadPos != again.size() ||
        !SameTiles(*image, *reread))
        std::abort();
    return 0;
}
