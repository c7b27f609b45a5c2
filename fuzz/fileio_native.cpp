// Fuzzes the native file reader: any bytes either fail at the header with its code or open a
// picture, whatever the chunks after it hold. Papers and layer images are kept small so that
// each input stays quick; the reader's own limits stand as they are.
#include "common/FuzzPaper.h"
#include "fileio/ChunkBytes.h"
#include "fileio/NativeFile.h"

namespace {

constexpr int32_t kLargestFuzzedSide = 512;

// Whether the paper and every layer or mask image the file names fit the fuzzer's limit.
bool Small(std::span<const uint8_t> file)
{
    using namespace pv::fileio;
    if (file.size() < native::kHeaderSize)
        return true;
    if (LoadI32(file, 8) > kLargestFuzzedSide || LoadI32(file, 12) > kLargestFuzzedSide)
        return false;
    for (uint64_t at = native::kHeaderSize; file.size() - at >= native::kRecordSize;) {
        if ((MagicAt(file, at, "PLYR") || MagicAt(file, at, "PMSK")) &&
            (LoadI32(file, at + 32) > kLargestFuzzedSide || LoadI32(file, at + 36) > kLargestFuzzedSide))
            return false;
        at += 4;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace pv;
    const std::span<const uint8_t> file(data, size);
    if (!Small(file))
        return 0;
    fuzz::FuzzPaper fuzzed;
    TPaper *paper = fuzzed.paper.get();
    if (paper && fileio::ReadNativeBytes(file, "fuzz", *paper, fuzzed.image, fuzzed.pen) == fileio::native::kOk &&
        paper->LayerCount() < 1)
        __builtin_trap(); // an opened picture always has a layer
    return 0;
}
