/* Prints what libpixkit reads from PSD files, one line per fact, for the comparison with
 * another reader (psd_peer_check.py): the header record, every layer record with an FNV-1a
 * hash of each channel's decoded bytes, and the same hash for each merged channel. */
#include "pixkit.h"

#include <stdio.h>

/* 32-bit FNV-1a with the usual offset basis and prime; a count of 0 or less returns the basis
   unchanged. */
static uint32_t Fnv1a(const uint8_t *bytes, int32_t count)
{
    uint32_t hash = 2166136261u;
    for (int32_t i = 0; i < count; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

/* Prints the bytes as hex so any encoding or control byte survives a line-by-line comparison; a
   null name prints "-", while an empty one prints nothing after "=". */
static void PrintHex(const char *label, const char *text)
{
    printf(" %s=", label);
    if (text == NULL) {
        printf("-");
        return;
    }
    for (const unsigned char *p = (const unsigned char *)text; *p != 0; ++p)
        printf("%02x", *p);
}

/* result, bytes delivered and their hash, then the buffer is released. */
static void PrintData(int result, PsdChannel *channel)
{
    /* Size and hash are printed only on success, but the buffer is freed in every case, which is
       why callers start each channel from {0}. */
    printf(" comp=%d result=%d", channel->compression, result);
    if (result == 0)
        printf(" size=%d fnv=%08x", channel->delivered, Fnv1a(channel->buffer, channel->delivered));
    printf("\n");
    psdFree(channel->buffer);
}

/* A layer that cannot be read gets its own line and the loop goes on, so the layers after it are
   still compared. */
static void DumpLayers(PsdHandle handle, int count)
{
    for (int i = 0; i < count; ++i) {
        PsdLayerInfo layer;
        if (psdGetLayerInfo(handle, i, &layer) != 0) {
            printf("layer %d unreadable\n", i);
            continue;
        }
        /* The blend key is printed as four hex bytes rather than characters. */
        printf("layer %d key=%02x%02x%02x%02x opacity=%d rect=%d,%d,%d,%d channels=%d mask=%d", i,
               (unsigned char)layer.blendKey[0], (unsigned char)layer.blendKey[1], (unsigned char)layer.blendKey[2],
               (unsigned char)layer.blendKey[3], layer.opacity, layer.left, layer.top, layer.right, layer.bottom,
               layer.channelCount, layer.maskPresent);
        if (layer.maskPresent)
            printf(" maskrect=%d,%d,%d,%d", layer.maskLeft, layer.maskTop, layer.maskRight, layer.maskBottom);
        PrintHex("name", layer.name);
        PrintHex("luni", layer.unicodeName);
        printf("\n");
        for (int c = 0; c < layer.channelCount; ++c) {
            PsdChannel channel = {0};
            channel.layerIndex = i;
            channel.channelIndex = c;
            const int result = psdReadLayerChannel(handle, &channel, 0);
            printf("channel %d %d id=%d", i, c, channel.channelId);
            PrintData(result, &channel);
        }
    }
}

static void Dump(const char *name)
{
    PsdHandle handle = NULL;
    const int opened = psdOpen(name, &handle);
    /* The extended status is printed even when opening fails, so the failure code is part of the
       compared output. */
    printf("file %s\nopen %d status=%d\n", name, opened, gdllGetExtInfo(0)->code);
    if (opened != 0)
        return;
    PsdInfo info;
    psdGetInfo(handle, &info);
    printf("info bpp=%d size=%dx%d dpi=%d,%d mode=%d base=%d channels=%d layers=%d active=%d seed=%d transparency=%d\n",
           info.bitsPerPixel, info.width, info.height, info.xDpi, info.yDpi, info.colourMode, info.baseChannels,
           info.channels, info.layerCount, info.activeLayer, info.documentIdSeed, info.mergedTransparency);
    DumpLayers(handle, info.layerCount);
    /* Merged channels are read by channelIndex alone; layerIndex stays 0 from the zeroed channel. */
    for (int c = 0; c < info.channels; ++c) {
        PsdChannel channel = {0};
        channel.channelIndex = c;
        const int result = psdReadChannel(handle, &channel);
        printf("merged %d", c);
        PrintData(result, &channel);
    }
    psdClose(handle);
}

int main(int argc, char **argv)
{
    /* Each argument is dumped in turn and the exit code is 0 in every case, so the comparison
       alone decides a mismatch. */
    for (int i = 1; i < argc; ++i)
        Dump(argv[i]);
    return 0;
}
