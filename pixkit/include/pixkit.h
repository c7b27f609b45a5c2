/* pixkit: the graphics utility library of Pictavella3 — the public C interface.
 *
 * Every function has C linkage and the default calling convention. Blocks that the
 * library hands to the caller are released with pixkitLocalFree. File names are UTF-8.
 *
 * Images cross the interface as packed DIBs in two parts: a header block (the 40-byte
 * PixkitBitmapInfoHeader, then the colour table of 4-byte entries blue, green, red, 0 when
 * the bit count is 8 or less, or three 32-bit colour masks red, green, blue when the
 * compression is PIXKIT_BI_BITFIELDS) and a pixel block (rows padded to 4 bytes, bottom-up
 * when the height is positive, top-down when it is negative). Bit counts 1, 4, 8, 16, 24, 32. */
#ifndef PIXKIT_H
#define PIXKIT_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(PIXKIT_BUILDING)
#define PIXKIT_API __attribute__((visibility("default")))
#else
#define PIXKIT_API
#endif

/* ---- records ---------------------------------------------------------------------------- */

#define PIXKIT_BI_RGB 0u
#define PIXKIT_BI_BITFIELDS 3u

typedef struct PixkitBitmapInfoHeader {
    uint32_t size;          /* 40 */
    int32_t width;
    int32_t height;         /* positive: bottom-up rows; negative: top-down */
    uint16_t planes;        /* 1 */
    uint16_t bitCount;      /* 1, 4, 8, 16, 24, 32 */
    uint32_t compression;   /* PIXKIT_BI_RGB or PIXKIT_BI_BITFIELDS */
    uint32_t sizeImage;     /* bytes of the pixel block */
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t clrUsed;       /* colour table entries; 0 = 2^bitCount for bit counts up to 8 */
    uint32_t clrImportant;
} PixkitBitmapInfoHeader;

/* Filled by the probes. The second field: 0 for BMP, native and event files; the PNG colour
 * type for PNG; the number of components for JPEG. Resolutions are dots per inch (0 = not
 * stated); the JPEG probe leaves them untouched. */
typedef struct PixkitImageType {
    int32_t bitCount;
    int32_t kind;
    int32_t width;
    int32_t height;
    int32_t xDpi;
    int32_t yDpi;
} PixkitImageType;

/* The error record, filled by pvGetThumbnail and mapDDCreate when they fail: each thread has its
   own, and gdllGetExtInfo returns the calling thread's. */
typedef struct PixkitErrorRecord {
    int32_t code;
    char *message;          /* points into text */
    char text[512];
} PixkitErrorRecord;

/* JPEG save options; non-zero means true (the program passes -1). */
typedef struct PixkitJpegOptions {
    int32_t progressive;
    int32_t monochrome;
    int32_t useSmoothing;
    int32_t quality;        /* 10..100 */
    int32_t smoothing;      /* 0..100, applied when useSmoothing is set */
} PixkitJpegOptions;

/* The call record of the block compressor. A non-null stream selects stream output: the
 * buffer is a staging area handed to write(buffer, byteCount, 1, stream) whenever it is full
 * and once more at the end (write returns the number of items written, 1). A null stream
 * selects memory output: the buffer receives the whole result and grow(buffer, newSize)
 * enlarges it by 4096 bytes at a time, returning the (possibly moved) buffer or null. */
typedef struct PixkitCompressRecord {
    void *stream;
    size_t (*write)(const void *buffer, size_t byteCount, size_t itemCount, void *stream);
    void *(*grow)(void *buffer, size_t newSize);
    uint32_t compressedSize;
} PixkitCompressRecord;

/* ---- results ---------------------------------------------------------------------------- */

/* Image exports: 0 success, 1 failure, 2 unsupported kind, 3 no memory for the image,
 * 6 unsupported header, 16 the file cannot be opened. Compressor: 0, 4 missing callback,
 * 8 failure. Map exports: 0, 5 not a map, 8 and 9 exceptions. */
