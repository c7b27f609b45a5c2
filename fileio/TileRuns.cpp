// The tile runs of a block image: cutting them, writing them as chunks, and reading them back.
//
// A run chunk is a 40-byte header (magic, size of what follows the first 8 bytes, tile width
// and height, kind, tile count, compressed size, uncompressed size, 8 zero bytes) and its data
// padded with zeros to a multiple of 4. A pixel run holds the tiles' whole memory — edge tiles
// included, tileSize rows of tileSize pixels, top row first — compressed together; a uniform
// run one 32-bit value per tile.
//
// Both directions work a batch of runs at a time: the batch's pixel runs are compressed or
// inflated on the workers, each run whole by one thread, and the results are written or laid
// into the image in file order. So the bytes and the result never depend on the number of
// threads, and memory holds one batch, not the image twice.
#include "fileio/TileRuns.h"

#include "events/BlockCompress.h"
#include "pixkit.h"
#include "pixkit/common/little_endian.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

namespace pv::fileio {

const RunFormat kLayerRuns{"PBIM", 32, 22, 23, 24, 25, 26};
const RunFormat kMaskRuns{"PBMK", 64, 30, 31, 32, 33, 34};

namespace {

using pixkit::LoadLE32;
using pixkit::StoreLE32;

constexpr int kOk = 0, kNoMemory = 1, kWriteFailed = 8, kFileEnds = 9, kBadMagic = 16;
constexpr uint32_t kPixelKind = 1, kUniformKind = 2;
constexpr size_t kHeaderBytes = 40;
constexpr uint32_t kCountedHeader = 32; // the header bytes the size field counts
// A batch is this many runs for every thread, and the reader stops adding runs once the
// batch inflates to this many bytes.
constexpr size_t kRunsPerThread = 4;
constexpr uint64_t kBatchInflated = uint64_t(16) << 20;

size_t Padded(size_t n) { return (n + 3) & ~size_t(3); }

size_t BatchRuns(const Workers &workers) { return size_t(workers.Threads()) * kRunsPerThread; }

// ---- writing

// The whole chunk of one run: header, data, padding.
std::vector<uint8_t> RunChunk(const RunFormat &format, const TileRun &run, std::span<const uint8_t> data,
                              uint32_t compressed, uint32_t uncompressed)
{
    std::vector<uint8_t> chunk(kHeaderBytes + Padded(data.size()), 0);
    uint8_t *h = chunk.data();
    std::memcpy(h, format.magic, 4);
    StoreLE32(h + 4, uint32_t(chunk.size() - 8));
    StoreLE32(h + 8, uint32_t(format.tileSize));
    StoreLE32(h + 12, uint32_t(format.tileSize));
    StoreLE32(h + 16, run.pixels ? kPixelKind : kUniformKind);
    StoreLE32(h + 20, uint32_t(run.count));
    StoreLE32(h + 24, compressed);
    StoreLE32(h + 28, uncompressed);
    std::copy(data.begin(), data.end(), chunk.begin() + kHeaderBytes);
    return chunk;
}

// A pixel run's chunk, or nothing when memory runs out or the compressor fails. Runs on a
// worker: it only reads the image.
std::optional<std::vector<uint8_t>> PixelChunk(const CBlockImage &image, const RunFormat &format, const TileRun &run)
{
    try {
        const size_t tileBytes = size_t(image.TileByteSize());
        std::vector<uint8_t> raw(tileBytes * size_t(run.count));
        for (int32_t i = 0; i < run.count; ++i)
            std::memcpy(raw.data() + size_t(i) * tileBytes, image.TileMemory(run.first + i), tileBytes);
        const std::optional<std::vector<uint8_t>> packed = events::CompressBlock(raw);
        if (!packed)
            return std::nullopt;
        return RunChunk(format, run, *packed, uint32_t(packed->size()), uint32_t(raw.size()));
    } catch (const std::bad_alloc &) {
        return std::nullopt;
    }
}

std::vector<uint8_t> UniformChunk(const CBlockImage &image, const RunFormat &format, const TileRun &run)
{
    std::vector<uint8_t> values(size_t(run.count) * 4);
    for (int32_t i = 0; i < run.count; ++i)
        StoreLE32(values.data() + size_t(i) * 4, image.Uniform(run.first + i));
    return RunChunk(format, run, values, 0, uint32_t(values.size()));
}

// ---- reading

// A run whose header passed every check: the tiles it fills and where its bytes lie.
struct CheckedRun {
    TileRun tiles;
    uint64_t data = 0;   // its data in the file
    uint32_t packed = 0; // a pixel run's compressed bytes
    uint64_t next = 0;   // where the following run starts
};

// Checks the run at pos, which is to fill the tiles from first on; kOk with run filled in, or
// the code of its first fault. Nothing is allocated or inflated yet.
int CheckRun(std::span<const uint8_t> file, uint64_t pos, const CBlockImage &image, const RunFormat &format,
             int32_t first, CheckedRun &run)
{
    if (pos > file.size() || file.size() - pos < kHeaderBytes)
        return kFileEnds;
    const uint8_t *h = file.data() + pos;
    if (std::memcmp(h, format.magic, 4) != 0)
        return kBadMagic;
    if (int32_t(LoadLE32(h + 8)) != format.tileSize || int32_t(LoadLE32(h + 12)) != format.tileSize ||
        image.TileWidth() != format.tileSize)
        return format.notSupported;
    const uint32_t kind = LoadLE32(h + 16) & 0xFF;
    if (kind != kPixelKind && kind != kUniformKind)
        return format.unknownKind;
    const int32_t count = int32_t(LoadLE32(h + 20));
    if (count <= 0)
        return format.noTiles;
    if (count > image.TileCount() - first)
        return format.sizesInconsistent;
    const uint32_t size = LoadLE32(h + 4);
    const int64_t room = int64_t(size) - kCountedHeader; // the data the chunk's size leaves room for
    uint64_t dataBytes = 0;
    if (kind == kPixelKind) {
        dataBytes = LoadLE32(h + 24);
        if (LoadLE32(h + 28) != uint64_t(count) * uint64_t(image.TileByteSize()) || dataBytes < 1 ||
            int64_t(dataBytes) > room)
            return format.sizesInconsistent;
    } else {
        dataBytes = uint64_t(count) * 4;
        if (int64_t(dataBytes) > room)
            return format.sizesInconsistent;
    }
    const uint64_t data = pos + kHeaderBytes, next = pos + 8 + size;
    if (dataBytes > file.size() - data || next > file.size())
        return kFileEnds;
    run = {{first, count, kind == kPixelKind}, data, uint32_t(dataBytes), next};
    return kOk;
}

// A pixel run's tiles inflated one after the other; the code of a failure.
int Inflate(std::span<const uint8_t> file, const CheckedRun &run, size_t tileBytes, const RunFormat &format,
            std::vector<uint8_t> &pixels)
{
    try {
        pixels.assign(tileBytes * size_t(run.tiles.count), 0);
    } catch (const std::bad_alloc &) {
        return kNoMemory;
    }
    return pixkitDecompress(file.data() + run.data, run.packed, pixels.data(), pixels.size()) == PIXKIT_DECODE_OK
               ? kOk
               : format.sizesInconsistent;
}

// Lays a checked run into the image: pixel tiles get memory and their bytes, uniform tiles
// their value (an allocated one is freed to it).
int Apply(std::span<const uint8_t> file, const CheckedRun &run, const std::vector<uint8_t> &pixels, CBlockImage &image,
          const RunFormat &format)
{
    const size_t tileBytes = size_t(image.TileByteSize());
    const size_t bytesPerPixel = tileBytes / size_t(image.TileWidth() * image.TileHeight());
    const uint32_t valueMask = bytesPerPixel >= 4 ? ~uint32_t(0) : (uint32_t(1) << (8 * bytesPerPixel)) - 1;
    for (int32_t i = 0; i < run.tiles.count; ++i) {
        const int32_t tile = run.tiles.first + i;
        if (!run.tiles.pixels) {
            image.FreeTile(tile, LoadLE32(file.data() + run.data + size_t(i) * 4) & valueMask);
            continue;
        }
        if (!image.AllocTile(tile))
            return format.allocationFailed;
        std::memcpy(image.TileMemory(tile), pixels.data() + size_t(i) * tileBytes, tileBytes);
        image.MarkChanged(tile);
    }
    return kOk;
}

} // namespace

std::vector<TileRun> CutRuns(const CBlockImage &image)
{
    std::vector<TileRun> runs;
    for (int32_t tile = 0; tile < image.TileCount(); ++tile) {
        const bool pixels = image.IsAllocated(tile);
        if (runs.empty() || runs.back().pixels != pixels || (pixels && runs.back().count == kMaxPixelRun))
            runs.push_back({tile, 0, pixels});
        ++runs.back().count;
    }
    return runs;
}

int WriteRuns(const Workers &workers, const CBlockImage &image, const RunFormat &format,
              const std::function<bool(std::span<const uint8_t>)> &write)
{
    if (image.TileWidth() != format.tileSize)
        return format.notSupported;
    try {
        const std::vector<TileRun> runs = CutRuns(image);
        const size_t batch = BatchRuns(workers);
        for (size_t begin = 0; begin < runs.size(); begin += batch) {
            const size_t end = std::min(runs.size(), begin + batch);
            std::vector<std::optional<std::vector<uint8_t>>> chunks(end - begin);
            workers.ForEach(int64_t(end - begin), [&](int64_t i) {
                if (runs[begin + size_t(i)].pixels)
                    chunks[size_t(i)] = PixelChunk(image, format, runs[begin + size_t(i)]);
            });
            for (size_t i = 0; i < chunks.size(); ++i) {
                const TileRun &run = runs[begin + i];
                if (!run.pixels)
                    chunks[i] = UniformChunk(image, format, run);
                if (!chunks[i])
                    return kNoMemory;
                if (!write(*chunks[i]))
                    return kWriteFailed;
                chunks[i].reset();
            }
        }
        return kOk;
    } catch (const std::bad_alloc &) {
        return kNoMemory;
    }
}

int ReadRuns(const Workers &workers, std::span<const uint8_t> file, uint64_t &pos, CBlockImage &image,
             const RunFormat &format)
{
    try {
        const size_t tileBytes = size_t(image.TileByteSize());
        const size_t batchRuns = BatchRuns(workers);
        int32_t filled = 0;
        while (filled < image.TileCount()) {
            // Check runs one after the other until the batch is full or a run fails.
            std::vector<CheckedRun> batch;
            int fault = kOk;
            uint64_t at = pos, inflated = 0;
            for (int32_t first = filled; first < image.TileCount() && batch.size() < batchRuns && inflated < kBatchInflated;) {
                CheckedRun run;
                fault = CheckRun(file, at, image, format, first, run);
                if (fault != kOk)
                    break;
                batch.push_back(run);
                first += run.tiles.count;
                at = run.next;
                if (run.tiles.pixels)
                    inflated += uint64_t(run.tiles.count) * tileBytes;
            }
            std::vector<std::vector<uint8_t>> pixels(batch.size());
            std::vector<int> codes(batch.size(), kOk);
            workers.ForEach(int64_t(batch.size()), [&](int64_t i) {
                if (batch[size_t(i)].tiles.pixels)
                    codes[size_t(i)] = Inflate(file, batch[size_t(i)], tileBytes, format, pixels[size_t(i)]);
            });
            // In file order, so that a fault reports as it would reading the runs one by one.
            for (size_t i = 0; i < batch.size(); ++i) {
                if (codes[i] != kOk)
                    return codes[i];
                if (const int code = Apply(file, batch[i], pixels[i], image, format); code != kOk)
                    return code;
                std::vector<uint8_t>().swap(pixels[i]);
                filled += batch[i].tiles.count;
                pos = batch[i].next;
            }
            if (fault != kOk)
                return fault;
        }
        return kOk;
    } catch (const std::bad_alloc &) {
        return kNoMemory;
    }
}

} // namespace pv::fileio
