// Reading and writing the event file container.
#include "events/EventFile.h"

#include "events/BlockCompress.h"
#include "events/StreamWalk.h"
#include "pixkit.h"
#include "pixkit/common/thumbnail_chunk.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace pv::events {
namespace {

using namespace event_file;

// Written into a form-2 thumbnail's descriptor and passed to Scramble; a form-1 chunk carries
// zeros in the same three bytes.
constexpr uint8_t kScrambleGroup = 4, kScrambleMask = 0xA5, kScrambleStride = 3;
// Both the largest width or height WriteThumbnail accepts and the length of the longer side
// ThumbnailSize gives.
constexpr int32_t kThumbnailSide = pixkit::thumbnail::kMaxSide;

// Little-endian, with no bounds check: the caller must already know that four bytes exist at `at`.
// The top byte is widened before its shift so the shift stays unsigned; bytes 01 02 03 04 give
// 0x04030201.
uint32_t U32(std::span<const uint8_t> b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; }
uint16_t U16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
// Compares exactly four bytes, so four bytes must exist at `at`.
bool MagicIs(std::span<const uint8_t> b, size_t at, const char *magic) { return std::memcmp(b.data() + at, magic, 4) == 0; }

// Appends little-endian fields to a growing byte vector, mirroring U32 and U16 above.
class Writer {
public:
    std::vector<uint8_t> bytes;
    void Magic(const char *m) { bytes.insert(bytes.end(), m, m + 4); }
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
    }
    void U16(uint16_t v)
    {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(v >> 8));
    }
    void Bytes(std::span<const uint8_t> b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
    // Zero-fills up to the next multiple of four: a size of 13 becomes 16, and 16 stays 16.
    void PadTo4() { bytes.resize((bytes.size() + 3) & ~size_t(3), 0); }
};

// The same rounding as PadTo4, used for size fields so they match the padding written; 5 gives 8.
uint32_t Padded(size_t n) { return uint32_t((n + 3) & ~size_t(3)); }

