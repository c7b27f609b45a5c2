// Reading the native file: the header decides whether the picture opens; then every chunk is
// read or skipped on its own, so damage costs only the layer, mask or events it hits. The
// layers and masks are built into a new stack and list, which replace the paper's at the end.
#include "fileio/NativeFile.h"

#include "events/EventFile.h"
#include "events/RecordClock.h"
#include "events/StreamWalk.h"
#include "fileio/ChunkBytes.h"
#include "fileio/LayerRecord.h"
#include "fileio/TileRuns.h"
#include "platform/PrintfText.h"
#include "platform/WholeFile.h"
#include "raster/SLayerParam.h"

#include <algorithm>
#include <limits>
#include <new>

namespace pv::fileio {
namespace {

using namespace native;

// The bound on a layer's or mask's own image sides, which is wider than the 10,000 the header
// allows the paper.
constexpr int32_t kMaxImageSide = 32767;
// 80 - 8 = 72: a record's size field must cover at least this much, and its name area starts at r
// + 80 and runs for size - 72 bytes.
constexpr uint32_t kRecordBody = kRecordSize - 8; // the fixed part after magic and size

bool SideOk(int32_t side) { return side >= 1 && side <= kMaxImageSide; }

// Tiles across and down as an image of that size with tiles of side has them.
bool TilesMatch(std::span<const uint8_t> file, uint64_t at, int32_t width, int32_t height, int32_t side)
{
    // Rounded-up division: a width of 300 with 64-pixel tiles needs (300 + 63) / 64 = 5 tiles
    // across. Sides of at most 32,767 keep the sum inside int32.
    return LoadI32(file, at) == (width + side - 1) / side && LoadI32(file, at + 4) == (height + side - 1) / side;
}

// Builds a new layer stack and mask list from the chunks, leaving the paper's own alone until the
// caller takes them.
class ChunkReader {
public:
    ChunkReader(std::span<const uint8_t> file, TPaper &paper, const TStroke &pen)
        : file_(file), paper_(paper), pen_(pen), layers_(std::make_unique<CLayerMngr>())
    {
        // Layers made in the new stack report through the paper's messages and know the paper's
        // size before any is added.
        layers_->SetMessageHost(paper.Messages());
        layers_->SetPaperSize(paper.Width(), paper.Height());
    }

    // The chunk loop from pos to the end of the file; its code is that of the last chunk.
    int Run(uint64_t pos);
    std::unique_ptr<CLayerMngr> TakeLayers() { return std::move(layers_); }
    // Must be asked before TakeMasks, which empties masks_.
    bool MasksRead() const { return !masks_.empty(); }
    // The masks read, in file order; one empty mask when there were none (a list always
    // keeps one).
    std::unique_ptr<CMaskMngr> TakeMasks()
    {
        auto list = std::make_unique<CMaskMngr>(paper_.Width(), paper_.Height());
        list->SetMessageHost(paper_.Messages());
        // The list starts with one mask, so the first one read takes slot 0 and the rest are
        // appended: three masks read give Replace(0), then Insert(1), then Insert(2).
        for (size_t i = 0; i < masks_.size(); ++i) {
            if (i == 0)
                list->Replace(0, std::move(masks_[0]));
            else
                list->Insert(list->Count(), std::move(masks_[i]));
        }
        masks_.clear();
        return list;
    }

private:
    // Each reads the chunk at pos of the given size (already known to lie in the file) and
    // moves pos past it and whatever belongs to it, or leaves pos and gives the code.
    int ReadLayer(uint64_t &pos, uint32_t size);
    int ReadMask(uint64_t &pos, uint32_t size);
    int ReadEvents(uint64_t &pos);

