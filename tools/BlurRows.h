// The blur dab's arithmetic along a row: the layer's pixels in the form the window sums take,
// the window sums slid along a row, and for the pixels of a row inside the disc the coverage
// of the cone from each pixel's distance to the centre and the colour from the pixel's window
// sums. Blurring alpha, the colour is the premultiplied sums over the alpha sum (at most 255)
// with alpha the alpha sum over the window; otherwise the plain sums over the window, alpha 0.
// Distances are 16.16 fixed point; every quotient truncates. A pixel the cone leaves empty, or
// whose window holds no alpha when alpha is blurred, gets coverage 0 and colour 0: nothing to
// write. Each routine has an AVX2 part that gives the same numbers.
#pragma once

#include <array>
#include <cstdint>

namespace pv {

using WindowSums = std::array<uint64_t, 4>; // alpha, red, green, blue

struct BlurRow {
    double x;          // the centre's x
    double dy;         // the middle of the row less the centre's y
    int64_t radius;    // 16.16
    uint32_t strength; // the dab's opacity, 0..255
    uint64_t count;    // pixels in a window
    bool withAlpha;    // the sums are premultiplied and alpha is blurred too
};

// Pixels in the window's form: the bytes alpha, red, green, blue in memory, the colour
// premultiplied (c × a / 255) or not. Returns the OR of the pixels' alphas.
uint32_t PackWindowPixels(const uint32_t *pixels, int32_t count, uint32_t *out, bool premultiply);
// The window sums along a row: out[0] is the sum of the first span columns, each further sum
// takes the column leaving the window away and adds the one entering it. A column holds four
// 32-bit sums (alpha, red, green, blue).
void SlideWindowSums(const uint32_t *columns, int32_t span, int32_t count, WindowSums *out);

// The 16.16 distance from the centre to the middle of pixel i of the row.
int64_t BlurDistance(const BlurRow &row, int32_t i);
// Pixels first..first + n - 1, all inside the disc, from their window sums.
void BlurPixels(const BlurRow &row, int32_t first, int32_t n, const WindowSums *sums, uint8_t *coverages,
                uint32_t *colours);

// The AVX2 parts: whole groups, returning how many pixels they did (0 without AVX2, and for
// BlurPixelGroups when a quotient could leave the range where doubles hold it exactly);
// PackWindowPixelGroups ORs the alphas it packs into alphas, SlideWindowSumsWhole does a whole
// row or nothing.
int32_t PackWindowPixelGroups(const uint32_t *pixels, int32_t count, uint32_t *out, bool premultiply, uint32_t &alphas);
bool SlideWindowSumsWhole(const uint32_t *columns, int32_t span, int32_t count, WindowSums *out);
int32_t BlurPixelGroups(const BlurRow &row, int32_t first, int32_t n, const WindowSums *sums, uint8_t *coverages,
                        uint32_t *colours);

} // namespace pv