// The callers have checked that the descriptor's bytes are present. out is written only after the
// pixels decode, so a failure leaves it as it was.
int ReadThumbnail(std::span<const uint8_t> chunk, EventThumbnail &out)
{
    // chunk: the 40-byte descriptor, then the stored data.
    const pixkit::thumbnail::Descriptor d = pixkit::thumbnail::ParseDescriptor(chunk.data());
    std::vector<uint8_t> pixels;
    if (pixkit::thumbnail::DecodePixels(d, chunk.subspan(pixkit::thumbnail::kDescriptorSize), pixels) !=
        pixkit::thumbnail::Decoded::Ok)
        return kThumbnailForm;
    out.form = d.form;
    out.paperWidth = d.paperWidth;
    out.paperHeight = d.paperHeight;
    out.width = d.width;
    out.height = d.height;
    out.pixels.resize(size_t(d.width) * size_t(d.height));
    // Each pixel is rebuilt from four little-endian bytes, the inverse of the split in
    // WriteThumbnail.
    for (size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = U32(pixels, i * 4);
    return kOk;
}

// Where one compressed block lies in the file and what it inflates to.
struct BlockPlace {
    size_t data;          // its compressed bytes in the file
    uint32_t packed, raw; // their count, and the count it inflates to
    uint32_t offset;      // where it belongs in the stream
};

// The header of the block at pos, which must start the stream at `offset` of a stream of
// `length` bytes; the code of its fault, else kOk with place and the block's whole size.
int ReadBlockHeader(std::span<const uint8_t> file, size_t pos, uint32_t length, uint64_t offset, BlockPlace &place,
                    size_t &blockSize)
{
    // A block header is 28 bytes: magic, size, offset, raw length, packed length and two zero
    // words. pos never lies past the file's end, because the caller advances only over bytes
    // already checked, so the subtraction cannot wrap.
    if (file.size() - pos < 28)
        return kReadFailed;
    if (!MagicIs(file, pos, "PBEV"))
        return kBadMagic;
    const uint32_t size = U32(file, pos + 4);
    // The size counts the bytes after the magic and the size field, so it must at least cover the
    // five header words that follow.
    if (size < 20)
        return kBadSize;
    // Computed in 64 bits so that a size near UINT32_MAX cannot wrap the sum.
    if (uint64_t(size) + 8 > file.size() - pos)
        return kReadFailed;
    // The initializer order is data, packed, raw, offset, while the file holds offset at +8, raw
    // at +12 and packed at +16. For a 150000-byte stream the blocks must start at 0, 65536 and
    // 131072, and the last must inflate to 150000 - 131072 = 18928. A packed count above size - 20
    // would read past the block.
    place = {pos + 28, U32(file, pos + 16), U32(file, pos + 12), U32(file, pos + 8)};
    // In stream order, each block exactly as long as what the stream still lacks allows.
    if (place.offset != offset || place.raw != std::min<uint64_t>(kBlockBytes, length - uint64_t(place.offset)) ||
        place.packed > size - 20)
        return kBlockData;
    // Adds the 8 bytes of magic and size field.
    blockSize = size_t(size) + 8;
    return kOk;
}

int ReadBlocks(const Workers &workers, std::span<const uint8_t> file, size_t pos, EventFileContents &out)
{
    // Fields of the "PEVP" header, counted from its magic: the stream length at +28, the block
    // count at +40 and the block size at +44.
    const uint32_t length = U32(file, pos + 28), blocks = U32(file, pos + 40), blockSize = U32(file, pos + 44);
    if (blocks == 0)
        return kNoEvents;
    if (blockSize != kBlockBytes)
        return kBlockSize;
    // A 150000-byte stream needs exactly 3 blocks. Because the count is nonzero, this also means
    // the length is at least 1.
    if (uint64_t(blocks) != (uint64_t(length) + kBlockBytes - 1) / kBlockBytes)
        return kBadSize; // the count must be the one the length gives
    pos += 56;
    // Every block's header first, then the blocks inflated at once into their places. A block
    // header that fails is reported only when every block before it inflates, as when the
    // blocks are read one after the other.
    std::vector<BlockPlace> places;
    // Stays kOk when every header is read; otherwise it holds the first fault, and places holds
    // only the blocks before it.
    int headerCode = kOk;
    uint64_t streamLength = 0;
    for (uint32_t i = 0; i < blocks; ++i) {
        BlockPlace place{};
        size_t size = 0;
        headerCode = ReadBlockHeader(file, pos, length, streamLength, place, size);
        if (headerCode != kOk)
            break;
        places.push_back(place);
        // When every header passes, the running sum of raw lengths ends equal to length.
        streamLength += place.raw;
        pos += size;
    }
    // Sized by the headers that passed, so every block's range lies inside the stream.
    out.stream.resize(streamLength);
    // Bytes rather than vector<bool>, so workers setting neighbouring entries never share a packed
    // word.
    std::vector<uint8_t> inflated(places.size(), 0);
    // Each task writes only its own block's range of out.stream and its own flag.
    workers.ForEach(int64_t(places.size()), [&](int64_t i) {
        const BlockPlace &place = places[size_t(i)];
        inflated[size_t(i)] = pixkitDecompress(file.data() + place.data, place.packed, out.stream.data() + place.offset,
                                               place.raw) == PIXKIT_DECODE_OK;
    });
    // A block that fails to inflate takes precedence over a later header fault.
    if (std::find(inflated.begin(), inflated.end(), 0) != inflated.end())
        return kBlockData;
    if (headerCode != kOk)
        return headerCode;
    out.compressed = true;
    out.blockCount = blocks;
    // Just past the last block.
    out.end = pos;
    return kOk;
}

// Offsets are counted from the chunk's magic, for both "PEVP" and "PEVS". Offsets +20 and +22 are
// skipped, and the length at +28 is read by the callers.
void ReadHeaderFields(std::span<const uint8_t> file, size_t pos, EventFileHeader &header)
{
    header.paperWidth = int32_t(U32(file, pos + 8));
    header.paperHeight = int32_t(U32(file, pos + 12));
    header.generation = U16(file, pos + 16);
    header.flags = U16(file, pos + 18);
    header.stepCount = U32(file, pos + 24);
}

void WriteHeaderFields(Writer &w, const EventFileHeader &h, uint32_t length)
{
    w.U32(uint32_t(h.paperWidth));
    w.U32(uint32_t(h.paperHeight));
    // Clamped so that a file written here never declares a generation the reader refuses with
    // kGenerationTooNew.
    w.U16(std::min(h.generation, kGeneration));
    w.U16(h.flags);
    w.U16(3);
    w.U16(5);
    w.U32(h.stepCount);
    w.U32(length);
    w.U32(0);
    w.U32(0);
}

bool WriteThumbnail(Writer &w, const EventThumbnail &t)
{
    // Every check runs before anything is appended, so on false the writer is left untouched.
    if (t.width < 1 || t.width > kThumbnailSide || t.height < 1 || t.height > kThumbnailSide ||
        t.pixels.size() != size_t(t.width) * size_t(t.height))
        return false;
    std::vector<uint8_t> raw;
    raw.reserve(t.pixels.size() * 4);
    for (uint32_t p : t.pixels)
        for (int i = 0; i < 4; ++i)
            raw.push_back(uint8_t(p >> (8 * i)));
    std::optional<std::vector<uint8_t>> packed = CompressBlock(raw);
    if (!packed)
        return false;
    // Only form 2 is scrambled; any other form is written as form 1.
    const bool scrambled = t.form == 2;
    if (scrambled)
        pixkit::thumbnail::Scramble(*packed, kScrambleGroup, kScrambleMask, kScrambleStride);
    w.Magic("PTNL");
    // 40 descriptor bytes plus the padded data: 1001 packed bytes give 40 + 1004 = 1044.
    w.U32(40 + Padded(packed->size()));
    w.U16(scrambled ? 2 : 1);
    w.U16(0);
    for (uint8_t b : {scrambled ? kScrambleGroup : uint8_t(0), scrambled ? kScrambleMask : uint8_t(0),
                      scrambled ? kScrambleStride : uint8_t(0), uint8_t(0)})
        w.bytes.push_back(b);
    for (int32_t v : {t.paperWidth, t.paperHeight, t.width, t.height})
        w.U32(uint32_t(v));
    w.U32(uint32_t(packed->size()));
    w.U32(uint32_t(raw.size()));
    w.U32(0);
    w.U32(0);
    w.Bytes(*packed);
    w.PadTo4();
    return true;
}

} // namespace