    std::span<const uint8_t> file_;
    TPaper &paper_;
    const TStroke &pen_;
    std::unique_ptr<CLayerMngr> layers_;
    std::vector<std::unique_ptr<CMaskData>> masks_;
};

int ChunkReader::Run(uint64_t pos)
{
    MessageHost &messages = paper_.Messages();
    // overall ends as the code of the last chunk handled. Only the last unknown magic is kept for
    // the message, while unknown counts all of them.
    int overall = kOk, unknown = 0;
    std::string unknownMagic;
    while (pos < file_.size()) {
        // Fewer than 8 bytes cannot hold a magic and a size.
        if (file_.size() - pos < 8) {
            overall = kShortRead;
            break;
        }
        const uint32_t size = LoadU32(file_, pos + 4);
        // Worked in 64 bits, so a size of 0xFFFFFFFF cannot wrap past the file's end.
        const uint64_t end = pos + 8 + uint64_t(size);
        int code = kOk;
        if (MagicAt(file_, pos, "PLYR") || MagicAt(file_, pos, "PMSK")) {
            const bool layer = MagicAt(file_, pos, "PLYR");
            // A record that runs past the file is refused before its reader is called, so the
            // readers can take the whole record as present.
            code = end > file_.size() ? kShortRead : layer ? ReadLayer(pos, size) : ReadMask(pos, size);
            if (code != kOk)
                messages.Warning(PrintfText("%sの読み込みに失敗しました! (err=%d)", layer ? "ﾚｲﾔ" : "ﾏｽｸ", code));
        } else if (MagicAt(file_, pos, "PTNL")) {
            // The thumbnail is not needed to open the picture and is skipped. Its code counts only
            // if no later chunk replaces it.
            code = kThumbnailChunk;
        } else if (MagicAt(file_, pos, "PEVP") || MagicAt(file_, pos, "PEVS")) {
            code = ReadEvents(pos);
        } else if (MagicAt(file_, pos, "PBIM") || MagicAt(file_, pos, "PBMK") || MagicAt(file_, pos, "PBEV")) {
            // Run chunks are consumed by the layer, mask or events chunk before them, so one met
            // here has lost its owner.
            code = kStrayChunk;
        } else {
            ++unknown;
            unknownMagic.assign(reinterpret_cast<const char *>(file_.data() + pos), 4);
            code = kBadMagic;
        }
        overall = code;
        // A reader that succeeded has already moved pos past its chunk and the runs that follow
        // it.
        if (code == kOk)
            continue;
        // A chunk that was not read is passed over whole; every skip moves forward.
        if (end > file_.size()) {
            overall = kPastEnd;
            break;
        }
        // end is at least pos + 8, so the loop always moves forward. After a failed layer or mask,
        // its run chunks come next and are each skipped as stray.
        pos = end;
    }
    if (unknown > 0) {
        // Bytes outside printable ASCII become '?' before the magic goes into the message.
        for (char &c : unknownMagic)
            c = c >= 0x20 && c < 0x7F ? c : '?';
        messages.Warning(PrintfText("%d個の未知のﾃﾞｰﾀﾌﾞﾛｯｸを無視しました!  (id = %s)", unknown, unknownMagic.c_str()));
    }
    return overall;
}

int ChunkReader::ReadLayer(uint64_t &pos, uint32_t size)
{
    if (size < kRecordBody)
        return kShortRead;
    const uint64_t r = pos; // the record, from its magic
    // A layer record is taken only when the 16-bit field at 62 is 0 or 1. A mask takes only 0.
    if (LoadU16(file_, r + 62) > 1)
        return kTooNew;
    // Checked before anything is allocated.
    if (!layers_->CanAdd())
        return kLayerNotCreated;
    const uint16_t flags = LoadU16(file_, r + 12);
    // The low 7 bits are the mode, capped at the last known mode. The high bit is put back at 575.
    const int mode = std::min<int>(file_[r + 14] & 0x7F, kLayerModeCount - 1);
    const int32_t width = LoadI32(file_, r + 32), height = LoadI32(file_, r + 36);
    if (!SideOk(width) || !SideOk(height))
        return kLayerNotCreated;
    // The tile sides must be the ones the run reader decodes.
    if (LoadI32(file_, r + 16) != kLayerRuns.tileSize || LoadI32(file_, r + 20) != kLayerRuns.tileSize)
        return kLayerRuns.notSupported;
    if (!TilesMatch(file_, r + 24, width, height, kLayerRuns.tileSize))
        return kLayerRuns.sizesInconsistent;
    std::unique_ptr<CLayerData> layer =
        layers_->MakeLayer(LoadI32(file_, r + 8), width, height, mode, false, file_[r + 15], flags & 0x01);
    if (!layer)
        return kLayerNotCreated;
    layer->blendMode = uint8_t((file_[r + 14] & 0x80) | mode);
    layer->offsetX = LoadI32(file_, r + 40);
    layer->offsetY = LoadI32(file_, r + 44);
    layer->paperWidth = LoadI32(file_, r + 48);
    layer->paperHeight = LoadI32(file_, r + 52);
    layer->protectTransparency = flags & 0x02;
    // Flag 0x10 says the fields at 64 and 68 are present. Without it, the layer keeps what
    // MakeLayer gave it.
    if (flags & 0x10) {
        layer->dither = flags & 0x20;
        layer->ditherAmount = file_[r + 64];
        const uint32_t state = LoadU32(file_, r + 68);
        layer->random = {state, 0, 255, 0, state};
    }
    // NameInRecord stops at the first 0 inside the area and never reads beyond it.
    layer->name = NameInRecord(file_.subspan(r + kRecordSize, size - kRecordBody));
    // The runs start just after the record, at r + 8 + size.
    uint64_t at = r + 8 + size;
    if (const int code = ReadRuns(paper_.Pool(), file_, at, *layer->Image(), kLayerRuns); code != kOk)
        return code;
    layer->Image()->Compact();
    layer->FitThumbnail(CLayerMngr::kThumbnailBox, CLayerMngr::kThumbnailBox);
    layer->UpdateThumbnail();
    // An index outside 0..Count is moved to the nearer end rather than refused.
    const int32_t index = std::clamp(LoadI32(file_, r + 8), 0, layers_->Count());
    if (layers_->InsertExisting(index, std::move(layer)) < 0)
        return kLayerNotCreated;
    // pos moves only on success. On any failure, Run skips by the record's size field instead.
    pos = at;
    return kOk;
}

int ChunkReader::ReadMask(uint64_t &pos, uint32_t size)
{
    if (size < kRecordBody)
        return kShortRead;
    const uint64_t r = pos;
    if (LoadU16(file_, r + 62) != 0)
        return kTooNew;
    auto mask = std::make_unique<CMaskData>(LoadI32(file_, r + 8));
    mask->SetMessageHost(paper_.Messages());
    uint64_t at = r + 8 + size;
    // Flag bit 0 says the mask has an image with runs. A mask without it consumes no runs.
    if (LoadU16(file_, r + 12) & 0x01) {
        const int32_t width = LoadI32(file_, r + 32), height = LoadI32(file_, r + 36);
        if (!SideOk(width) || !SideOk(height) || !mask->CreateImage(width, height))
            return kMaskNotCreated;
        if (LoadI32(file_, r + 16) != kMaskRuns.tileSize || LoadI32(file_, r + 20) != kMaskRuns.tileSize)
            return kMaskRuns.notSupported;
        if (!TilesMatch(file_, r + 24, width, height, kMaskRuns.tileSize))
            return kMaskRuns.sizesInconsistent;
        if (const int code = ReadRuns(paper_.Pool(), file_, at, *mask->Image(), kMaskRuns); code != kOk)
            return code;
        mask->Image()->Compact();
    }
    mask->ox = LoadI32(file_, r + 40);
    mask->oy = LoadI32(file_, r + 44);
    mask->name = NameInRecord(file_.subspan(r + kRecordSize, size - kRecordBody));
    mask->UpdateThumbnail();
    masks_.push_back(std::move(mask));
    pos = at;
    return kOk;
}

int ChunkReader::ReadEvents(uint64_t &pos)
{
    MessageHost &messages = paper_.Messages();
    events::CEventMngr &recorder = paper_.Events();
    events::EventFileContents contents;
    // The events reader is given everything from pos to the file's end, and contents.end tells how
    // far it read, including its blocks.
    const int code = events::ReadEventFile(paper_.Pool(), file_.subspan(pos), contents);
    if (code != events::event_file::kOk) {
        messages.Warning("ｲﾍﾞﾝﾄﾃﾞｰﾀ部の読み込みに失敗しました!\rｲﾍﾞﾝﾄは破棄されました。");
        recorder.Reset();
        // The code makes Run skip the chunk by its size field.
        return code;
    }
    pos += contents.end;
    // The picture stands where the stream ends: recording goes on from there, unless the
    // stream is sealed or not whole, which the switch refuses with its message.
    const events::StepSplit steps = events::SplitSteps(contents.stream);
    if (!steps.walk.valid() ||
        !recorder.LoadStream(contents.stream, pen_, events::CEventMngr::RingSizeFor(paper_.UndoCount()), false)) {
        messages.Warning("ｲﾍﾞﾝﾄﾃﾞｰﾀ部の読み込みに失敗しました!\rｲﾍﾞﾝﾄは破棄されました。");
        recorder.Reset();
        // The bytes were read and pos has moved, so the chunk counts as read even though its
        // events are dropped.
        return kOk;
    }
    recorder.SetFileInfo(uint8_t(contents.header.generation), contents.header.flags);
    // Progress is set to the whole stream and every step, so playback stands at the end and
    // appending continues from there.
    recorder.SetPlaybackProgress(uint32_t(contents.stream.size()), int32_t(steps.stepEnds.size()), false);
    recorder.MarkPlaybackEnded();
    recorder.EnterAppendMode();
    return kOk;
}

} // namespace

int CheckNativeHeader(std::span<const uint8_t> file)
{
    if (file.size() < kHeaderSize)
        return kShortFile;
    if (!MagicAt(file, 0, "PPIM"))
        return kBadMagic;
    // The size field must be 56 - 8 = 48.
    if (LoadU32(file, 4) != kHeaderSize - 8)
        return kBadHeaderSize;
    if (LoadU32(file, 16) > 1)
        return kTooNew;
    const int32_t width = LoadI32(file, 8), height = LoadI32(file, 12);
    if (width < 1 || height < 1 || width > kMaxPaperSide || height > kMaxPaperSide)
        return kTooLarge;
    return kOk;
}

std::optional<uint64_t> FindNativeChunk(std::span<const uint8_t> file, const char *magic)
{
    if (CheckNativeHeader(file) != kOk)
        return std::nullopt;
    // at never passes file.size(), because next is checked before it is taken, so the subtraction
    // cannot wrap.
    for (uint64_t at = kHeaderSize; file.size() - at >= 8;) {
        if (MagicAt(file, at, magic))
            return at;
        // Each chunk is stepped over by its own size, so run chunks are visited one by one, like
        // any other chunk.
        const uint64_t next = at + 8 + uint64_t(LoadU32(file, at + 4));
        if (next > file.size())
            break;
        at = next;
    }
    return std::nullopt;
}

int ReadNativeEvents(const Workers &workers, std::span<const uint8_t> file, events::EventFileContents &out)
{
    if (const int code = CheckNativeHeader(file); code != kOk)
        return code;
    // PEVS is looked for only when there is no PEVP.
    std::optional<uint64_t> at = FindNativeChunk(file, "PEVP");
    if (!at)
        at = FindNativeChunk(file, "PEVS");
    if (!at)
        return events::event_file::kNoEvents;
    try {
        return events::ReadEventFile(workers, file.subspan(*at), out);
    } catch (const std::bad_alloc &) {
        return kNoMemory;
    }
}

int ReadNativeBytes(std::span<const uint8_t> file, const std::string &name, TPaper &paper, TFlowImage &image,
                    const TStroke &pen)
{
    try {
        if (const int code = CheckNativeHeader(file); code != kOk)
            return code;
        const int32_t width = LoadI32(file, 8), height = LoadI32(file, 12);
        const uint32_t flags = LoadU32(file, 24);
        // Only a file that carries events is recorded further; those events restart the recorder.
        paper.Events().Reset();
        if (!paper.InitPaper(name, image, LoadU16(file, 36), width, height, width, height))
            return kNoMemory;
        paper.SetPaperColour(LoadU32(file, 28) & 0xFFFFFF);

        ChunkReader chunks(file, paper, pen);
        // A nonzero code is shown once as a warning, but the picture still opens with whatever was
        // read.
        if (const int code = chunks.Run(kHeaderSize); code != kOk)
            paper.Messages().Warning(PrintfText("読み込み中にｴﾗｰが検出されました! (err=%d)", code));
        // Taken before TakeMasks clears the list it looks at.
        const bool masksRead = chunks.MasksRead();
        std::unique_ptr<CLayerMngr> layers = chunks.TakeLayers();
        std::unique_ptr<CMaskMngr> masks = chunks.TakeMasks();
        // The name counters are set only when the header's flags say those fields are filled in.
        if (flags & kLayerFields)
            layers->SetNameCounter(LoadI16(file, 42));
        if (flags & kMaskFields)
            masks->SetNameCounter(LoadI16(file, 46));
        // A file whose layers all failed still opens, with one new layer the size of the paper.
        if (layers->Count() == 0 && layers->AddLayer(0, width, height, kNormalMode, false, 255, true) != 0)
            return kNoMemory;
        // With no masks read, the list holds only its one empty mask, and that mask is selected.
        masks->Select(masksRead ? std::clamp<int32_t>(LoadI16(file, 34), 0, masks->Count() - 1) : 0);
        paper.ExchangeLayerStack(std::move(layers));
        paper.ExchangeMasks(std::move(masks));
        paper.ForgetHistory();
        // Without masks from the file, the selection switches keep the values the paper already
        // had.
        if (masksRead) {
            paper.selectionVisible = flags & kSelectionVisible;
            paper.selectionEnabled = flags & kSelectionEnabled;
        }
        paper.MasksChanged();
        // A stored index past the last layer selects the last one.
        paper.SelectLayer(image, std::clamp<int32_t>(LoadI16(file, 32), 0, paper.LastLayerIndex()));
        paper.RecomposeAll();
        paper.Events().RecordSessionStart(events::CurrentUtcTime());
        return kOk;
    } catch (const std::bad_alloc &) {
        return kNoMemory;
    } catch (const std::exception &) {
        return kException;
    }
}

int ReadPictureBytes(const std::filesystem::path &path, std::vector<uint8_t> &bytes)
{
    // No size limit is set here, so running out of memory is the only size failure.
    switch (ReadWholeFile(path, bytes, std::numeric_limits<uint64_t>::max())) {
    case WholeFileRead::Ok: return kOk;
    case WholeFileRead::Missing: return kNoFile;
    case WholeFileRead::CannotOpen: return kCannotOpen;
    case WholeFileRead::ReadFailed: return kShortRead;
    case WholeFileRead::TooLarge: return kNoMemory;
    }
    // Reached only for a value outside the cases listed.
    return kShortRead;
}

int ReadNativeFile(const std::filesystem::path &path, TPaper &paper, TFlowImage &image, const TStroke &pen)
{
    std::vector<uint8_t> bytes;
    if (const int code = ReadPictureBytes(path, bytes); code != kOk)
        return code;
    return ReadNativeBytes(bytes, path.string(), paper, image, pen);
}

} // namespace pv::fileio
