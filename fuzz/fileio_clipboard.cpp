// Fuzzes the clipboard's unpackers with the same bytes: a packed DIB, a layer-attribute record
// and a clip box. Any bytes give an answer, never a crash; what is taken must hold what later
// code relies on (an image of sane sides, a record whose sizes and offsets place a layer, a
// box that is not inverted).
#include "fileio/ClipboardRecords.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace pv;
    const std::span<const uint8_t> bytes(data, size);
    if (const std::unique_ptr<TMTC> image = fileio::UnpackClipboardDib(bytes)) {
        if (image->Width() < 1 || image->Height() < 1 || image->Width() > kMaxImageSide || image->Height() > kMaxImageSide)
            __builtin_trap();
        // Touch every pixel so that a wrong size shows as an out-of-bounds read.
        uint32_t sum = 0;
        for (int32_t y = 0; y < image->Height(); ++y)
            for (int32_t x = 0; x < image->Width(); ++x)
                sum += image->At(x, y);
        if (sum == 0x12345678u && size == 1)
            return 1;
    }
    if (const std::optional<fileio::ClipboardLayer> layer = fileio::UnpackLayerAttributes(bytes)) {
        const LayerPlacement &p = layer->placement;
        for (const int32_t side : {p.width, p.height, p.paperWidth, p.paperHeight})
            if (side < 8 || side > 10000)
                __builtin_trap();
        if (p.offsetX < 0 || p.offsetY < 0 || (p.offsetX > 0 && p.offsetX > p.width - p.paperWidth) ||
            (p.offsetY > 0 && p.offsetY > p.height - p.paperHeight) || layer->name.size() > size)
            __builtin_trap();
    }
    if (const std::optional<SEdgeRect> box = fileio::UnpackClipBox(bytes))
        if (box->left > box->right || box->top > box->bottom)
            __builtin_trap();
    return 0;
}
