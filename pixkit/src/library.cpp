// The library frame: version, the error record, the block allocator and the ordinal table.
#include "pixkit.h"

#include "diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// These checks pin the sizes and field offsets of structures shared across the C interface. A
// change in member order or type that moves a field stops the build.
static_assert(sizeof(PixkitBitmapInfoHeader) == 40);
static_assert(offsetof(PixkitBitmapInfoHeader, bitCount) == 14);
static_assert(offsetof(PixkitBitmapInfoHeader, compression) == 16);
static_assert(offsetof(PixkitBitmapInfoHeader, clrImportant) == 36);
static_assert(sizeof(PixkitImageType) == 24);
static_assert(offsetof(PixkitImageType, yDpi) == 20);
// Offsets are written in pointer sizes, so the same checks hold on 32-bit and 64-bit builds.
static_assert(offsetof(PixkitErrorRecord, message) == sizeof(void *));
static_assert(offsetof(PixkitErrorRecord, text) == 2 * sizeof(void *));
static_assert(sizeof(PixkitJpegOptions) == 20);
static_assert(offsetof(PixkitJpegOptions, smoothing) == 16);
static_assert(offsetof(PixkitCompressRecord, write) == sizeof(void *));
static_assert(offsetof(PixkitCompressRecord, grow) == 2 * sizeof(void *));
static_assert(offsetof(PixkitCompressRecord, compressedSize) == 3 * sizeof(void *));
static_assert(sizeof(PsdInfo) == 52);
static_assert(offsetof(PsdInfo, mergedTransparency) == 48);
static_assert(offsetof(PsdLayerInfo, blendCode) == 28);
static_assert(offsetof(PsdLayerInfo, maskPresent) == 38);
static_assert(offsetof(PsdLayerInfo, maskLeft) == 40);
static_assert(offsetof(PsdLayerInfo, adjustmentKind) == 60);
static_assert(offsetof(PsdLayerInfo, name) == 64);
static_assert(offsetof(PsdLayerInfo, unicodeName) == 320);
static_assert(offsetof(PsdChannel, buffer) == 16);
static_assert(offsetof(PsdChannel, name) == 48);
static_assert(offsetof(PsdSaveCallbacks, extraLayerInformation) == 9 * sizeof(void *));

namespace {

// Each thread has its own record, so a failure on one thread never shows as another's.
thread_local PixkitErrorRecord errorRecord{0, errorRecord.text, {}};

// Pairs an ordinal number with a function's address, for lookup by pixkitOrdinal.
struct OrdinalEntry {
    int ordinal;
    void *function;
};

// The entries happen to be in ordinal order, but the lookup is a linear scan that does not rely on
// it. Numbers not listed, such as 10, find nothing.
const OrdinalEntry ordinalTable[] = {
    {8, reinterpret_cast<void *>(&pixkitCompress)},
    {9, reinterpret_cast<void *>(&pixkitDecompressTrusted)},
    {16, reinterpret_cast<void *>(&pixkitSetPngSoftware)},
    {30, reinterpret_cast<void *>(&pixkitRgbToHls)},
    {31, reinterpret_cast<void *>(&pixkitHlsToRgb)},
    {32, reinterpret_cast<void *>(&pixkitLightness)},
    {40, reinterpret_cast<void *>(&psdGetType)},
    {41, reinterpret_cast<void *>(&psdGetImage)},
    {42, reinterpret_cast<void *>(&psdGetThumbnail)},
    {44, reinterpret_cast<void *>(&psdOpen)},
    {45, reinterpret_cast<void *>(&psdClose)},
    {46, reinterpret_cast<void *>(&psdIsValid)},
    {47, reinterpret_cast<void *>(&psdWriteReport)},
    {48, reinterpret_cast<void *>(&psdAlloc)},
    {49, reinterpret_cast<void *>(&psdFree)},
    {50, reinterpret_cast<void *>(&psdGetInfo)},
    {51, reinterpret_cast<void *>(&psdGetResource)},
    {52, reinterpret_cast<void *>(&psdGetLayerInfo)},
    {53, reinterpret_cast<void *>(&psdReadLayerChannel)},
    {54, reinterpret_cast<void *>(&psdReadChannel)},
    {55, reinterpret_cast<void *>(&psdGetMergedImage)},
    {60, reinterpret_cast<void *>(&psdGetSaveOptions)},
    {61, reinterpret_cast<void *>(&psdSetSaveOptions)},
    {62, reinterpret_cast<void *>(&psdBeginSave)},
    {63, reinterpret_cast<void *>(&psdSave)},
    {68, reinterpret_cast<void *>(&pixkitMeasureClock)},
};

} // namespace

namespace pixkit {

void SetError(int code, const char *format, ...)
{
    // message is pointed at this thread's own text buffer, so readers of the record see the text
    // formatted below.
    errorRecord.code = code;
    errorRecord.message = errorRecord.text;
    va_list args;
    va_start(args, format);
    // A message longer than the buffer is truncated, and vsnprintf still ends it with a
    // terminating zero.
    std::vsnprintf(errorRecord.text, sizeof errorRecord.text, format, args);
    va_end(args);
    Debug("%s\n", errorRecord.text);
}

void Debug(const char *format, ...)
{
    // The environment variable is read once, on the first call, through a function-local static.
    // Setting it later in the process changes nothing.
    static const bool enabled = std::getenv("PICTAVELLA_DEBUG") != nullptr;
    if (!enabled)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

} // namespace pixkit

extern "C" {

uint32_t gdllGetVersion(void)
{
    return 0x000A0001u;
}

PixkitErrorRecord *gdllGetExtInfo(int selector)
{
    // Only selector 0 is served. The pointer is to the calling thread's record, so another
    // thread's failures never appear in it.
    return selector == 0 ? &errorRecord : nullptr;
}

void *pixkitLocalAlloc(size_t size)
{
    // A zero-size request is raised to one byte, so a successful call returns a usable non-null
    // block instead of whatever malloc gives for 0.
    return std::malloc(size != 0 ? size : 1);
}

void pixkitLocalFree(void *block)
{
    std::free(block);
}

// Returns the function registered under ordinal, or null when the table has no such number.
void *pixkitOrdinal(int ordinal)
{
    for (const OrdinalEntry &entry : ordinalTable)
        if (entry.ordinal == ordinal)
            return entry.function;
    return nullptr;
}

} // extern "C"
