// The bytes a picture or a layer travels in on the clipboard: the picture as a packed DIB (the
// 40-byte info header, then the rows, bottom row first, no file header), which any program
// takes and gives; and two records only this program writes, the attributes of a copied layer
// ("pvLayerAttr": the native file's layer record with bit 6 of its flags set) and the box a
// copy was cut from ("pvClipBox": left, top, right, bottom as four little-endian int32 in the
// source paper's coordinates). The desktop shell moves these bytes to and from the clipboard;
// nothing here knows a clipboard.
//
// Every unpacker takes untrusted bytes: what it cannot vouch for it refuses, and it never reads
// past the bytes it was given. Compressed DIBs (RLE, JPEG, PNG) are not taken.
#pragma once

#include "document/CLayerData.h"
#include "document/LayerPlacement.h"
#include "raster/TMTC.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pv::fileio {

// The rectangle (clipped to the image) as a packed DIB: 32 bits keep the four bytes of each
// pixel as they are, 24 bits take blue, green and red in rows padded to 4. Empty when nothing
// of the rectangle lies on the image or memory runs out.
std::vector<uint8_t> PackClipboardDib(const TMTC &image, SExtent rect, bool withAlpha);

// A packed DIB from any program as an upright 32-bit image: info headers of 40, 108 and 124
// bytes and the 12-byte core header; 1, 4, 8, 16, 24 and 32 bits, colour masks, colour tables
// (the used count, or the whole table for 8 bits and fewer), top-down rows. 32-bit pixels keep
// their alpha, every other kind comes out opaque. Null when the block is not such a DIB or
// does not hold everything its header promises.
std::unique_ptr<TMTC> UnpackClipboardDib(std::span<const uint8_t> dib);

// The flag that marks a layer record as the clipboard's.
constexpr uint16_t kClipboardLayerFlag = 0x40;

struct ClipboardLayer {
    LayerPlacement placement;
    std::string name;
};

std::vector<uint8_t> PackLayerAttributes(const CLayerData &layer);
// The record when its tag is the layer record's, its size field covers at least the placement
// and a 4-byte name area, and all of it is present. Refused when the layer or paper sizes lie
// outside 8..10,000 (a picture's paper never does); the offsets come back limited so that the
// paper lies inside the layer. The blend mode is left as stored: applying the record limits it.
std::optional<ClipboardLayer> UnpackLayerAttributes(std::span<const uint8_t> bytes);

// A box's coordinates lie within this far of the source paper's origin: the box is cut to the
// paper or to a layer image, and a layer image (at most 32,767 pixels a side) lies at most its
// own size away from the paper's origin either way. Moving such a box by a layer's offsets
// then stays far inside 32 bits.
constexpr int32_t kMaxClipBoxCoordinate = 32767;

std::array<uint8_t, 16> PackClipBox(SEdgeRect box);
// The box when the bytes are exactly 16, it is not inverted (an empty box is kept: the paste
// finds it empty) and every coordinate lies within kMaxClipBoxCoordinate.
std::optional<SEdgeRect> UnpackClipBox(std::span<const uint8_t> bytes);

} // namespace pv::fileio
