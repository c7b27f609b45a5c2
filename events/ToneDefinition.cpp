// Tone patterns to and from tone definition records.
#include "events/ToneDefinition.h"

#include "events/PayloadIo.h"
#include "tools/CPat8Tone.h"

#include <algorithm>
#include <cstring>

namespace pv::events {
namespace {

// The generated tone's attributes as the tone set file stores them, at offset 8 of the
// record's 40-byte block (offset 48 of the file's pattern record).
constexpr size_t kAttributeBlockAt = 8;
constexpr size_t kAttributeBlockSize = 24;

// Encodes the six attributes in a fixed order; DefinitionOf writes and AddDefinition reads through
// the same Fields, so both sides stay in step.
struct AttributeBlock {
    SToneAttr attr;
    template <class Io> void Fields(Io &io)
    {
        io(attr.shape), io(attr.resolution), io(attr.lines), io(attr.density), io(attr.angle), io(attr.softness);
    }
};

// The pattern record's flags: bit 1 the invert flag; plain patterns carry 256, generated
// tones their attribute flag in bit 0.
constexpr uint32_t kPlainPatternFlag = 256;

} // namespace

// Fills the record without pixels or compressed bytes. The invert flag becomes bit 1; a generated
// tone adds its attribute flag in bit 0 and copies its encoded attributes into reserved44 at
// offset 8, while a plain pattern adds 256, so an inverted plain pattern gets 2 | 256 = 258.
ToneDefineRecord DefinitionOf(const CPat8 &pattern)
{
    ToneDefineRecord record;
    record.patternId = pattern.definition;
    record.bitsPerPixel = 8;
    record.patternType = uint16_t(pattern.kind);
    record.flags = pattern.invert ? ToneDefineRecord::kOptionFlag : 0;
    record.third = pattern.scale;
    record.first = pattern.offsetX;
    record.second = pattern.offsetY;
    record.width = pattern.width;
    record.height = pattern.height;
    record.name = pattern.name;
    if (pattern.kind == CPatObj::kGenerated) {
        AttributeBlock block{static_cast<const CPat8Tone &>(pattern).Attr()};
        record.flags |= block.attr.flags & 1;
        std::vector<uint8_t> bytes;
        PayloadWriter writer(bytes);
        block.Fields(writer);
        std::copy(bytes.begin(), bytes.end(), record.reserved44 + kAttributeBlockAt);
    } else {
        record.flags |= kPlainPatternFlag;
    }
    return record;
}

int32_t AddDefinition(CToneMngr &list, const ToneDefineRecord &record, std::span<const uint8_t> pixels)
{
    // The three parameters are checked before anything is added, so a bad record leaves the list
    // unchanged.
    if (!CToneMngr::ValidOptions(record.first, record.second, record.third))
        return -1;
    int32_t index = -1;
    if (record.patternType == CPatObj::kGenerated) {
        AttributeBlock block;
        PayloadReader reader({record.reserved44 + kAttributeBlockAt, kAttributeBlockSize});
        block.Fields(reader);
        block.attr.name = record.name;
        index = reader.ok() ? list.AddTone(block.attr) : -1;
    } else if (record.patternType == CPatObj::kPlain) {
        // Pixels are taken as width bytes per row with no padding and copied row by row into the
        // tile; with width 4 and height 3, 12 bytes are needed and row 2 starts at byte 8. Extra
        // bytes are ignored.
        const uint64_t size = uint64_t(std::max(record.width, 0)) * uint64_t(std::max(record.height, 0));
        TChannel tile;
        if (size == 0 || pixels.size() < size || !tile.Resize(record.width, record.height))
            return -1;
        for (int32_t y = 0; y < record.height; ++y)
            std::memcpy(tile.Row(y), pixels.data() + size_t(y) * size_t(record.width), size_t(record.width));
        index = list.AddPlain(tile, record.name);
    }
    // Any type other than bitmap or generated leaves index at -1.
    if (index < 0)
        return -1;
    list.SetEntryOptions(index, record.first, record.second, record.third,
                         (record.flags & ToneDefineRecord::kOptionFlag) != 0);
    return index;
}

bool ApplyToneAttributes(CToneMngr &list, int32_t index, const ToneAttrRecord &record)
{
    // Bit 0 of the attribute flags is the option flag that AttributesOf set from the definition;
    // the type and own value are not applied.
    return list.SetEntryOptions(index, record.first, record.second, record.third, (record.flags & 1) != 0);
}

} // namespace pv::events