// The bytes include the chunk's magic and size field.
std::optional<std::vector<uint8_t>> WriteThumbnailChunk(const EventThumbnail &thumbnail)
{
    Writer w;
    if (!WriteThumbnail(w, thumbnail))
        return std::nullopt;
    return std::move(w.bytes);
}

int ReadThumbnailChunk(std::span<const uint8_t> contents, EventThumbnail &out)
{
    // Too short to hold a descriptor; nothing is parsed.
    if (contents.size() < pixkit::thumbnail::kDescriptorSize)
        return kThumbnailForm;
    return ReadThumbnail(contents, out);
}

// Sides below 1 count as 1, and the products are taken in 64 bits. A 1000 x 500 paper gives 256 x
// 128, and a 3000 x 1 paper gives 256 x 1 because the short side never drops below 1.
void ThumbnailSize(int32_t paperWidth, int32_t paperHeight, int32_t &width, int32_t &height)
{
    const int64_t pw = std::max(paperWidth, 1), ph = std::max(paperHeight, 1);
    width = pw >= ph ? kThumbnailSide : int32_t(std::max<int64_t>(1, pw * kThumbnailSide / ph));
    height = pw >= ph ? int32_t(std::max<int64_t>(1, ph * kThumbnailSide / pw)) : kThumbnailSide;
}

namespace {

int ReadContents(const Workers &workers, std::span<const uint8_t> file, EventFileContents &out, bool withThumbnail)
{
    try {
        size_t pos = 0;
        // No chunk accepted here is shorter than 40 bytes: "PEVS" needs 40, "PEVP" needs 56 and
        // "PTNL" needs 48.
        if (file.size() < 40)
            return kReadFailed;
        if (MagicIs(file, 0, "PTNL")) {
            const uint32_t size = U32(file, 4);
            // Too small to hold the descriptor.
            if (size < 40)
                return kThumbnailForm;
            if (uint64_t(size) + 8 > file.size())
                return kThumbnailPastEnd;
            // A thumbnail that is not asked for is skipped undecoded, but its size is still
            // checked.
            if (withThumbnail) {
                EventThumbnail thumbnail;
                if (const int code = ReadThumbnail(file.subspan(8, size), thumbnail); code != kOk)
                    return code;
                out.thumbnail = std::move(thumbnail);
            }
            pos = size_t(size) + 8;
            // A file that ends exactly after the thumbnail is told apart from one that ends inside
            // the next chunk.
            if (file.size() - pos < 40)
                return pos == file.size() ? kThumbnailEnded : kReadFailed;
        }
        if (MagicIs(file, pos, "PEVP")) {
            if (file.size() - pos < 56)
                return kReadFailed;
            // The "PEVP" header has a fixed size; the blocks follow it at pos + 56.
            if (U32(file, pos + 4) != 48)
                return kBadSize;
            ReadHeaderFields(file, pos, out.header);
            if (out.header.generation > kGeneration)
                return kGenerationTooNew;
            return ReadBlocks(workers, file, pos, out);
        }
        if (MagicIs(file, pos, "PEVS")) {
            const uint32_t size = U32(file, pos + 4);
            // At least 40 bytes remain here, checked above, so the header fields and the length at
            // +28 can be read.
            ReadHeaderFields(file, pos, out.header);
            if (out.header.generation > kGeneration)
                return kGenerationTooNew;
            // Only "PEVS" is checked for flags; the writer clears them for this chunk.
            if (out.header.flags != 0)
                return kPevsFlags;
            const uint32_t length = U32(file, pos + 28);
            // The size must cover the 32 header bytes after the size field plus the stream. The
            // subtraction runs only after size >= 32 holds.
            if (size < 32 || size - 32 < length)
                return kBadSize;
            // file.size() - pos is at least 40 here, so this cannot wrap.
            if (uint64_t(length) > file.size() - pos - 40)
                return kPevsShort;
            out.stream.assign(file.begin() + ptrdiff_t(pos + 40), file.begin() + ptrdiff_t(pos + 40 + length));
            // The trailing padding may be cut off. With size 40 and a 5-byte stream that ends the
            // file, end is pos + 45, not pos + 48.
            out.end = std::min<uint64_t>(file.size(), pos + 8 + uint64_t(size));
            return kOk;
        }
        return kBadMagic;
    } catch (const std::bad_alloc &) {
        return kNoMemory;
    }
}

} // namespace

