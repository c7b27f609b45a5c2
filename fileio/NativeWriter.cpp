// Writing the native file: the header, then each section the flags ask for, into a temporary
// file that replaces the target only when every section was written.
#include "fileio/NativeFile.h"

#include "events/EventFile.h"
#include "fileio/ChunkBytes.h"
#include "fileio/LayerRecord.h"
#include "fileio/PaperThumbnail.h"
#include "fileio/TileRuns.h"
#include "platform/AtomicFile.h"

#include <new>

namespace pv::fileio {
namespace {

using namespace native;

// Lays out the fixed header. The length field is kHeaderSize less the 8 bytes of magic and length.
// The layer and mask indices, counts and name counters are written as zero when the flags leave
// out their section, so a file without layers or masks carries no index or count for them.
std::vector<uint8_t> Header(TPaper &paper, uint32_t flags)
{
    const CMaskMngr &masks = paper.Masks();
    const bool layers = flags & kLayers, withMasks = flags & kMasks;
    ByteWriter w;
    w.Magic("PPIM");
    w.U32(kHeaderSize - 8);
    w.I32(paper.Width());
    w.I32(paper.Height());
    w.U32(1);
    w.U16(3);
    w.U16(5);
    w.U32(flags);
    // Only the low three bytes of the colour are kept; e.g. 0xFF123456 is stored as 0x00123456.
    w.U32(paper.PaperColour() & 0xFFFFFF);
    w.I16(layers ? int16_t(paper.ActiveLayerIndex()) : 0);
    w.I16(withMasks ? int16_t(masks.CurrentIndex()) : 0);
    w.U16(uint16_t(paper.resolution));
    w.U16(0);
    w.U16(layers ? uint16_t(paper.LayerCount()) : 0);
    w.I16(layers ? int16_t(paper.Layers().NameCounter()) : 0);
    w.U16(withMasks ? uint16_t(masks.Count()) : 0);
    w.I16(withMasks ? int16_t(masks.NameCounter()) : 0);
    // Eight zero bytes end the header. A field added above has to take its room from these, or
    // kHeaderSize has to change with it, because the length field is derived from kHeaderSize.
    w.Zeros(8);
    return std::move(w.bytes);
}

// A mask with content gets eight geometry values: the tile and image sizes of its image, then its
// offset. An empty mask gets 32 zero bytes in their place, so the record has the same layout
// either way.
std::vector<uint8_t> MaskRecord(const CMaskData &mask, int32_t index, int32_t paperWidth, int32_t paperHeight)
{
    const bool content = mask.IsPresent();
    const CBlockVCH *image = mask.Image();
    const std::string name = RecordName(mask.name);
    ByteWriter w;
    w.Magic("PMSK");
    // The length adds the name's padded length to the fixed part, so it has to match the bytes
    // that Text, U8(0) and PadTo4 write at the end of the record.
    w.U32(kRecordSize - 8 + PaddedNameLength(name.size()));
    w.I32(index);
    w.U16(content ? 1 : 0);
    w.Zeros(2);
    if (content) {
        for (const int32_t v : {image->TileWidth(), image->TileHeight(), image->TilesAcross(), image->TilesDown(),
                                image->Width(), image->Height(), mask.ox, mask.oy})
            w.I32(v);
    } else {
        // Eight zeroed 4-byte values keep the layout of a mask with content.
        w.Zeros(32);
    }
    w.I32(paperWidth);
    w.I32(paperHeight);
    w.U32(0);
    // The stored name length counts the terminating zero that is written after the text.
    w.U16(uint16_t(name.size() + 1));
    w.U16(0);
    w.Zeros(16);
    w.Text(name);
    w.U8(0);
    w.PadTo4();
    return std::move(w.bytes);
}

// The events written so far, up to the start of a step still open, as "PEVP" and its blocks.
std::optional<std::vector<uint8_t>> EventChunks(TPaper &paper, int &code)
{
    const events::CEventMngr &recorder = paper.Events();
    std::vector<uint8_t> stream = recorder.CopyStream();
    // Cutting at StepStart drops the bytes of a step still being recorded. The min keeps a
    // StepStart beyond the stream's end from growing the stream.
    stream.resize(std::min<size_t>(stream.size(), recorder.StepStart()));
    const events::EventFileHeader header{paper.Width(), paper.Height(), events::event_file::kGeneration, 0,
                                         uint32_t(recorder.StepCount())};
    return events::WriteEventFile(paper.Pool(), header, stream, true, nullptr, code);
}

std::string SectionFailure(const char *what, const std::string &name, int code)
{
    // Builds the warning for a layer or mask that could not be written: the section word, the
    // item's name in quotes and the numeric error code.
    return std::string(what) + " (\"" + name + "\") の保存に失敗しました! (err=" + std::to_string(code) + ")";
}

} // namespace

// Layers and the thumbnail are always asked for. Masks are asked for only when there is more than
// one mask or the current one has content, so a lone empty mask adds no section.
uint32_t SaveFlags(TPaper &paper)
{
    uint32_t flags = kLayers | kThumbnail;
    const CMaskData *current = paper.CurrentMask();
    if (paper.Masks().Count() > 1 || (current && current->IsPresent()))
        flags |= kMasks;
    // A recorder that records never holds a sealed stream: appending to one is refused.
    if (paper.Recording() && paper.Events().EventDataValid())
        flags |= kEvents;
    return flags;
}

// The target changes only when the write lambda returns true. On failure, a section's own message
// is shown as a warning and is preferred over the atomic writer's reason in problem.
bool WriteNativeFile(const std::filesystem::path &path, TPaper &paper, uint32_t flags, std::string *problem)
{
    // Bits the caller should not set are dropped before the field bits are derived from the
    // sections that remain.
    flags &= kLayers | kMasks | kThumbnail | kEvents;
    if (flags & kLayers)
        flags |= kLayerFields;
    // The selection's visible and enabled states ride in the flags only when masks are saved.
    if (flags & kMasks)
        flags |= kMaskFields | (paper.selectionVisible ? kSelectionVisible : 0) | (paper.selectionEnabled ? kSelectionEnabled : 0);
    MessageHost &messages = paper.Messages();
    std::string failure;
    // Runs inside the atomic replace and records in failure why a section stopped. A plain write
    // error leaves failure empty, so problem then carries the atomic writer's reason.
    const auto write = [&](int fd) {
        const auto put = [fd](std::span<const uint8_t> bytes) { return WriteAll(fd, bytes.data(), bytes.size()); };
        try {
            if (!put(Header(paper, flags)))
                return false;
            if (flags & kThumbnail) {
                const std::optional<std::vector<uint8_t>> chunk = events::WriteThumbnailChunk(PaperThumbnail(paper));
                if (!chunk || !put(*chunk)) {
                    failure = "the thumbnail cannot be written";
                    return false;
                }
            }
            // Layers are written in index order, each as its record followed by its tile runs. A
            // layer without an image stops the save with kLayerNotCreated rather than leaving a
            // record with no pixels.
            for (int32_t i = 0; (flags & kLayers) && i < paper.LayerCount(); ++i) {
                const CLayerData &layer = *paper.LayerAt(i);
                int code = layer.Image() ? 0 : kLayerNotCreated;
                if (code == 0)
                    code = put(LayerRecord(layer, i)) ? WriteRuns(paper.Pool(), *layer.Image(), kLayerRuns, put) : kShortFile;
                if (code != 0) {
                    failure = SectionFailure("ﾚｲﾔ", layer.name, code);
                    return false;
                }
            }
            CMaskMngr &masks = paper.Masks();
            // Every mask gets a record, but runs follow only masks with content, matching the
            // presence flag written in MaskRecord.
            for (int32_t i = 0; (flags & kMasks) && i < masks.Count(); ++i) {
                const CMaskData &mask = *masks.At(i);
                int code = put(MaskRecord(mask, i, paper.Width(), paper.Height())) ? 0 : kShortFile;
                if (code == 0 && mask.IsPresent())
                    code = WriteRuns(paper.Pool(), *mask.Image(), kMaskRuns, put);
                if (code != 0) {
                    failure = SectionFailure("ﾏｽｸ", mask.name, code);
                    return false;
                }
            }
            if (flags & kEvents) {
                int code = 0;
                const std::optional<std::vector<uint8_t>> chunks = EventChunks(paper, code);
                if (!chunks) {
                    // An invalid stream gets its own message; any other code is reported with its
                    // number.
                    failure = code == events::event_file::kInvalidStream ? "ｲﾍﾞﾝﾄﾊﾟｹｯﾄが不正です!"
                                                                         : "the events cannot be written (err=" + std::to_string(code) + ")";
                    return false;
                }
                // A write error here leaves failure empty, as a failed header write does.
                if (!put(*chunks))
                    return false;
            }
            return true;
        } catch (const std::bad_alloc &) {
            failure = "メモリ不足のため実行できませんでした！";
            return false;
        }
    };
    std::string why;
    if (ReplaceFileAtomically(path, write, &why))
        return true;
    if (!failure.empty())
        messages.Warning(failure);
    if (problem)
        *problem = failure.empty() ? why : failure;
    return false;
}

} // namespace pv::fileio
