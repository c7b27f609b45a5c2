/* png_digest FILE.png: decodes the PNG with libpng alone and prints "WIDTH HEIGHT DIGEST", the
   digest being FNV-1a (64-bit) over the RGBA bytes, top row first. The pictures pvtool writes
   are checked by their pixels this way, independently of the library that wrote them. */
#include <png.h>

#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char **argv)
{
    if (argc != 2) {
        fputs("usage: png_digest FILE.png\n", stderr);
        return 2;
    }
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1])) {
        fprintf(stderr, "png_digest: %s: %s\n", argv[1], image.message);
        return 1;
    }
    image.format = PNG_FORMAT_RGBA;
    const size_t size = PNG_IMAGE_SIZE(image);
    unsigned char *pixels = malloc(size);
    if (!pixels || !png_image_finish_read(&image, NULL, pixels, 0, NULL)) {
        fprintf(stderr, "png_digest: %s: %s\n", argv[1], pixels ? image.message : "out of memory");
        free(pixels);
        png_image_free(&image);
        return 1;
    }
    uint64_t digest = 0xcbf29ce484222325u;
    for (size_t i = 0; i < size; ++i)
        digest = (digest ^ pixels[i]) * 0x100000001b3u;
    printf("%u %u %016" PRIx64 "\n", image.width, image.height, digest);
    free(pixels);
    return 0;
}