int ReadEventFile(const Workers &workers, std::span<const uint8_t> file, EventFileContents &out, bool withThumbnail)
{
    // Cleared first, so the contents never carry fields from a previous call.
    out = {};
    const int code = ReadContents(workers, file, out, withThumbnail);
    if (code != kOk)
        out = {}; // never a half-read stream
    return code;
}

std::optional<std::vector<uint8_t>> WriteEventFile(const Workers &workers, const EventFileHeader &header,
                                                   std::span<const uint8_t> stream, bool compressed,
                                                   const EventThumbnail *thumbnail, int &code)
{
    code = kOk;
    if (stream.empty()) {
        code = kNoEvents;
        return std::nullopt;
    }
    // The bound keeps the stream length, plus header and padding, inside the 32-bit size fields,
    // for example 32 + Padded(length) for "PEVS".
    if (stream.size() > UINT32_MAX - 64 || !WalkStream(stream).valid()) {
        code = kInvalidStream;
        return std::nullopt;
    }
    try {
        Writer w;
        // A thumbnail that fails appends nothing, so the event chunk then starts the file.
        if (thumbnail)
            WriteThumbnail(w, *thumbnail); // a thumbnail that cannot be made does not stop the save
        const uint32_t length = uint32_t(stream.size());
        if (compressed) {
            // At least 1, because an empty stream was refused above.
            const uint32_t blocks = uint32_t((uint64_t(length) + kBlockBytes - 1) / kBlockBytes);
            w.Magic("PEVP");
            w.U32(48);
            WriteHeaderFields(w, header, length);
            w.U32(blocks);
            w.U32(kBlockBytes);
            w.U32(0);
            w.U32(0);
            // The blocks are independent: compressed at once, then written in order.
            std::vector<std::optional<std::vector<uint8_t>>> packed(blocks);
            // Each task fills only its own slot. The output is assembled by index afterwards, so
            // the bytes do not depend on the order in which the workers run.
            workers.ForEach(blocks, [&](int64_t i) {
                const size_t offset = size_t(i) * kBlockBytes;
                // Only the last block can be shorter: for 150000 bytes, block 2 starts at 131072
                // and holds 18928 bytes.
                packed[size_t(i)] = CompressBlock(stream.subspan(offset, std::min<size_t>(kBlockBytes, length - offset)));
            });
            // Room for every block at once: growing the file block by block would copy it
            // over and over.
            size_t total = w.bytes.size();
            for (const std::optional<std::vector<uint8_t>> &block : packed)
                total += block ? 28 + Padded(block->size()) : 0;
            w.bytes.reserve(total);
            for (uint32_t i = 0; i < blocks; ++i) {
                const std::optional<std::vector<uint8_t>> &block = packed[i];
                // A block that could not be compressed is reported as kNoMemory.
                if (!block) {
                    code = kNoMemory;
                    return std::nullopt;
                }
                const uint32_t offset = i * kBlockBytes;
                w.Magic("PBEV");
                // 20 plus the padded data, which keeps the reader's check that the packed count is
                // at most size - 20.
                w.U32(Padded(block->size()) + 20);
                w.U32(offset);
                w.U32(std::min<uint32_t>(kBlockBytes, length - offset));
                w.U32(uint32_t(block->size()));
                w.U32(0);
                w.U32(0);
                w.Bytes(*block);
                w.PadTo4();
            }
        } else {
            w.Magic("PEVS");
            w.U32(32 + Padded(length));
            EventFileHeader plain = header;
            // The reader refuses a "PEVS" chunk whose flags are not zero.
            plain.flags = 0;
            WriteHeaderFields(w, plain, length);
            w.Bytes(stream);
            w.PadTo4();
        }
        return std::move(w.bytes);
    } catch (const std::bad_alloc &) {
        code = kNoMemory;
        return std::nullopt;
    }
}

} // namespace pv::events
