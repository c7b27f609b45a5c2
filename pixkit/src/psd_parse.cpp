// Parsing a PSD file into the document object: opening it, the header, the places of the
// sections and of the merged image's channels, and the order of the steps that read the rest.
#include "psd_parse.h"

#include "psd_source.h"

#include <cstring>
#include <sys/stat.h>

namespace pixkit::psd {
namespace {

constexpr uint64_t kHeaderLength = 26;

int ReadHeader(PsdFile &object)
{
    Source source(*object.file, 0, kHeaderLength);
    char signature[4];
    uint16_t version, channels, depth, mode;
    uint32_t height, width;
    if (!source.Read(signature, 4) || !source.U16(version) || !source.Skip(6) || !source.U16(channels) ||
        !source.U32(height) || !source.U32(width) || !source.U16(depth) || !source.U16(mode))
        return kReadHeader;
    if (std::memcmp(signature, "8BPS", 4) != 0 || version != 1)
        return kNotPsd;
    // Version 1 documents hold no more than this; a header beyond it is damaged, not big.
    if (channels < 1 || channels > kMaxChannels || width < 1 || width > static_cast<uint32_t>(kMaxSide) ||
        height < 1 || height > static_cast<uint32_t>(kMaxSide))
        return kReadHeader;
    if (depth != 1 && depth != 8 && depth != 16)
        return kUnsupportedDepth;
    object.width = static_cast<int32_t>(width);
    object.height = static_cast<int32_t>(height);
    object.depth = depth;
    object.fileMode = mode;
    object.channels = channels;
    object.baseChannels = BaseChannelsOf(mode);
    object.merged.resize(channels);
    object.headerRead = true;
    return kOk;
}

// A section: its 32-bit length, then that many bytes, all inside the file.
int ReadSection(Source &source, Span &section)
{
    uint32_t length;
    if (!source.U32(length))
        return kSectionMissing;
    section = {source.Position(), length};
    return source.Skip(length) ? kOk : kSectionUnreadable;
}

int LocateSections(PsdFile &object)
{
    Source source(*object.file, kHeaderLength, object.file->length());
    for (Span *section : {&object.colourData, &object.imageResources, &object.layerAndMask}) {
        const int status = ReadSection(source, *section);
        if (status != kOk)
            return status;
    }
    object.imageData = {source.Position(), source.Remaining()};
    if (object.layerAndMask.length != 0) {
        const Span &whole = object.layerAndMask;
        Source inside(*object.file, whole.position, whole.position + whole.length);
        uint32_t length;
        if (!inside.U32(length))
            return kSectionUnreadable;
        object.layerInformation = {inside.Position(), length};
        if (!inside.Skip(length))
            return kNegativeGlobalMask;
        // The rest is the global layer mask information, behind a length word of its own.
        if (inside.Remaining() >= 4)
            object.globalMask = {inside.Position() + 4, inside.Remaining() - 4};
    }
    object.sectionsLocated = true;
    return kOk;
}

int LocateMergedImage(PsdFile &object)
{
    const Span &section = object.imageData;
    Source source(*object.file, section.position, section.position + section.length);
    uint16_t compression;
    if (!source.U16(compression))
        return kReadImageData;
    object.mergedCompression = compression;
    const uint64_t width = static_cast<uint64_t>(object.width);
    const uint64_t height = static_cast<uint64_t>(object.height);
    if (compression == 0) {
        const uint64_t plane = object.depth == 1 ? (width + 7) / 8 * height : width * height * (object.depth / 8);
        uint64_t position = source.Position();
        for (MergedChannel &channel : object.merged) {
            channel.data = {position, plane};
            position += plane;
        }
    } else if (compression == 1) {
        // The data of the first channel starts after the whole table, so all of it is read.
        const uint64_t tableLength = height * 2 * object.merged.size();
        const uint64_t tablePosition = source.Position();
        if (tableLength > source.Remaining())
            return kReadImageData;
        std::vector<uint8_t> table(tableLength);
        if (!source.Read(table.data(), tableLength))
            return kReadImageData;
        uint64_t position = source.Position();
        for (size_t c = 0; c < object.merged.size(); ++c) {
            const uint8_t *counts = table.data() + c * height * 2;
            uint64_t sum = 0;
            for (uint64_t row = 0; row < height; ++row)
                sum += LoadBE16(counts + row * 2);
            object.merged[c].rowCounts = {tablePosition + c * height * 2, height * 2};
            object.merged[c].data = {position, sum};
            position += sum;
        }
    } else {
        return kOk;   // the channels stay unlocated; reading them says why
    }
    object.mergedLocated = true;
    return kOk;
}

} // namespace

int Parse(PsdFile &object, const char *fileName)
{
    const auto failed = [&](int status) {
        Fail(object, status, "PSD parse");
        return status;
    };
    if (object.file != nullptr)
        return failed(kFileAlreadyOpen);
    struct stat info {};
    if (fileName == nullptr || stat(fileName, &info) != 0)
        return failed(kNoSuchFile);
    auto file = std::make_unique<InputFile>(fileName);
    if (!file->IsOpen())
        return failed(kCannotOpen);
    object.path = fileName;
    object.file = std::move(file);

    int status = ReadHeader(object);
    if (status == kOk)
        status = LocateSections(object);
    if (status == kOk)
        status = ReadResources(object);
    if (status == kOk)
        status = ReadLayers(object);
    if (status == kOk)
        status = LocateMergedImage(object);
    if (status != kOk)
        return failed(status);
    // The extra channels' descriptions are optional: a malformed one is kept as the status,
    // the document still opens.
    const int descriptions = ReadAlphaDescriptions(object);
    if (descriptions != kOk) {
        object.status = descriptions;
        Debug("PSD: extra channel descriptions unreadable (status %d)\n    file = %s\n", descriptions, fileName);
    }
    return kOk;
}

} // namespace pixkit::psd
