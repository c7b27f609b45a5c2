// The native file: a picture written and read back is the same picture (layers with offsets,
// modes and dither, pixel and uniform tiles, masks with and without content, the switches, the
// counters); the chunks a plain picture is written as, its layer record the one the clipboard
// carries; names in code page 932; the header's limits; damage after the header costing only what it hits, with its
// messages; a failed save keeping the old file; and a recorded picture saved, reopened, painted
// on and saved again replaying to what it shows.
#include "fileio/NativeFile.h"

#include "../document/PictureState.h"

#include "canvas/StrokeInput.h"
#include "events/EventFile.h"
#include "events/EventFileIo.h"
#include "fileio/ClipboardRecords.h"
#include "fileio/ChunkBytes.h"
#include "platform/WholeFile.h"
#include "raster/SLayerParam.h"
#include "tools/PenKinds.h"

#include "pixkit.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

#include <filesystem>
#include <fstream>

namespace pv::test {
namespace {

// Reads the whole file with a 1 GiB cap. A read that is not Ok records a non-fatal failure, and
// the function still returns, so the caller's own checks go on to report what is missing.
std::vector<uint8_t> FileBytes(const std::filesystem::path &path)
{
    std::vector<uint8_t> bytes;
    EXPECT_EQ(WholeFileRead::Ok, ReadWholeFile(path, bytes, 1u << 30));
    return bytes;
}

// The magics of the chunks in file order.
std::vector<std::string> Chunks(std::span<const uint8_t> file)
{
    std::vector<std::string> magics;
    // Each chunk is a four-byte magic, a 32-bit body size at offset 4, then the body, so the next
    // chunk starts 8 + size bytes on. A header chunk with size 48 puts the next chunk at 56. The
    // sum is kept in 64 bits, and the loop stops once fewer than 8 bytes remain.
    for (uint64_t at = 0; at + 8 <= file.size(); at += 8 + uint64_t(fileio::LoadU32(file, at + 4)))
        magics.emplace_back(reinterpret_cast<const char *>(file.data() + at), 4);
    return magics;
}

// A picture of 100 x 70 with three layers and two masks, not recorded.
void Paint(Picture &p)
{
    TPaper &paper = *p.paper;
    // The events are reset before the paper is set up, so the picture is not recorded and its save
    // flags leave out kEvents.
    paper.Events().Reset();
    ASSERT_TRUE(paper.InitPaper("painted", p.image, 150, 100, 70, 100, 70));
    paper.SetPaperColour(0x336699);
    // Layer 0: one red block across a tile border, the rest uniform.
    CBlockVMTC &bottom = *paper.LayerAt(0)->Image();
    // The low byte varies with x * 3 + y. At (25, 20) that is 95, giving 0xFFCC005F; the largest,
    // at (44, 49), is 181, so the green byte is never touched.
    for (int32_t y = 20; y < 50; ++y)
        for (int32_t x = 25; x < 45; ++x)
            ASSERT_TRUE(bottom.WritePixel(x, y, 0xFFCC0000 | uint32_t(x * 3 + y)));
    // Layer 1: larger than the paper (offsets), multiply, half opacity, protected, dithered.
    ASSERT_EQ(1, paper.AddLayer(p.image, 1, 140, 90, 0, 128, true, false));
    CLayerData &big = *paper.LayerAt(1);
    big.offsetX = 20, big.offsetY = 10;
    big.protectTransparency = true;
    // The layer's random state is compared after reading, so dither settings must survive the
    // round trip.
    ASSERT_TRUE(paper.SetLayerDither(1, true, 77, 12345, false));
    // Every tile is set uniform, then one pixel is written in the far corner. That corner tile
    // alone needs memory, which the allocated-tile comparison checks.
    big.Image()->SetEveryTile(0x80102030);
    ASSERT_TRUE(big.Image()->WritePixel(139, 89, 0xFF00FF00));
    // Layer 2: a mode above the first four, hidden, with a name of its own.
    ASSERT_EQ(2, paper.AddLayer(p.image, 2, 100, 70, 19, 255, false, false));
    // The half-width katakana name must go through code page 932 and come back unchanged.
    ASSERT_TRUE(paper.RenameLayer(2, "上のﾚｲﾔ", false));
    ASSERT_TRUE(paper.LayerAt(2)->Image()->WritePixel(5, 5, 0xFF000000));
    paper.Layers().SetNameCounter(7);
    // Masks: an ellipse selected, and an empty second mask.
    ASSERT_TRUE(paper.SelectShape(Figure::Ellipse, {10, 10}, {60, 40}, MaskMode::Replace, false));
    paper.Masks().InsertNew(1);
    paper.Masks().Select(0);
    paper.selectionVisible = true;
    paper.selectionEnabled = false;
    // Layer 1 is selected last, so it is the active layer when the picture is written.
    ASSERT_TRUE(paper.SelectLayer(p.image, 1));
}

TEST(NativeFile, APictureComesBackAsItWasWritten)
{
    TempFolder folder;
    Picture written;
    Paint(written);
    // An ASSERT inside Paint only returns from Paint, so the test must stop here itself.
    ASSERT_FALSE(HasFatalFailure());
    TPaper &paper = *written.paper;
    // SaveFlags picks the chunks from the paper's state. This picture has masks and no recording,
    // so the flags are layers, thumbnail and masks.
    const uint32_t flags = fileio::SaveFlags(paper);
    EXPECT_EQ(fileio::native::kLayers | fileio::native::kThumbnail | fileio::native::kMasks, flags);
    ASSERT_TRUE(fileio::WriteNativeFile(folder / "p.pci", paper, flags));

    Picture read;
    ASSERT_EQ(fileio::native::kOk, fileio::ReadNativeFile(folder / "p.pci", *read.paper, read.image, read.pen));
    // The streamed message is evaluated only when the check fails, that is when there is at least
    // one warning, so front() always has an element.
    EXPECT_TRUE(read.messages.warnings.empty()) << read.messages.warnings.front();
    // Difference returns an empty string when the two states match.
    EXPECT_EQ("", Difference(StateOf(paper), StateOf(*read.paper)));
    const TPaper &back = *read.paper;
    EXPECT_EQ(150, back.resolution);
    EXPECT_EQ(7, back.Layers().NameCounter());
    EXPECT_EQ(paper.Masks().NameCounter(), read.paper->Masks().NameCounter());
    EXPECT_EQ(2, read.paper->Masks().Count());
    EXPECT_EQ("上のﾚｲﾔ", back.LayerAt(2)->name);
    EXPECT_EQ(paper.LayerAt(1)->random.current, back.LayerAt(1)->random.current);
    EXPECT_EQ(paper.LayerAt(1)->paperWidth, back.LayerAt(1)->paperWidth);
    EXPECT_TRUE(back.selectionVisible);
    EXPECT_FALSE(back.selectionEnabled);
    // Tiles that were uniform are uniform again, not memory.
    for (int32_t i = 0; i < back.LayerCount(); ++i)
        EXPECT_EQ(paper.LayerAt(i)->Image()->AllocatedTiles(), back.LayerAt(i)->Image()->AllocatedTiles()) << i;
    EXPECT_FALSE(back.Events().IsRecording()) << "a file without events is not recorded";
}

TEST(NativeFile, APlainPictureIsItsHeaderThumbnailAndOneLayer)
{
    TempFolder folder;
    Picture p;
    // With a single pixel written, the first tile holds pixels and the other three tiles stay
    // uniform.
    ASSERT_TRUE(p.paper->InitPaper("plain", p.image, 72, 64, 48, 64, 48));
    p.paper->Events().Reset();
    ASSERT_TRUE(p.paper->LayerAt(0)->Image()->WritePixel(3, 3, 0xFF123456));
    const uint32_t flags = fileio::SaveFlags(*p.paper);
    ASSERT_TRUE(fileio::WriteNativeFile(folder / "p.pci", *p.paper, flags));
    const std::vector<uint8_t> file = FileBytes(folder / "p.pci");
    // Offset 24 is the header's flags word, the same place Header() writes its flags.
    EXPECT_EQ(0x0105u, fileio::LoadU32(file, 24));
    // Two tiles across and down: the first a pixel run, the other three one uniform run.
    EXPECT_EQ((std::vector<std::string>{"PPIM", "PTNL", "PLYR", "PBIM", "PBIM"}), Chunks(file));
    // The library's probes, which file browsers use, read the same header and thumbnail.
    PixkitImageType type{};
    // Both library probes return 0 on success and read the file on their own, independent of the
    // reader under test.
    ASSERT_EQ(0, pviGetType((folder / "p.pci").c_str(), &type));
    EXPECT_EQ(64, type.width);
    EXPECT_EQ(48, type.height);
    void *header = nullptr, *pixels = nullptr;
    ASSERT_EQ(0, pvGetThumbnail((folder / "p.pci").c_str(), &header, &pixels));
    // The second 32-bit integer of the returned header is the thumbnail's width. Both buffers come
    // from the library and go back through pixkitLocalFree.
    EXPECT_EQ(256, static_cast<const int32_t *>(header)[1]) << "the thumbnail's width";
    pixkitLocalFree(header);
    pixkitLocalFree(pixels);
}

TEST(NativeFile, LayerNamesArePaddedToWholeWords)
{
    TempFolder folder;
    const struct {
        const char *name;
        uint32_t sizeField;
    } cases[] = {{"abc", 76}, {"abcd", 80}, {"", 76}};
    for (const auto &c : cases) {
        Picture p;
        ASSERT_TRUE(p.paper->InitPaper("names", p.image, 72, 32, 32, 32, 32));
        ASSERT_TRUE(p.paper->RenameLayer(0, c.name, false));
        ASSERT_TRUE(fileio::WriteNativeFile(folder / "n.pci", *p.paper, fileio::native::kLayers));
        const std::vector<uint8_t> file = FileBytes(folder / "n.pci");
        ASSERT_GE(file.size(), 64u);
        // With kLayers alone there is no thumbnail, so the layer record comes straight after the
        // 56 bytes of the header chunk.
        ASSERT_TRUE(fileio::MagicAt(file, 56, "PLYR"));
        EXPECT_EQ(c.sizeField, fileio::LoadU32(file, 60)) << c.name;
        // The clipboard carries the same record, flagged as its own.
        std::vector<uint8_t> clipboard = fileio::PackLayerAttributes(*p.paper->LayerAt(0));
        // The clipboard record is the whole chunk: the 8 bytes of magic and size, then the body.
        ASSERT_EQ(8 + c.sizeField, clipboard.size()) << c.name;
        EXPECT_EQ(fileio::kClipboardLayerFlag, clipboard[12] & fileio::kClipboardLayerFlag) << c.name;
        // Clearing the clipboard's own flag bit must leave a record byte for byte equal to the one
        // in the file.
        clipboard[12] &= uint8_t(~fileio::kClipboardLayerFlag);
        EXPECT_EQ(std::vector<uint8_t>(file.begin() + 56, file.begin() + 56 + ptrdiff_t(clipboard.size())), clipboard) << c.name;
    }
}

// Names are UTF-8 in memory and code page 932 in the file, as the format has them: the layer
// and mask records hold those bytes and their length and give the name back; a character the
// code page lacks is stored as '?'.
TEST(NativeFile, NamesAreStoredInCodePage932)
{
    TempFolder folder;
    const struct {
        const char *name;
        std::string stored;
        const char *back;
    } cases[] = {
        {"背", "\x94\x77", "背"},
        {"(背景)", "(\x94\x77\x8c\x69)", "(背景)"},
        {"ﾚｲﾔ1", "\xda\xb2\xd4" "1", "ﾚｲﾔ1"},
        {"透明度", "\x93\xa7\x96\xbe\x93\x78", "透明度"},
        {"絵🎨", "\x8a\x47?", "絵?"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Picture p;
        ASSERT_TRUE(p.paper->InitPaper("names", p.image, 72, 8, 8, 8, 8));
        p.paper->Events().Reset();
        // The names are set directly rather than through RenameLayer, so the same string reaches
        // the layer and the mask.
        p.paper->LayerAt(0)->name = c.name;
        p.paper->Masks().At(0)->name = c.name;
        ASSERT_TRUE(fileio::WriteNativeFile(folder / "n.pci", *p.paper, fileio::native::kLayers | fileio::native::kMasks));
        const std::vector<uint8_t> file = FileBytes(folder / "n.pci");
        for (const char *magic : {"PLYR", "PMSK"}) {
            const std::optional<uint64_t> at = fileio::FindNativeChunk(file, magic);
            ASSERT_TRUE(at) << magic;
            // The 16-bit field counts the stored bytes plus the terminator. "背" takes two bytes in
            // code page 932, so the field holds 3.
            EXPECT_EQ(c.stored.size() + 1, fileio::LoadU16(file, *at + 60)) << magic;
            const auto name = file.begin() + ptrdiff_t(*at + fileio::native::kRecordSize);
            EXPECT_EQ(c.stored + '\0', std::string(name, name + ptrdiff_t(c.stored.size() + 1))) << magic;
        }
        Picture read;
        ASSERT_EQ(fileio::native::kOk, fileio::ReadNativeFile(folder / "n.pci", *read.paper, read.image, read.pen));
        EXPECT_EQ(c.back, read.paper->LayerAt(0)->name);
        EXPECT_EQ(c.back, read.paper->Masks().At(0)->name);
        const std::optional<fileio::ClipboardLayer> pasted =
            fileio::UnpackLayerAttributes(fileio::PackLayerAttributes(*p.paper->LayerAt(0)));
        ASSERT_TRUE(pasted);
        EXPECT_EQ(c.back, pasted->name) << "the clipboard carries the same record";
    }
}

// A header alone, as the header writer makes it, with the given size and flags.
std::vector<uint8_t> Header(int32_t width, int32_t height, uint32_t flags = 0)
{
    fileio::ByteWriter w;
    // The fields are: magic, body size 48, width, height, the revision at offset 16, two 16-bit
    // fields, the flags at 24, and a 32-bit value at 28. Flags of 0 mean the file declares no
    // layers.
    w.Magic("PPIM");
    w.U32(48);
    w.I32(width);
    w.I32(height);
    w.U32(1);
    w.U16(3);
    w.U16(5);
    w.U32(flags);
    w.U32(0xFFFFFF);
    w.Zeros(28);
    return std::move(w.bytes);
}

void AddChunk(std::vector<uint8_t> &file, const char *magic, uint32_t size, size_t present)
{
    fileio::ByteWriter w;
    w.Magic(magic);
    w.U32(size);
    // Only `present` bytes of body are written, so the size field can claim more than the file
    // holds.
    w.Zeros(present);
    file.insert(file.end(), w.bytes.begin(), w.bytes.end());
}

TEST(NativeFile, TheHeaderDecidesWhetherThePictureOpens)
{
    // Copies the header into a writer, so one 32-bit field can be overwritten in place.
    const auto patched = [](size_t at, uint32_t value) {
        std::vector<uint8_t> file = Header(10, 10);
        fileio::ByteWriter w;
        w.bytes = file;
        w.PatchU32(at, value);
        return w.bytes;
    };
    const struct {
        const char *what;
        std::vector<uint8_t> file;
        int code;
    } cases[] = {
        {"widest", Header(10000, 1), fileio::native::kOk},
        {"too wide", Header(10001, 1), fileio::native::kTooLarge},
        {"too tall", Header(1, 10001), fileio::native::kTooLarge},
        {"no width", Header(0, 5), fileio::native::kTooLarge},
        {"negative", Header(-3, 5), fileio::native::kTooLarge},
        {"short", [] {
             std::vector<uint8_t> file = Header(10, 10);
             // 55 bytes is one short of the 56 that a header chunk with body size 48 spans.
             file.resize(55);
             return file;
         }(),
         fileio::native::kShortFile},
        {"magic", patched(0, 0x4D495051), fileio::native::kBadMagic},
        {"size field", patched(4, 52), fileio::native::kBadHeaderSize},
        {"revision", patched(16, 2), fileio::native::kTooNew},
    };
    for (const auto &c : cases) {
        Picture p;
        EXPECT_EQ(c.code, fileio::ReadNativeBytes(c.file, "h", *p.paper, p.image, p.pen)) << c.what;
        if (c.code == fileio::native::kOk) {
            // Flags of 0 declare no layers, so a successful open must build a fresh layer and an
            // empty mask.
            EXPECT_EQ(1, p.paper->LayerCount()) << "a file without layers opens with a new one";
            EXPECT_EQ(1, p.paper->Masks().Count()) << "and one empty mask";
        }
    }
}

TEST(NativeFile, DamageAfterTheHeaderCostsOnlyWhatItHits)
{
    // A good layer to keep in front of the damage.
    TempFolder folder;
    Picture source;
    ASSERT_TRUE(source.paper->InitPaper("good", source.image, 72, 40, 30, 40, 30));
    ASSERT_TRUE(source.paper->LayerAt(0)->Image()->WritePixel(1, 1, 0xFF0000FF));
    ASSERT_TRUE(fileio::WriteNativeFile(folder / "g.pci", *source.paper, fileio::native::kLayers));
    const std::vector<uint8_t> good = FileBytes(folder / "g.pci");

    const auto withTail = [&](auto addTail) {
        std::vector<uint8_t> file = good;
        addTail(file);
        return file;
    };
    const struct {
        const char *what;
        std::vector<uint8_t> file;
        std::vector<std::string> messages;
        int32_t layers;
    } cases[] = {
        {"a thumbnail and two unknown chunks",
         withTail([](auto &f) {
             // Truncating at 56 keeps the header, whose flags still declare layers, and drops
             // every layer chunk.
             f.resize(56);
             AddChunk(f, "PTNL", 0, 0);
             AddChunk(f, "ABCD", 4, 4);
             AddChunk(f, "WXYZ", 0, 0);
         }),
         {"2個の未知のﾃﾞｰﾀﾌﾞﾛｯｸを無視しました!  (id = WXYZ)", "読み込み中にｴﾗｰが検出されました! (err=16)"},
         1},
        {"a run without its record",
         withTail([](auto &f) {
             f.resize(56);
             // A pixel run with no layer record before it has no layer to go to. It is reported as
             // err=2, and a new layer replaces the missing one.
             AddChunk(f, "PBIM", 32, 32);
         }),
         {"読み込み中にｴﾗｰが検出されました! (err=2)"},
         1},
        {"a chunk past the end, after a good layer",
         withTail([](auto &f) { AddChunk(f, "ABCD", 1000, 8); }),
         {"1個の未知のﾃﾞｰﾀﾌﾞﾛｯｸを無視しました!  (id = ABCD)", "読み込み中にｴﾗｰが検出されました! (err=11)"},
         1},
        {"a layer record cut short",
         withTail([](auto &f) { AddChunk(f, "PLYR", 72, 20); }),
         {"ﾚｲﾔの読み込みに失敗しました! (err=9)", "読み込み中にｴﾗｰが検出されました! (err=11)"},
         1},
        {"a record of a newer generation, then its runs met as strays",
         withTail([&](auto &f) {
             const size_t at = f.size();
             f.insert(f.end(), good.begin() + 56, good.end());
             // Byte 62 of the copied layer chunk is changed to 2. The record is then refused
             // (err=12), and the runs behind it, now without a layer, are reported as err=2.
             f[at + 62] = 2;
         }),
         {"ﾚｲﾔの読み込みに失敗しました! (err=12)", "読み込み中にｴﾗｰが検出されました! (err=2)"},
         1},
        {"a good second copy of the layer", withTail([&](auto &f) { f.insert(f.end(), good.begin() + 56, good.end()); }), {}, 2},
    };
    for (const auto &c : cases) {
        Picture p;
        EXPECT_EQ(fileio::native::kOk, fileio::ReadNativeBytes(c.file, "d", *p.paper, p.image, p.pen)) << c.what;
        EXPECT_EQ(c.messages, p.messages.warnings) << c.what;
        EXPECT_EQ(c.layers, p.paper->LayerCount()) << c.what;
        // Only cases whose description contains "good layer" check that the pixel written at (1,
        // 1) survived.
        if (std::string(c.what).find("good layer") != std::string::npos) {
            EXPECT_EQ(0xFF0000FFu, p.paper->LayerAt(0)->Image()->Pixel(1, 1)) << c.what;
        }
    }
}

TEST(NativeFile, AFailedSaveKeepsTheOldFile)
{
    TempFolder folder;
    Picture p;
    ASSERT_TRUE(p.paper->InitPaper("kept", p.image, 72, 32, 32, 32, 32));
    const std::filesystem::path path = folder / "k.pci";
    ASSERT_TRUE(fileio::WriteNativeFile(path, *p.paper, fileio::native::kLayers));
    const std::vector<uint8_t> before = FileBytes(path);
    // Events asked for where there are none to write: the save fails as a whole.
    p.paper->Events().Reset();
    std::string problem;
    EXPECT_FALSE(fileio::WriteNativeFile(path, *p.paper, fileio::native::kLayers | fileio::native::kEvents, &problem));
    EXPECT_FALSE(problem.empty());
    EXPECT_EQ(before, FileBytes(path));
    // Only k.pci may remain in the folder, so whatever the failed save wrote to the side is gone.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(folder / ""), std::filesystem::directory_iterator()))
        << "no temporary file is left";
}

// Draws a stroke with the pen from (x0, y0) to (x1, y1) in eight steps.
void Stroke(Picture &p, float x0, float y0, float x1, float y1)
{
    StrokeInput input(*p.paper, p.image, p.pen);
    ASSERT_TRUE(input.Down(x0, y0, 1, 0, false));
    for (int i = 1; i <= 8; ++i)
        input.Move(x0 + (x1 - x0) * float(i) / 8, y0 + (y1 - y0) * float(i) / 8, 1);
    ASSERT_TRUE(input.Up(x1, y1));
}

// The picture a stream replays to.
std::unique_ptr<Replay> Replayed(std::span<const uint8_t> stream, uint32_t steps)
{
    auto replay = std::make_unique<Replay>(stream, steps);
    // Replay must start, then play every step to the end before its picture is compared.
    EXPECT_EQ(PlaybackStart::Started, replay->start);
    EXPECT_EQ(PlaybackStep::Finished, PlayToEnd(replay->player, replay->now));
    return replay;
}

TEST(NativeFile, ARecordedPictureGoesOnRecordingAcrossSaves)
{
    TempFolder folder;
    const std::filesystem::path path = folder / "r.pci";
    {
        Picture first;
        first.pen.ApplyDefaults(kPenPencil);
        first.pen.SetMaxRadius(3);
        // No events reset here, so the paper records and SaveFlags must include kEvents.
        ASSERT_TRUE(first.paper->InitPaper("recorded", first.image, 72, 80, 60, 80, 60));
        Stroke(first, 5, 5, 70, 50);
        ASSERT_TRUE(first.paper->SelectShape(Figure::Rectangle, {10, 10}, {30, 25}, MaskMode::Replace, true));
        const uint32_t flags = fileio::SaveFlags(*first.paper);
        ASSERT_TRUE(flags & fileio::native::kEvents);
        ASSERT_TRUE(fileio::WriteNativeFile(path, *first.paper, flags));
    }
    PictureState painted;
    {
        Picture second;
        // The second picture uses the same pen settings as the first, so its stroke is drawn
        // alike.
        second.pen.ApplyDefaults(kPenPencil);
        second.pen.SetMaxRadius(3);
        ASSERT_EQ(fileio::native::kOk, fileio::ReadNativeFile(path, *second.paper, second.image, second.pen));
        ASSERT_TRUE(second.paper->Recording()) << "the recording goes on";
        Stroke(second, 70, 5, 5, 50);
        ASSERT_TRUE(second.paper->SetLayerOpacity(0, 200, true));
        ASSERT_TRUE(fileio::WriteNativeFile(path, *second.paper, fileio::SaveFlags(*second.paper)));
        // The state is taken after the second save. It is compared both with the reopened file and
        // with the replay of that file's events.
        painted = StateOf(*second.paper);
    }
    Picture third;
    ASSERT_EQ(fileio::native::kOk, fileio::ReadNativeFile(path, *third.paper, third.image, third.pen));
    EXPECT_EQ("", Difference(painted, StateOf(*third.paper)));
    ASSERT_TRUE(third.paper->Recording());
    // The events in the file replay, on an empty paper, to the picture the file holds.
    const std::vector<uint8_t> file = FileBytes(path);
    uint64_t at = 0;
    // Walks the chunks the same way as Chunks until the events chunk, and reads the event file
    // from there.
    while (at + 8 <= file.size() && !fileio::MagicAt(file, at, "PEVP"))
        at += 8 + uint64_t(fileio::LoadU32(file, at + 4));
    events::EventFileContents contents;
    ASSERT_EQ(events::event_file::kOk, events::ReadEventFile(Workers::One(), std::span(file).subspan(at), contents));
    const std::unique_ptr<Replay> replay = Replayed(contents.stream, contents.header.stepCount);
    const PictureState played = StateOf(*replay->picture.paper);
    // The replayed picture, built from an empty paper, must match what the file shows.
    EXPECT_EQ("", Difference(painted, played, false));
}

TEST(NativeFile, SealedEventsAreDiscardedAndThePictureStillOpens)
{
    TempFolder folder;
    Picture p;
    ASSERT_TRUE(p.paper->InitPaper("sealed", p.image, 72, 40, 30, 40, 30));
    ASSERT_TRUE(p.paper->FillLayer(p.image, p.pen, 0x204080, true));
    // The picture without its events, then the events of a sealed recording behind it.
    ASSERT_TRUE(fileio::WriteNativeFile(folder / "s.pci", *p.paper, fileio::native::kLayers));
    const events::EventFileHeader header{40, 30, events::event_file::kGeneration, 0, 0};
    ASSERT_EQ(0, events::SaveEventFile(p.paper->Pool(), folder / "s.pe3", p.paper->Events(), header, true, nullptr, true));
    std::vector<uint8_t> file = FileBytes(folder / "s.pci");
    const std::vector<uint8_t> sealed = FileBytes(folder / "s.pe3");
    file.insert(file.end(), sealed.begin(), sealed.end());

    Picture read;
    // The picture must open despite the sealed events. It is not recorded, its pixels match, and
    // exactly one warning says event append mode could not be entered.
    ASSERT_EQ(fileio::native::kOk, fileio::ReadNativeBytes(file, "s", *read.paper, read.image, read.pen));
    EXPECT_FALSE(read.paper->Events().IsRecording());
    EXPECT_EQ(p.paper->LayerAt(0)->Image()->Pixel(5, 5), read.paper->LayerAt(0)->Image()->Pixel(5, 5));
    ASSERT_EQ(1u, read.messages.warnings.size());
    EXPECT_NE(std::string::npos, read.messages.warnings[0].find("ｲﾍﾞﾝﾄ追記ﾓｰﾄﾞに移行できませんでした!"));
}

} // namespace
} // namespace pv::test
