// Decoding the thumbnail chunk's data, and the scrambling of form 2.
#include "thumbnail_chunk.h"

#include "little_endian.h"
#include "pixkit.h"

#include <algorithm>

namespace pixkit::thumbnail {
namespace {

constexpr size_t kScramblePiece = 16384;

// A groupSize of 0 or 1 changes nothing. With 10 bytes and groupSize 4, bytes 0-3 and 4-7 are
// reversed and bytes 8-9 stay as they are.
void ReverseGroups(std::span<uint8_t> piece, uint8_t groupSize)
{
    if (groupSize < 2)
        return;
    for (size_t at = 0; at + groupSize <= piece.size(); at += groupSize)
        std::reverse(piece.begin() + ptrdiff_t(at), piece.begin() + ptrdiff_t(at + groupSize));
}

// A stride of 0 touches every byte and a stride of 2 touches bytes 0, 3, 6 and so on. XORing the
// same positions twice restores them.
void XorEvery(std::span<uint8_t> piece, uint8_t mask, uint8_t stride)
{
    if (mask == 0)
        return;
    for (size_t at = 0; at < piece.size(); at += size_t(stride) + 1)
        piece[at] ^= uint8_t(~mask);
}

// Pieces start at multiples of 16384, so group and XOR positions restart in each piece; 20000
// bytes give pieces of 16384 and 3616.
template <class Step> void ForEachPiece(std::span<uint8_t> data, Step &&step)
{
    for (size_t at = 0; at < data.size(); at += kScramblePiece)
        step(data.subspan(at, std::min(kScramblePiece, data.size() - at)));
}

} // namespace

Decoded CheckDescriptor(const Descriptor &d, uint64_t available)
{
    if (d.form != 1 && d.form != 2)
        return Decoded::BadForm;
    // The products are taken in 64 bits, so at most 256 x 256 x 4 = 262144 bytes can be requested.
    // tailBytes <= storedSize keeps the subtraction in DecodePixels from wrapping.
    const bool valid = d.width >= 1 && d.width <= kMaxSide && d.height >= 1 && d.height <= kMaxSide &&
                       uint64_t(d.uncompressedSize) == uint64_t(d.width) * uint64_t(d.height) * 4 &&
                       d.storedSize <= available && d.tailBytes <= d.storedSize && (d.form == 1 || d.groupSize >= 1);
    return valid ? Decoded::Ok : Decoded::BadDescriptor;
}

Descriptor ParseDescriptor(const uint8_t *bytes)
{
    // Bytes 2-3 and 32-39 of the descriptor are not read.
    return {LoadLE16(bytes), bytes[4], bytes[5], bytes[6], bytes[7],
            int32_t(LoadLE32(bytes + 8)), int32_t(LoadLE32(bytes + 12)),
            int32_t(LoadLE32(bytes + 16)), int32_t(LoadLE32(bytes + 20)),
            LoadLE32(bytes + 24), LoadLE32(bytes + 28)};
}

Decoded DecodePixels(const Descriptor &d, std::span<const uint8_t> stored, std::vector<uint8_t> &pixels)
{
    if (const Decoded check = CheckDescriptor(d, stored.size()); check != Decoded::Ok)
        return check;
    // The bytes are copied because Unscramble works in place and stored is read-only; the tail
    // bytes are left out.
    std::vector<uint8_t> compressed(stored.begin(), stored.begin() + ptrdiff_t(d.storedSize - d.tailBytes));
    if (d.form == 2)
        Unscramble(compressed, d.groupSize, d.mask, d.stride);
    // The output is sized before decompressing, because the decompressor must produce exactly
    // uncompressedSize bytes.
    pixels.assign(d.uncompressedSize, 0);
    if (pixkitDecompress(compressed.data(), compressed.size(), pixels.data(), pixels.size()) != PIXKIT_DECODE_OK)
        return Decoded::BadData;
    return Decoded::Ok;
}

void Scramble(std::span<uint8_t> data, uint8_t groupSize, uint8_t mask, uint8_t stride)
{
    ForEachPiece(data, [&](std::span<uint8_t> piece) {
        ReverseGroups(piece, groupSize);
        XorEvery(piece, mask, stride);
    });
}

// The XOR is undone first because Scramble applied it after reversing; both use the same pieces,
// so their boundaries match.
void Unscramble(std::span<uint8_t> data, uint8_t groupSize, uint8_t mask, uint8_t stride)
{
    ForEachPiece(data, [&](std::span<uint8_t> piece) {
        XorEvery(piece, mask, stride);
        ReverseGroups(piece, groupSize);
    });
}

} // namespace pixkit::thumbnail