enum {
    PIXKIT_OK = 0,
    PIXKIT_FAILED = 1,
    PIXKIT_UNSUPPORTED_KIND = 2,
    PIXKIT_NO_MEMORY = 3,
    PIXKIT_MISSING_CALLBACK = 4,
    PIXKIT_NOT_A_MAP = 5,
    PIXKIT_UNSUPPORTED_HEADER = 6,
    PIXKIT_EXCEPTION = 8,
    PIXKIT_LIBRARY_EXCEPTION = 9,
    PIXKIT_CANNOT_OPEN = 16
};

/* Results of pixkitDecompress. */
enum {
    PIXKIT_DECODE_OK = 0,
    PIXKIT_DECODE_TRUNCATED = 1,     /* the input ended before the requested bytes */
    PIXKIT_DECODE_BAD_TABLE = 2,     /* a code table that cannot be a valid prefix code */
    PIXKIT_DECODE_BAD_SYMBOL = 3,    /* a code that no symbol of the table owns */
    PIXKIT_DECODE_BAD_ARGUMENT = 4
};

/* ---- library ---------------------------------------------------------------------------- */

/* The library's interface version: 0x000A0001. */
PIXKIT_API uint32_t gdllGetVersion(void);
/* The error record for selector 0, NULL for any other selector. */
PIXKIT_API PixkitErrorRecord *gdllGetExtInfo(int selector);
/* The allocator of every block the library returns. */
PIXKIT_API void *pixkitLocalAlloc(size_t size);
PIXKIT_API void pixkitLocalFree(void *block);
/* The function behind an ordinal (8, 9, 16, 30, 31, 32, 40-42, 44-55, 60-63, 68), NULL for an
 * unused one. */
PIXKIT_API void *pixkitOrdinal(int ordinal);

/* ---- images ----------------------------------------------------------------------------- */

PIXKIT_API int bmpGetType(const char *fileName, PixkitImageType *type);
PIXKIT_API int bmpGetImage(const char *fileName, void **header, void **pixels);
PIXKIT_API int bmpSaveImage(const char *fileName, const void *header, const void *pixels);
/* Converts a DIB into top-down 32-bit pixels (blue, green, red, alpha) of dstWidth x
 * dstHeight, cropping to the smaller of the two sizes; the rest of dst is left untouched. */
PIXKIT_API int bmpConv32(const void *header, const void *pixels, int dstWidth, int dstHeight,
                         void *dst32);

PIXKIT_API int pngGetType(const char *fileName, PixkitImageType *type);
PIXKIT_API int pngGetImage(const char *fileName, void **header, void **pixels);
PIXKIT_API int pngSaveImage(const char *fileName, const void *header, const void *pixels,
                            int interlaced);

PIXKIT_API int jpegGetType(const char *fileName, PixkitImageType *type);
PIXKIT_API int jpegGetImage(const char *fileName, void **header, void **pixels);
PIXKIT_API int jpegSaveImage(const char *fileName, const void *header, const void *pixels,
                             const PixkitJpegOptions *options);

/* Probes of the program's own files, and their thumbnail (a 32-bit bottom-up DIB of at most
 * 256 x 256 pixels; a thumbnail chunk that claims more is refused as damaged). */
PIXKIT_API int pviGetType(const char *fileName, PixkitImageType *type);
PIXKIT_API int pesGetType(const char *fileName, PixkitImageType *type);
PIXKIT_API int pvGetThumbnail(const char *fileName, void **header, void **pixels);

/* ---- functions also reached by ordinal -------------------------------------------------- */

/* Ordinal 8: compresses srcLen bytes; *buffer and *capacity are updated as the output grows. */
PIXKIT_API int pixkitCompress(const void *src, uint32_t srcLen, void **buffer, uint32_t *capacity,
                              PixkitCompressRecord *record);
/* The decompressor for streams read from files and other untrusted places: produces exactly
 * dstLen bytes from srcLen bytes of compressed stream, never reading or writing outside the
 * two ranges: a PIXKIT_DECODE_ result. */
