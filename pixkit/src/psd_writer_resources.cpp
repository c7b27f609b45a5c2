// The image resources section of a written document: resolution, extra channel names and
// display information, layer state, the resources that the save version adds, the thumbnail
// and the caller's own resources.
#include "psd_writer.h"

#include "psd_text.h"
#include "psd_thumbnail_jpeg.h"

namespace pixkit::psd {

namespace {

// The format word that heads the thumbnail resource; the bytes after its fixed fields are the JPEG
// that EncodeThumbnailJpeg produced.
constexpr int kThumbnailJpegFormat = 1;

// "8BIM", the id and the name, with the data's length word reserved; End patches it.
class ResourceWriter {
public:
    // The header is written at once, so the resource's data must follow directly on the same sink
    // and End must run before any other resource begins.
    ResourceWriter(PsdSink &sink, int id, const char *name = nullptr) : sink_(sink)
    {
        sink.Bytes("8BIM", 4);
        sink.U16(static_cast<uint16_t>(id));
        sink.PascalString(name, 2);
        length_ = sink.ReserveLength();
    }
    void End()
    {
        sink_.PatchLength(length_);
        // Position - length_ - 4 is the data length after the reserved word, so 5 data bytes give
        // an odd count: one zero byte follows and the length word still says 5.
        if ((sink_.Position() - length_ - 4) % 2 != 0)
            sink_.U8(0);   // the pad byte is not counted
    }

private:
    PsdSink &sink_;
    // Where the reserved length word stands, kept for PatchLength in End.
    uint64_t length_ = 0;
};

// Three bytes for each pixel of the width rounded up to a multiple of 4.
uint64_t ThumbnailRowBytes(int32_t width)
{
    // Computed in 64 bits so a large width cannot wrap; for example, width 5 rounds to 8 and gives
    // 24 bytes.
    return 3 * ((uint64_t(width) + 3) / 4 * 4);
}

int32_t ExtraChannels(const PsdFile &object)
{
    // The channels from baseChannels up to channels, which index merged in that order.
    return object.channels - object.baseChannels;
}

void WriteResolution(PsdSink &sink, const PsdFile &object)
{
    // A zero in either axis leaves the resolution resource out entirely.
    if (object.xResolution == 0 || object.yResolution == 0)
        return;
    ResourceWriter resource(sink, kResolution);
    // Each axis is a 32-bit value followed by its two unit words.
    for (uint32_t value : {object.xResolution, object.yResolution}) {
        sink.U32(value);
        sink.U16(1);   // pixels per inch
        sink.U16(1);   // sizes in inches
    }
    resource.End();
}

void WriteAlphaNames(PsdSink &sink, const PsdFile &object)
{
    if (!object.alphaNames || ExtraChannels(object) == 0)
        return;
    // One name per extra channel, in merged order, as TakeExtraChannels filled them.
    ResourceWriter resource(sink, kAlphaNames);
    for (int32_t c = object.baseChannels; c < object.channels; ++c)
        sink.PascalString(object.merged[static_cast<size_t>(c)].alphaName.c_str(), 1);
    resource.End();
}

void WriteDisplayInfo(PsdSink &sink, const PsdFile &object)
{
    // Written even with no extra channels, and then its data are empty with a length word of 0.
    ResourceWriter resource(sink, kDisplayInfo);
    for (int32_t c = 0; c < ExtraChannels(object); ++c) {
        sink.U16(0);   // RGB colour space
        for (uint16_t component : {65535, 0, 0, 0})
            sink.U16(component);
        // With two extra channels and mergedTransparency set, the values are 100 and then 50;
        // without it, both are 50.
        sink.U16(c == 0 && object.mergedTransparency ? 100 : 50);
        sink.U8(1);    // kind
        sink.U8(0);
    }
    resource.End();
}

void WriteLayerState(PsdSink &sink, const PsdFile &object)
{
    // A negative or too-large activeLayer writes no resource.
    if (object.activeLayer >= 0 && object.activeLayer < object.layerCount) {
        ResourceWriter resource(sink, kActiveLayer);
        sink.U16(static_cast<uint16_t>(object.activeLayer));
        resource.End();
    }
    // Always written: one zero 16-bit word per layer, so 3 layers give 6 data bytes.
    ResourceWriter groups(sink, kLayerGroups);
    sink.Zeros(2 * uint64_t(object.layers.size()));
    groups.End();
}

void WriteIdsAndUnicodeNames(PsdSink &sink, const PsdFile &object)
{
    // A seed of 0 or below leaves this resource out.
    if (object.documentIdSeed > 0) {
        ResourceWriter resource(sink, kDocumentIdSeed);
        sink.U32(static_cast<uint32_t>(object.documentIdSeed));
        resource.End();
    }
    if (!object.unicodeAlphaNames || ExtraChannels(object) == 0)
        return;
    ResourceWriter resource(sink, kUnicodeAlphaNames);
    for (int32_t c = object.baseChannels; c < object.channels; ++c) {
        const MergedChannel &merged = object.merged[static_cast<size_t>(c)];
        // For example, "ab" becomes 2 units, a count of 3 and 10 bytes in all.
        const std::vector<uint16_t> name = Utf8ToUtf16(merged.unicodeAlphaName.c_str());
        sink.U32(Length32(uint64_t(name.size()) + 1));   // the count includes the terminator
        for (uint16_t character : name)
            sink.U16(character);
        sink.U16(0);
    }
    resource.End();
}

void WriteAlphaIds(PsdSink &sink, const PsdFile &object)
{
    // Written whenever alphaIds is set, with empty data when there are no extra channels.
    if (!object.alphaIds)
        return;
    ResourceWriter resource(sink, kAlphaIdentifiers);
    for (int32_t c = object.baseChannels; c < object.channels; ++c)
        sink.U32(static_cast<uint32_t>(object.merged[static_cast<size_t>(c)].alphaId));
    resource.End();
}

// A thumbnail the callback gives must be a plain 40-byte header (its colour masks or longer
// header would lie beyond the record) of a size the resource's fields can hold.
bool IsGoodThumbnail(const PixkitBitmapInfoHeader &header, const void *pixels, DibLayout &layout)
{
    if (header.size != sizeof header || header.compression != PIXKIT_BI_RGB || pixels == nullptr ||
        DescribeDib(&header, layout) != PIXKIT_OK)
        return false;
    // The product must fit the 32-bit total-size field, for example width 5 and height 10 give 24
    // × 10 = 240.
    return ThumbnailRowBytes(layout.width) * uint64_t(layout.height) <= UINT32_MAX;
}

void WriteThumbnailResource(PsdSink &sink, const PsdFile &object, const PsdSaveCallbacks &callbacks)
{
    if (callbacks.thumbnail == nullptr)
        return;
    PixkitBitmapInfoHeader header{};
    const void *pixels = nullptr;
    // A callback that returns 0, or a depth other than 24 or 32, skips the thumbnail silently;
    // only the checks after this throw.
    if (callbacks.thumbnail(callbacks.user, &header, &pixels) == 0 ||
        (header.bitCount != 24 && header.bitCount != 32))
        return;
    DibLayout layout;
    if (!IsGoodThumbnail(header, pixels, layout))
        throw SaveFailed{kBadArgument};
    // Version 4 selects both the exchanged resource id and the exchanged mode of the encoder.
    const bool exchanged = object.saveVersion == 4;
    std::vector<uint8_t> jpeg;
    // The JPEG is made before the resource header, so a failed encoding leaves no partial resource
    // on the sink.
    if (!EncodeThumbnailJpeg(layout, pixels, exchanged, jpeg))
        throw SaveFailed{kImageNotCreated};
    const uint64_t rowBytes = ThumbnailRowBytes(layout.width);
    ResourceWriter resource(sink, exchanged ? kThumbnailExchanged : kThumbnail);
    sink.U32(kThumbnailJpegFormat);
    sink.U32(static_cast<uint32_t>(layout.width));
    sink.U32(static_cast<uint32_t>(layout.height));
    sink.U32(static_cast<uint32_t>(rowBytes));
    sink.U32(static_cast<uint32_t>(rowBytes * uint64_t(layout.height)));
    sink.U32(Length32(jpeg.size()));
    sink.U16(24);
    sink.U16(1);
    sink.Bytes(jpeg.data(), jpeg.size());
    // Because the pad makes the data length even, End adds no further byte.
    if (jpeg.size() % 2 != 0)
        sink.U8(0);   // unlike other resources, this one counts its pad byte in its size
    resource.End();
}

void WriteCallerResources(PsdSink &sink, const PsdSaveCallbacks &callbacks)
{
    if (callbacks.extraResource == nullptr)
        return;
    // Asks for sequence 0, 1, 2 and so on until the callback returns 0, writing each resource it
    // gives.
    for (int sequence = 0;; ++sequence) {
        int32_t id = 0, length = 0;
        const char *name = nullptr;
        const void *data = nullptr;
        if (callbacks.extraResource(callbacks.user, sequence, &id, &name, &data, &length) == 0)
            return;
        // A length of 0 with null data is accepted and writes a resource with empty data.
        if (id < 0 || id > UINT16_MAX || length < 0 || (length > 0 && data == nullptr))
            throw SaveFailed{kBadArgument};
        ResourceWriter resource(sink, id, name);
        sink.Bytes(data, static_cast<size_t>(length));
        resource.End();
    }
}

} // namespace

void WriteImageResources(PsdSink &sink, const PsdFile &object, const PsdSaveCallbacks &callbacks)
{
    // The section's length word is patched only after every resource, including their pad bytes,
    // has been written.
    const uint64_t section = sink.ReserveLength();
    WriteResolution(sink, object);
    WriteAlphaNames(sink, object);
    WriteDisplayInfo(sink, object);
    WriteLayerState(sink, object);
    // Version 5 adds the id seed and unicode names and the thumbnail, but not alpha ids; version 3
    // adds none of the three.
    if (object.saveVersion >= 5)
        WriteIdsAndUnicodeNames(sink, object);
    if (object.saveVersion >= 6)
        WriteAlphaIds(sink, object);
    if (object.saveVersion >= 4)
        WriteThumbnailResource(sink, object, callbacks);
    // Caller resources come last, after every resource this writer makes itself.
    WriteCallerResources(sink, callbacks);
    sink.PatchLength(section);
}

} // namespace pixkit::psd
