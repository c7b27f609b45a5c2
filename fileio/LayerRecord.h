// The layer record "PLYR" of the native file: its tag, its size, the 72-byte layer placement
// and the layer's name (code page 932) with a terminating 0, padded to a multiple of 4. The native file writes
// it in front of a layer's tile runs; the clipboard carries it, with one flag bit set, as the
// attributes of a copied layer. Both take it from here, so the two never drift apart.
#pragma once

#include "document/CLayerData.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pv::fileio {

inline constexpr char kLayerRecordTag[] = "PLYR";

// A name as the records of layers and masks store it: code page 932 bytes, cut on a character
// boundary to what their 16-bit length field (length + 1) can hold; no name comes near it.
std::string RecordName(const std::string &name);
// The name in a record's name area: its bytes up to the first 0 (never past the area), as UTF-8.
std::string NameInRecord(std::span<const uint8_t> area);
// The bytes of a record's name area: the name, its terminating 0 and the padding to 4.
uint32_t PaddedNameLength(size_t length);

// The record of a layer at index in its stack, with extraFlags added to its flags word.
std::vector<uint8_t> LayerRecord(const CLayerData &layer, int32_t index, uint16_t extraFlags = 0);

} // namespace pv::fileio
