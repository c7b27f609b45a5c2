// pvtool's commands on pictures: a native file is opened onto a paper exactly as the desktop
// program opens it (the same reader, with a host that shows nothing and messages on stderr).
#include "cli/PictureCommands.h"

#include "cli/PngOutput.h"
#include "cli/RecordingCommands.h"
#include "document/PaperHost.h"
#include "events/EventFile.h"
#include "fileio/ChunkBytes.h"
#include "fileio/NativeFile.h"
#include "platform/WholeFile.h"
#include "raster/SLayerParam.h"

#include <cstdio>
#include <limits>
#include <memory>

namespace pv::cli {
namespace {

// Reads the whole file with no size cap; on failure prints the reason and returns false, and every
// caller then exits with kExitFile.
bool ReadBytes(const char *path, std::vector<uint8_t> &bytes)
{
    if (ReadWholeFile(path, bytes, std::numeric_limits<uint64_t>::max()) == WholeFileRead::Ok)
        return true;
    std::fprintf(stderr, "pvtool: %s: cannot read the file\n", path);
    return false;
}

// A picture opened from a native file.
struct OpenPicture {
    // Members are constructed in declaration order, so host and pen exist before CreatePaper uses
    // them, and the paper is destroyed before them.
    HeadlessPaperHost host;
    TStroke pen;
    TFlowImage image;
    std::unique_ptr<TPaper> paper = TPaper::CreatePaper(host, 0, pen);
    // The raw file stays here after opening so PictureInfo can read the header flags, the PTNL
    // chunk and the events from the same bytes the paper was read from.
    std::vector<uint8_t> bytes;
};

// Opens the picture; the exit status when it cannot be opened.
std::optional<int> Open(const char *path, OpenPicture &p)
{
    // CreatePaper gives null when it cannot build a paper; this is checked before anything is
    // read, so a memory failure never touches the file.
    if (!p.paper) {
        std::fprintf(stderr, "pvtool: %s: not enough memory for a paper\n", path);
        return kExitFile;
    }
    if (!ReadBytes(path, p.bytes))
        return kExitFile;
    // The same reader fills the paper, the work image and the pen; any code but kOk counts as a
    // damaged picture, not as an unreadable file.
    const int code = fileio::ReadNativeBytes(p.bytes, path, *p.paper, p.image, p.pen);
    if (code == fileio::native::kOk)
        return std::nullopt;
    std::fprintf(stderr, "pvtool: %s: cannot open the picture (err=%d)\n", path, code);
    return kExitDamaged;
}

// Copies the thumbnail pixel by pixel, row by row, from pixels[y * width + x], for example pixel
// 3,2 of a 160-wide thumbnail from index 323; the index is computed in size_t so large sizes do
// not overflow int. It expects pixels to hold width * height entries; false only when the image
// cannot be resized.
bool ImageOf(const events::EventThumbnail &thumbnail, TTC &image)
{
    if (!image.Resize(thumbnail.width, thumbnail.height))
        return false;
    for (int32_t y = 0; y < thumbnail.height; ++y)
        for (int32_t x = 0; x < thumbnail.width; ++x)
            image.At(x, y) = thumbnail.pixels[size_t(y) * size_t(thumbnail.width) + size_t(x)];
    return true;
}

} // namespace

int PictureInfo(const char *path)
{
    OpenPicture p;
    if (const auto status = Open(path, p))
        return *status;
    const TPaper &paper = *p.paper;
    // The flags are a 32-bit value at byte 24 of the raw file, not something the paper keeps.
    const uint32_t flags = fileio::LoadU32(p.bytes, 24);
    std::printf("file: %s\n", path);
    std::printf("picture: %d x %d, %d ppi, paper colour #%06X, flags 0x%04X\n", paper.Width(), paper.Height(),
                paper.resolution, paper.PaperColour() & 0xFFFFFF, flags);
    std::printf("layers: %d (active %d)\n", paper.LayerCount(), paper.ActiveLayerIndex());
    for (int32_t i = 0; i < paper.LayerCount(); ++i) {
        const CLayerData &l = *paper.LayerAt(i);
        // AllocatedTiles against TileCount tells how many of the layer's tiles actually hold
        // pixels.
        const CBlockVMTC &image = *l.Image();
        std::printf("  %d \"%s\": %s, opacity %d, %s%s%s, offset %d,%d, image %d x %d, tiles %d of %d with pixels\n", i,
                    l.name.c_str(), LayerParam(l.Mode()).name, l.opacity, l.visible ? "visible" : "hidden",
                    l.protectTransparency ? ", protected" : "", l.dither ? ", dithered" : "", l.offsetX, l.offsetY,
                    image.Width(), image.Height(), image.AllocatedTiles(), image.TileCount());
    }
    CMaskMngr &masks = p.paper->Masks();
    std::printf("masks: %d (current %d)\n", masks.Count(), masks.CurrentIndex());
    for (int32_t i = 0; i < masks.Count(); ++i) {
        const CMaskData &m = *masks.At(i);
        const SEdgeRect r = m.Rect();
        // A mask that is not present has no meaningful rectangle, so only its name is printed.
        if (m.IsPresent())
            std::printf("  %d \"%s\": %d,%d to %d,%d\n", i, m.name.c_str(), r.left, r.top, r.right, r.bottom);
        else
            std::printf("  %d \"%s\": empty\n", i, m.name.c_str());
    }
    // A chunk has its four-byte tag, then its 32-bit size at offset 4, then its payload from
    // offset 8.
    if (const auto at = fileio::FindNativeChunk(p.bytes, "PTNL")) {
        events::EventThumbnail t;
        const int code = events::ReadThumbnailChunk(std::span(p.bytes).subspan(*at + 8, fileio::LoadU32(p.bytes, *at + 4)), t);
        if (code == 0)
            std::printf("thumbnail: %d x %d, form %d\n", t.width, t.height, t.form);
        else
            std::printf("thumbnail: unreadable (err=%d)\n", code);
    } else {
        std::printf("thumbnail: none\n");
    }
    events::EventFileContents events;
    // The events are read from the raw bytes into the paper's pool; kNoEvents is a normal outcome,
    // printed as none, while any other nonzero code is printed as unreadable.
    const int code = fileio::ReadNativeEvents(paper.Pool(), p.bytes, events);
    if (code == 0)
        std::printf("events: %u steps, %zu bytes, generation %u; %s\n", events.header.stepCount, events.stream.size(),
                    events.header.generation, paper.Events().IsRecording() ? "recording goes on" : "not recorded further");
    else if (code == events::event_file::kNoEvents)
        std::printf("events: none\n");
    else
        std::printf("events: unreadable (err=%d)\n", code);
    // An unreadable thumbnail or unreadable events are only printed; once the picture opens, info
    // always succeeds.
    return kExitOk;
}

int Flatten(const char *path, const char *out)
{
    if (WouldReplaceInput(path, out))
        return kExitUsage;
    OpenPicture p;
    if (const auto status = Open(path, p))
        return *status;
    // The composite is rebuilt from the opened layers before it is read, so the PNG shows the
    // picture's current layers.
    p.paper->RecomposeAll(false);
    return SavePng(p.paper->Composite(), p.paper->resolution, out) ? kExitOk : kExitFile;
}

// Works on the raw bytes alone and builds no paper, so it also serves recordings, which a paper
// cannot open.
int Thumbnail(const char *path, const char *out)
{
    if (WouldReplaceInput(path, out))
        return kExitUsage;
    std::vector<uint8_t> bytes;
    if (!ReadBytes(path, bytes))
        return kExitFile;
    // A recording starts with its thumbnail; a picture has it after the header.
    std::optional<uint64_t> at = bytes.size() >= 8 && fileio::MagicAt(bytes, 0, "PTNL") ? std::optional<uint64_t>(0)
                                                                                         : fileio::FindNativeChunk(bytes, "PTNL");
    // A file without the chunk counts as damaged, not as unreadable.
    if (!at) {
        std::fprintf(stderr, "pvtool: %s: no thumbnail\n", path);
        return kExitDamaged;
    }
    const uint64_t size = fileio::LoadU32(bytes, *at + 4);
    events::EventThumbnail thumbnail;
    // The size is checked against the bytes left after the eight-byte chunk head, in this
    // subtracted form; for example a 100-byte file with the chunk at 0 and a size of 95 leaves
    // only 92 bytes and gives kThumbnailPastEnd.
    const int code = size <= bytes.size() - *at - 8
                         ? events::ReadThumbnailChunk(std::span(bytes).subspan(*at + 8, size), thumbnail)
                         : events::event_file::kThumbnailPastEnd;
    if (code != 0) {
        std::fprintf(stderr, "pvtool: %s: the thumbnail cannot be read (err=%d)\n", path, code);
        return kExitDamaged;
    }
    TTC image;
    if (!ImageOf(thumbnail, image)) {
        std::fprintf(stderr, "pvtool: %s: not enough memory for the thumbnail\n", path);
        return kExitFile;
    }
    // A thumbnail has no resolution of its own, so 0 is passed as the dpi.
    return SavePng(image, 0, out) ? kExitOk : kExitFile;
}

} // namespace pv::cli
