// Fuzzes the PSD reader: the parse behind psdOpen, then every reading export on the handle
// (header and layer records, layer and merged channels, the merged image, resources, the
// structure report) and the file-name exports (type, thumbnail).
#include "pixkit.h"

#include "pixkit_fuzz_file.h"

#include <unistd.h>

namespace {

// Every layer channel is read first, then every merged channel; each PsdChannel starts zeroed, so
// its null buffer asks the library to allocate one, and that buffer goes to psdFree whether the
// read succeeded or not.
void ReadChannels(PsdHandle handle, const PsdInfo &info)
{
    for (int i = 0; i < info.layerCount; ++i) {
        PsdLayerInfo layer;
        // A layer whose record cannot be read is skipped, since its channelCount was never filled
        // in.
        if (psdGetLayerInfo(handle, i, &layer) != 0)
            continue;
        for (int c = 0; c < layer.channelCount; ++c) {
            PsdChannel channel{};
            channel.layerIndex = i;
            channel.channelIndex = c;
            // An informationOnly of 0 makes the library read the channel data as well as the
            // record.
            psdReadLayerChannel(handle, &channel, 0);
            psdFree(channel.buffer);
        }
    }
    for (int c = 0; c < info.channels; ++c) {
        PsdChannel channel{};
        channel.channelIndex = c;
        psdReadChannel(handle, &channel);
        psdFree(channel.buffer);
    }
}

void ReadResources(PsdHandle handle)
{
    // Each resource that is present is read twice: once into a buffer of its full size, and once
    // with only half that length.
    for (int id : {1005, 1006, 1024, 1033, 1036, 1044, 1045, 1053}) {
        // With a null buffer the result is the resource's size, or 0 when no resource has the id.
        const int32_t size = psdGetResource(handle, id, nullptr, 0);
        if (size <= 0)
            continue;
        std::vector<uint8_t> buffer(static_cast<size_t>(size));
        psdGetResource(handle, id, buffer.data(), size);
        // For a size of 10, this copies 5 bytes and returns -10, which exercises the short-buffer
        // path.
        psdGetResource(handle, id, buffer.data(), size / 2);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string &name = pixkit_fuzz::InputFile(data, size, ".psd");
    PixkitImageType type;
    psdGetType(name.c_str(), &type);
    void *header = nullptr;
    void *pixels = nullptr;
    int32_t documentSize[2];
    // The thumbnail export works from the file name and not from a handle, so it runs even for
    // files that psdOpen refuses.
    psdGetThumbnail(name.c_str(), &header, &pixels, documentSize);
    pixkitLocalFree(header);
    pixkitLocalFree(pixels);

    PsdHandle handle = nullptr;
    // A refused file leaves no handle behind, so there is nothing to close.
    if (psdOpen(name.c_str(), &handle) != 0)
        return 0;
    PsdInfo info;
    if (psdGetInfo(handle, &info) == 0)
        ReadChannels(handle, info);
    // Both pointers are reset so that the frees below release only the blocks that
    // psdGetMergedImage returns, and not the thumbnail's blocks a second time.
    header = pixels = nullptr;
    psdGetMergedImage(handle, &header, &pixels);
    pixkitLocalFree(header);
    pixkitLocalFree(pixels);
    ReadResources(handle);
    // The report goes beside the input and is removed at once, so runs leave no report files
    // behind.
    const std::string report = name + ".txt";
    psdWriteReport(handle, report.c_str());
    unlink(report.c_str());
    psdClose(handle);
    return 0;
}
