// Fuzzes the version-1.1 layered image reader: any bytes either fail with a code, leaving no
// picture of the file's behind, or open a picture with the layers the header counts. Papers are
// kept small so that each input stays quick; the reader's own limits stand as they are.
#include "common/FuzzPaper.h"
#include "fileio/ChunkBytes.h"
#include "fileio/WpbFile.h"

namespace {

constexpr int32_t kLargestFuzzedSide = 128;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace pv;
    const std::span<const uint8_t> file(data, size);
    if (size >= 16 && (fileio::LoadI32(file, 8) > kLargestFuzzedSide || fileio::LoadI32(file, 12) > kLargestFuzzedSide))
        return 0;
    fuzz::FuzzPaper fuzzed;
    TPaper *paper = fuzzed.paper.get();
    if (!paper)
        return 0;
    const int code = fileio::ReadWpbBytes(file, "fuzz", *paper, fuzzed.image);
    if (code == fileio::native::kOk ? paper->LayerCount() != data[20] + 1 || paper->ActiveLayerIndex() > data[20]
                                    : paper->LayerCount() > 1)
        __builtin_trap(); // an opened picture has every layer; a failed one none of the file's
    return 0;
}
