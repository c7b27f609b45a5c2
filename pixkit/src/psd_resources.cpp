// The image resources of a PSD file: the walk over their records, what the reader takes from
// the known ones (active layer, resolution, document ID seed) and the extra channels' names
// and identifiers.
#include "psd_parse.h"

#include "psd_source.h"
#include "psd_text.h"

#include <cstring>

namespace pixkit::psd {
namespace {

// A known resource shorter than its fields counts as absent; so does one the file lost.
bool LoadKnown(PsdFile &object, int id, uint32_t minimumSize, std::vector<uint8_t> &data)
{
    const Resource *resource = FindResource(object, id);
    return resource != nullptr && resource->size >= minimumSize && LoadResource(object, *resource, data);
}

void ReadKnownResources(PsdFile &object)
{
    std::vector<uint8_t> data;
    if (LoadKnown(object, kActiveLayer, 2, data))
        object.activeLayer = LoadBE16(data.data());
    // Horizontal 16.16 value, its unit word, the width unit; the same three for the vertical.
    // The values are pixels per inch whatever the unit word says: the word only chooses how
    // the resolution is shown (documents showing pixels per centimetre still store 72.0 for
    // 72 dpi), so nothing is converted.
    if (LoadKnown(object, kResolution, 16, data)) {
        object.xResolution = LoadBE32(data.data());
        object.yResolution = LoadBE32(data.data() + 8);
        object.resolutionPresent = true;
    }
    if (LoadKnown(object, kDocumentIdSeed, 4, data))
        object.documentIdSeed = static_cast<int32_t>(LoadBE32(data.data()));
}

// Resource 1006: one Pascal string per extra channel, in order.
int ReadAlphaNames(const std::vector<uint8_t> &data, size_t extras, std::vector<std::string> &names)
{
    size_t p = 0;
    while (names.size() < extras && p < data.size()) {
        const size_t length = data[p];
        if (length > data.size() - p - 1)
            return kBadAlphaNames;
        names.emplace_back(reinterpret_cast<const char *>(data.data() + p + 1), length);
        p += 1 + length;
    }
    return kOk;
}

// Resource 1045: per extra channel a 32-bit character count and UTF-16 big-endian characters.
int ReadUnicodeAlphaNames(const std::vector<uint8_t> &data, size_t extras, std::vector<std::string> &names)
{
    size_t p = 0;
    while (names.size() < extras && p < data.size()) {
        if (data.size() - p < 4)
            return kBadAlphaNames;
        const uint64_t count = LoadBE32(data.data() + p);
        p += 4;
        if (count > (data.size() - p) / 2)
            return kBadAlphaNames;
        names.push_back(Utf16BeToUtf8(data.data() + p, count, kMaxNameBytes));
        p += count * 2;
    }
    return kOk;
}

// Resource 1053: a 32-bit identifier per extra channel.
int ReadAlphaIdentifiers(const std::vector<uint8_t> &data, size_t extras, std::vector<int32_t> &ids)
{
    if (data.size() / 4 < extras)
        return kBadAlphaIds;
    for (size_t i = 0; i < extras; ++i)
        ids.push_back(static_cast<int32_t>(LoadBE32(data.data() + i * 4)));
    return kOk;
}

} // namespace

const Resource *FindResource(const PsdFile &object, int id)
{
    for (const Resource &resource : object.resources)
        if (resource.id == id)
            return &resource;
    return nullptr;
}

bool LoadResource(PsdFile &object, const Resource &resource, std::vector<uint8_t> &data)
{
    Source source(*object.file, resource.position, resource.position + resource.size);
    data.resize(resource.size);
    return source.Read(data.data(), resource.size);
}

int ReadResources(PsdFile &object)
{
    const Span &section = object.imageResources;
    Source source(*object.file, section.position, section.position + section.length);
    while (source.Remaining() != 0) {
        char signature[4];
        uint16_t id;
        uint32_t size;
        Resource resource;
        // Whatever crosses the section's end keeps the walk from ending where the section does.
        if (!source.Read(signature, 4))
            return kResourcesMisaligned;
        if (std::memcmp(signature, "8BIM", 4) != 0)
            return kBadResource;
        if (!source.U16(id) || !source.PascalString(resource.name, 2) || !source.U32(size))
            return kResourcesMisaligned;
        resource.id = id;
        resource.position = source.Position();
        resource.size = size;
        if (!source.Skip(uint64_t{size} + (size & 1)))
            return kResourcesMisaligned;
        object.resources.push_back(std::move(resource));
    }
    object.resourcesRead = true;
    ReadKnownResources(object);
    return kOk;
}

int ReadAlphaDescriptions(PsdFile &object)
{
    // Modes without base channels count every channel as extra; a header with fewer channels
    // than its mode's base has none.
    const size_t base = static_cast<size_t>(object.baseChannels);
    const size_t extras = object.merged.size() > base ? object.merged.size() - base : 0;
    MergedChannel *extra = object.merged.data() + (extras != 0 ? base : 0);
    // Each description is taken whole or not at all; the first failure is what the caller keeps.
    int first = kOk;
    const auto succeeded = [&first](int status) {
        if (first == kOk)
            first = status;
        return status == kOk;
    };
    std::vector<uint8_t> data;
    if (const Resource *resource = FindResource(object, kAlphaNames)) {
        std::vector<std::string> names;
        if (succeeded(LoadResource(object, *resource, data) ? ReadAlphaNames(data, extras, names) : kBadAlphaNames)) {
            for (size_t i = 0; i < names.size(); ++i) {
                extra[i].alphaName = std::move(names[i]);
                extra[i].hasAlphaName = true;
            }
            object.alphaNames = true;
        }
    }
    if (const Resource *resource = FindResource(object, kUnicodeAlphaNames)) {
        std::vector<std::string> names;
        if (succeeded(LoadResource(object, *resource, data) ? ReadUnicodeAlphaNames(data, extras, names)
                                                            : kBadAlphaNames)) {
            for (size_t i = 0; i < names.size(); ++i) {
                extra[i].unicodeAlphaName = std::move(names[i]);
                extra[i].hasUnicodeAlphaName = true;
            }
            object.unicodeAlphaNames = true;
        }
    }
    if (const Resource *resource = FindResource(object, kAlphaIdentifiers)) {
        std::vector<int32_t> ids;
        if (succeeded(LoadResource(object, *resource, data) ? ReadAlphaIdentifiers(data, extras, ids) : kBadAlphaIds)) {
            for (size_t i = 0; i < ids.size(); ++i)
                extra[i].alphaId = ids[i];
            object.alphaIds = true;
        }
    }
    return first;
}

} // namespace pixkit::psd
