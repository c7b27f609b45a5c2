// pvGetThumbnail: finds the thumbnail chunk of a native layered file (after its header
// chunk) or of an event file (from the start: the thumbnail stands before the stream
// header there), decodes it with the shared thumbnail reader and returns it as a 32-bit
// bottom-up DIB. Failures fill the error record.
#include "pixkit.h"

#include "chunk_file.h"
#include "diagnostics.h"
#include "dib.h"
#include "thumbnail_chunk.h"

#include <algorithm>
#include <new>
#include <vector>

namespace pixkit {
namespace {

// Result codes the error record carries (those of the event files).
enum ThumbnailError {
    kShortRead = 9,
    kStreamEnded = 10,
    kChunkOverrun = 11,
    kBadForm = 14,
    kBadMagic = 16,
    kBadSize = 17,
};

int Fail(int code, const char *what, const char *name)
{
    SetError(code, "pvGetThumbnail: %s (err=%d)\n    file = %s", what, code, name);
    return PIXKIT_FAILED;
}

int ReadThumbnail(const char *name, DibBlocks &blocks)
{
    InputFile file(name);
    if (!file.IsOpen()) {
        SetError(PIXKIT_CANNOT_OPEN, "pvGetThumbnail: cannot open the file\n    file = %s", name);
        return PIXKIT_CANNOT_OPEN;
    }
    ChunkWalker walker(file);
    Chunk chunk;
    if (HasExtension(name, ".pci")) {
        const ChunkStep step = walker.Next(chunk);
        if (step != ChunkStep::Found)
            return Fail(kShortRead, "no header chunk", name);
        if (!chunk.Is("PPIM"))
            return Fail(kBadMagic, "not a native file", name);
    }
    for (;;) {
        const ChunkStep step = walker.Next(chunk);
        if (step == ChunkStep::End)
            return Fail(kStreamEnded, "no thumbnail", name);
        if (step == ChunkStep::Overrun)
            return Fail(kChunkOverrun, "a chunk runs past the end of the file", name);
        if (chunk.Is("PTNL"))
            break;
    }
    uint8_t raw[thumbnail::kDescriptorSize];
    if (!walker.ReadData(chunk, raw, sizeof raw))
        return Fail(kBadSize, "thumbnail chunk too short", name);
    const thumbnail::Descriptor d = thumbnail::ParseDescriptor(raw);
    const auto refuse = [&](thumbnail::Decoded result) {
        switch (result) {
        case thumbnail::Decoded::BadForm:
            return Fail(kBadForm, "unknown thumbnail form", name);
        case thumbnail::Decoded::BadDescriptor:
            return Fail(kBadSize, "thumbnail descriptor does not fit its chunk", name);
        default:
            return Fail(kShortRead, "thumbnail data do not decompress", name);
        }
    };
    // Checked before the stored data are read, so a damaged descriptor costs no read.
    if (const auto check = thumbnail::CheckDescriptor(d, chunk.size - sizeof raw); check != thumbnail::Decoded::Ok)
        return refuse(check);
    std::vector<uint8_t> stored(d.storedSize);
    if (!file.Read(stored.data(), stored.size()))
        return Fail(kShortRead, "thumbnail data cut short", name);
    std::vector<uint8_t> topDown;
    if (const auto decoded = thumbnail::DecodePixels(d, stored, topDown); decoded != thumbnail::Decoded::Ok)
        return refuse(decoded);

    const size_t rowBytes = static_cast<size_t>(d.width) * 4;
    if (!blocks.MakeHeader(d.width, d.height, 32, 0, false) || !blocks.MakePixels(topDown.size()))
        return Fail(1, "out of memory", name);
    for (int32_t y = 0; y < d.height; ++y)
        std::copy_n(&topDown[y * rowBytes], rowBytes, blocks.pixels() + (d.height - 1 - y) * rowBytes);
    return PIXKIT_OK;
}

} // namespace
} // namespace pixkit

extern "C" int pvGetThumbnail(const char *fileName, void **header, void **pixels)
{
    using namespace pixkit;
    if (fileName == nullptr || header == nullptr || pixels == nullptr)
        return PIXKIT_FAILED;
    try {
        DibBlocks blocks;
        const int result = ReadThumbnail(fileName, blocks);
        if (result == PIXKIT_OK)
            blocks.Hand(header, pixels);
        return result;
    } catch (const std::bad_alloc &) {
        SetError(PIXKIT_EXCEPTION, "pvGetThumbnail: out of memory\n    file = %s", fileName);
        return PIXKIT_EXCEPTION;
    } catch (...) {
        SetError(PIXKIT_LIBRARY_EXCEPTION, "pvGetThumbnail: exception\n    file = %s", fileName);
        return PIXKIT_LIBRARY_EXCEPTION;
    }
}