PIXKIT_API int pixkitDecompress(const void *src, size_t srcLen, void *dst, size_t dstLen);
/* Ordinal 9: the decompressor for streams the caller already trusts (made by ordinal 8 and
 * kept in its own memory), which is not told where the stream ends: produces dstLen bytes and
 * reads no byte past the end of a valid stream. A damaged stream gives wrong bytes or a
 * PIXKIT_DECODE_ result other than 0, and may be read beyond its end: use pixkitDecompress
 * for anything read from a file. */
PIXKIT_API int pixkitDecompressTrusted(const void *src, void *dst, uint32_t dstLen);
/* Ordinal 16: the text of the "Software" chunk of every PNG saved afterwards (NULL clears). */
PIXKIT_API int pixkitSetPngSoftware(const char *text);
/* Ordinal 30: bgr points to blue, green, red; hls receives hue (0..360), lightness x 255 and
 * saturation x 255. */
PIXKIT_API void pixkitRgbToHls(const uint8_t *bgr, float *hls);
/* Ordinal 31: the inverse of ordinal 30. */
PIXKIT_API void pixkitHlsToRgb(const float *hls, uint8_t *bgr);
/* Ordinal 32: (max(R, G, B) + min(R, G, B)) >> 1. */
PIXKIT_API int pixkitLightness(const uint8_t *bgr);
/* Ordinal 68: measures the time-stamp counter over ms milliseconds; *rate is cycles per
 * second (0 when nothing could be measured). */
PIXKIT_API void pixkitMeasureClock(int ms, double *rate);

/* ---- PSD documents --------------------------------------------------------------------- */

/* A PSD document object behind an opaque handle; every live handle is registered, so a stale
 * or foreign one is answered with PIXKIT_PSD_INVALID_HANDLE. Results of the PSD functions:
 * 0 success, 1 failure, 3 no memory, 4 not allowed now (not parsed, not begun), 5 invalid
 * handle, 6 argument inconsistent or missing, 7 index out of range or unsupported depth,
 * 8 and 9 exceptions, 12 unsupported mode or layout, 13 unsupported compression, 14 the part
 * asked for is not present, 16 the file cannot be opened or created, 20 a callback refused,
 * 21 a size does not match the rectangle or image. The internal status behind a failure is
 * placed in the error record. */
typedef void *PsdHandle;

enum {
    PIXKIT_PSD_NOT_ALLOWED = 4,
    PIXKIT_PSD_INVALID_HANDLE = 5,
    PIXKIT_PSD_BAD_ARGUMENT = 6,
    PIXKIT_PSD_OUT_OF_RANGE = 7,
    PIXKIT_PSD_UNSUPPORTED_MODE = 12,
    PIXKIT_PSD_UNSUPPORTED_COMPRESSION = 13,
    PIXKIT_PSD_NOT_PRESENT = 14,
    PIXKIT_PSD_CALLBACK_REFUSED = 20,
    PIXKIT_PSD_SIZE_MISMATCH = 21
};

/* Colour modes of the records: 0 greyscale, 1 RGB, 2 CMYK, 3 bitmap, 4 indexed, -1 other. */
enum {
    PIXKIT_PSD_GREYSCALE = 0,
    PIXKIT_PSD_RGB = 1,
    PIXKIT_PSD_CMYK = 2,
    PIXKIT_PSD_BITMAP = 3,
    PIXKIT_PSD_INDEXED = 4
};

/* The document header; its first six fields are a PixkitImageType. */
typedef struct PsdInfo {
    int32_t bitsPerPixel;     /* depth x base channels; written documents: a multiple of 8 */
    int32_t reserved;         /* 0 */
    int32_t width;
    int32_t height;
    int32_t xDpi;             /* integer part of the stored 16.16 resolution */
    int32_t yDpi;
    int32_t colourMode;       /* PIXKIT_PSD_ modes */
    int32_t baseChannels;
    int32_t channels;         /* base plus extra channels */
    int32_t layerCount;
    int32_t activeLayer;      /* -1 when the document does not say */
    int32_t documentIdSeed;   /* -1 when the document does not say */
    uint8_t mergedTransparency;   /* the first extra channel is the merged transparency */
    uint8_t hasAlphaNames;        /* Pascal names of the extra channels */
    uint8_t hasUnicodeAlphaNames;
    uint8_t hasAlphaIds;
} PsdInfo;

