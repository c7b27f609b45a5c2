/* A C client of the installed library: it only sees pixkit.h and links with pkg-config. */
#include <pixkit.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Handed to the library in the compress record as its reallocation callback, so the library can
   enlarge the buffer that malloc gave. */
static void *grow(void *buffer, size_t size)
{
    return realloc(buffer, size);
}

int main(void)
{
    static const char text[] = "pixkit pixkit pixkit pixkit pixkit";
    char back[sizeof text];
    /* Starts at 16 bytes, below the 35 bytes of the text, so both buffer and capacity are passed
       by address and the call may replace them. */
    uint32_t capacity = 16;
    void *buffer = malloc(capacity);
    /* compressedSize starts at 0 and is read after the call, as the length to decompress. */
    PixkitCompressRecord record = {NULL, NULL, grow, 0};
    PixkitMapDD map = NULL;
    uint32_t value = 0;

    if (gdllGetVersion() != 0x000A0001u || gdllGetExtInfo(0) == NULL) {
        fprintf(stderr, "wrong version or error record\n");
        return 1;
    }
    if (pixkitCompress(text, sizeof text, &buffer, &capacity, &record) != 0 ||
        pixkitDecompress(buffer, record.compressedSize, back, sizeof back) != 0 ||
        memcmp(back, text, sizeof text) != 0) {
        fprintf(stderr, "compression round trip failed\n");
        return 1;
    }
    free(buffer);
    /* Stores 49 under key 7; a lookup that finds the key returns 1 and writes the value. */
    if (mapDDCreate(&map, 8) != 0 || mapDDSetAt(map, 7, 49) != 0 || mapDDLookup(map, 7, &value) != 1 ||
        value != 49 || mapDDDestroy(map) != 0) {
        fprintf(stderr, "map failed\n");
        return 1;
    }
    return 0;
}
