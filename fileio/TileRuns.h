// The tiles of a block image as runs of chunks in the native file: the tiles in row-major
// order cut into runs that hold only allocated tiles (pixel runs, at most 16 tiles, their
// memory compressed together) or only unallocated ones (uniform runs, one 32-bit value per
// tile, any length). Layers use "PBIM" with 32 x 32 colour tiles, masks "PBMK" with 64 x 64
// coverage tiles. Reading trusts nothing: each run is checked against its own chunk size, the
// tiles still to fill and the bytes present before anything is allocated or inflated.
#pragma once

#include "platform/Workers.h"
#include "raster/CBlockImage.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace pv::fileio {

// A run: count tiles from first, all allocated (pixels) or all not.
struct TileRun {
    int32_t first = 0;
    int32_t count = 0;
    bool pixels = false;
};

constexpr int32_t kMaxPixelRun = 16;

// The runs of an image, in order, covering every tile once.
std::vector<TileRun> CutRuns(const CBlockImage &image);

// What a kind of image's runs are called and which result codes their faults give.
struct RunFormat {
    char magic[5];         // "PBIM" or "PBMK"
    int32_t tileSize;      // 32 or 64
    int notSupported;      // the run's or the image's tiles are not tileSize square (22 / 30)
    int noTiles;           // a run of 0 tiles or fewer (23 / 31)
    int unknownKind;       // (24 / 32)
    int sizesInconsistent; // (25 / 33)
    int allocationFailed;  // a tile could not be allocated (26 / 34)
};
extern const RunFormat kLayerRuns;
extern const RunFormat kMaskRuns;

// Writes the image's runs through write, which takes the bytes in file order (one run's whole
// chunk a call) and says whether they were written; the first false stops the writing. The pixel runs are compressed on the workers a batch at a time (the bytes
// are the same on any number of threads, and memory stays bounded). The result code: 0, 1 when
// memory runs out or the compressor fails, 8 when write fails, format.notSupported when the
// image's tiles are not format.tileSize wide.
int WriteRuns(const Workers &workers, const CBlockImage &image, const RunFormat &format,
              const std::function<bool(std::span<const uint8_t>)> &write);

// Reads runs from file at pos until every tile of image (already sized) is filled, moving pos
// past them. Each run's chunk size field bounds it; a run never covers more tiles than remain.
// Pixel tiles are allocated and filled, uniform tiles take their value (alpha included for
// layers, the low byte for masks; a tile that had memory is freed to it). The result code: 0, 1 memory, 9 the file ends inside a run,
// 16 a chunk that is not format.magic, or one of format's codes. On failure the image holds
// the runs read before the fault and pos stands at the start of the run that failed; the
// caller drops the image.
int ReadRuns(const Workers &workers, std::span<const uint8_t> file, uint64_t &pos, CBlockImage &image,
             const RunFormat &format);

} // namespace pv::fileio