/* One layer's record. Flags: bit 0 transparency protected, bit 1 hidden, bit 3 bit 4 is
 * meaningful, bit 4 pixel data irrelevant to the appearance. Blend codes are the program's
 * blend modes (0..21), -1 for a key the library does not know. */
typedef struct PsdLayerInfo {
    int32_t index;
    int32_t layerId;          /* -1 when absent; written when above 0 */
    int32_t channelCount;
    int32_t left, top, right, bottom;
    int16_t blendCode;
    char blendKey[4];         /* as stored, not terminated */
    uint8_t opacity;
    uint8_t flags;
    uint8_t reserved[2];
    uint8_t maskPresent;
    uint8_t maskFlags;
    int32_t maskLeft, maskTop, maskRight, maskBottom;
    uint8_t effectsPresent;
    uint8_t adjustmentPresent;
    int32_t adjustmentKind;   /* 0..9, -1 when none */
    char name[256];           /* the stored bytes (code page 932), zero-terminated */
    const char *unicodeName;  /* UTF-8, NULL when absent; owned by the object or the caller */
    uint8_t reserved2[2];
} PsdLayerInfo;

/* One channel of a layer or of the merged image. Ids of layer channels: 0, 1, 2 colour,
 * -1 transparency, -2 layer mask; of merged channels: the alpha identifier, or -1. A null
 * buffer asks the library to allocate one with psdAlloc (released with psdFree). When saving,
 * the data callbacks give buffer and bufferSize (the length of the data). */
typedef struct PsdChannel {
    int32_t layerIndex;
    int32_t channelIndex;
    int32_t channelId;
    int32_t compression;      /* 0 raw, 1 run-length */
    void *buffer;
    int32_t bufferSize;
    int32_t delivered;        /* bytes placed in the buffer */
    int32_t x, y, width, height;
    const char *name;         /* code page 932 bytes, or NULL */
    const char *unicodeName;  /* UTF-8, or NULL */
} PsdChannel;

/* The callbacks psdSave pulls the document through; every one receives user first. Each
 * returns non-zero when it supplied what was asked, except blendingRanges, which returns 0
 * when it supplied its ranges. layerRecord, channelId and layerData are required when the
 * document has layers, mergedData always. */
typedef struct PsdSaveCallbacks {
    void *user;
    int (*layerRecord)(void *user, PsdLayerInfo *layer);
    int (*channelId)(void *user, PsdChannel *channel);
    int (*extraChannel)(void *user, PsdChannel *channel);
    int (*layerData)(void *user, PsdChannel *channel);
    int (*mergedData)(void *user, PsdChannel *channel);
    int (*thumbnail)(void *user, PixkitBitmapInfoHeader *header, const void **pixels);
    int (*extraResource)(void *user, int sequence, int32_t *id, const char **name,
                         const void **data, int32_t *length);
    int (*blendingRanges)(void *user, int layerIndex, const void **data, int32_t *length);
    int (*extraLayerInformation)(void *user, int layerIndex, const char **key, const void **data,
                                 int32_t *length);
} PsdSaveCallbacks;

/* Ordinal 40: fills the image type of an RGB document: 0, 4 the file does not parse, 12 not RGB. */
PIXKIT_API int psdGetType(const char *fileName, PixkitImageType *type);
/* Ordinal 41: the merged image as a DIB (bitmap 1 bit, greyscale 8 bits, RGB 24 bits). */
PIXKIT_API int psdGetImage(const char *fileName, void **header, void **pixels);
/* Ordinal 42: the embedded JPEG thumbnail as a 24-bit DIB; size (may be NULL) receives the
 * document's width and height. 14 when the document has none. */
