// ToneDefinition: a pattern of the tone list as a tone definition record and back. The record
// carries the tone set file's pattern record: its three parameters are the pattern's scale
// (third), offset x (first) and offset y (second), its option flag is the invert flag, and a
// generated tone keeps its first six attributes in the record's attribute block.
#pragma once

#include "events/StatePayloads.h"
#include "tools/CToneMngr.h"

#include <cstdint>
#include <span>

namespace pv::events {

// The record of a pattern without its pixels (the identifier is the pattern's definition).
ToneDefineRecord DefinitionOf(const CPat8 &pattern);

// Appends the pattern a record defines to the list (a bitmap pattern from its width × height
// pixels); -1 when the record's values are out of range or the pattern cannot be made.
int32_t AddDefinition(CToneMngr &list, const ToneDefineRecord &record, std::span<const uint8_t> pixels);
// Applies an attribute record's invert flag, scale and offsets to a list entry.
bool ApplyToneAttributes(CToneMngr &list, int32_t index, const ToneAttrRecord &record);

} // namespace pv::events