PIXKIT_API int psdGetThumbnail(const char *fileName, void **header, void **pixels,
                               int32_t *size);
/* Ordinal 44: a new object, parsed from fileName when it is not NULL; 1 when parsing failed
 * (no object is left), 3 no memory. */
PIXKIT_API int psdOpen(const char *fileName, PsdHandle *handle);
/* Ordinal 45. */
PIXKIT_API int psdClose(PsdHandle handle);
/* Ordinal 46: 1 for a live handle, 0 otherwise. */
PIXKIT_API int psdIsValid(PsdHandle handle);
/* Ordinal 47: a text report of the document's structure, never to a ".psd" file. */
PIXKIT_API int psdWriteReport(PsdHandle handle, const char *reportName);
/* Ordinals 48 and 49: the heap of channel buffers. */
PIXKIT_API void *psdAlloc(size_t size);
PIXKIT_API int psdFree(void *memory);
/* Ordinal 50. */
PIXKIT_API int psdGetInfo(PsdHandle handle, PsdInfo *info);
/* Ordinal 51: 0 when no resource has the id; with a NULL buffer the resource's size; else
 * copies min(length, size) bytes and returns length when it equals the size, -size when not. */
PIXKIT_API int32_t psdGetResource(PsdHandle handle, int id, void *buffer, int32_t length);
/* Ordinal 52. */
PIXKIT_API int psdGetLayerInfo(PsdHandle handle, int layerIndex, PsdLayerInfo *layer);
/* Ordinal 53: layerIndex and channelIndex set; informationOnly fills the record and reads no
 * data. */
PIXKIT_API int psdReadLayerChannel(PsdHandle handle, PsdChannel *channel, int informationOnly);
/* Ordinal 54: channelIndex set. */
PIXKIT_API int psdReadChannel(PsdHandle handle, PsdChannel *channel);
/* Ordinal 55. */
PIXKIT_API int psdGetMergedImage(PsdHandle handle, void **header, void **pixels);
/* Ordinal 60: either pointer may be NULL. */
PIXKIT_API int psdGetSaveOptions(PsdHandle handle, int32_t *saveVersion, int32_t *saveFlags);
/* Ordinal 61: only after psdBeginSave. The version (3..7) decides which parts are written. */
PIXKIT_API int psdSetSaveOptions(PsdHandle handle, int saveVersion, int saveFlags);
/* Ordinal 62: compression 0 raw, 1 run-length. */
PIXKIT_API int psdBeginSave(PsdHandle handle, const PsdInfo *info, int compression);
/* Ordinal 63: writes the document; the file is replaced only when the whole save succeeded. */
PIXKIT_API int psdSave(PsdHandle handle, const char *fileName, const PsdSaveCallbacks *callbacks);

/* ---- dword-to-dword maps ---------------------------------------------------------------- */

typedef void *PixkitMapDD;

PIXKIT_API int mapDDCreate(PixkitMapDD *map, int blockSize);
PIXKIT_API int mapDDIsValid(PixkitMapDD map);
PIXKIT_API int mapDDDestroy(PixkitMapDD map);
PIXKIT_API int mapDDLookup(PixkitMapDD map, uint32_t key, uint32_t *value);
PIXKIT_API int mapDDSetAt(PixkitMapDD map, uint32_t key, uint32_t value);
PIXKIT_API int mapDDRemoveKey(PixkitMapDD map, uint32_t key);
PIXKIT_API int mapDDRemoveAll(PixkitMapDD map);
PIXKIT_API int mapDDGetCount(PixkitMapDD map, int32_t *count);
/* -1 when the map has entries, 0 when it is empty or not a map. */
PIXKIT_API intptr_t mapDDGetStartPosition(PixkitMapDD map);
/* Returns the entry at *position and moves it on; *position becomes 0 after the last one. */
PIXKIT_API int mapDDGetNextAssoc(PixkitMapDD map, intptr_t *position, uint32_t *key,
                                 uint32_t *value);

#ifdef __cplusplus
}
#endif

#endif
