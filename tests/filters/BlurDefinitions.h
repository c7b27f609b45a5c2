// The blurs and the mosaic written out pixel by pixel as they are described, not as they are
// computed: every sample read with CBlockVMTC::ClampedPixel, every sum a plain 64-bit integer,
// no pairs, strips or bands. The kernels must give exactly these bytes. Also random layers to
// run them on, and the average of hand-picked samples.
#pragma once

#include "FilterFixture.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace pv::filters::test {

// Pixels of every kind of alpha (transparent, opaque, partial) and random colours.
std::vector<uint32_t> RandomPixels(size_t count, uint32_t seed);

// Fills the layer with random pixels, except for every third tile, left unallocated with a
// uniform colour, then copies it into the source.
void FillRandomly(FilterFixture &f, uint32_t seed);

// The alpha-weighted average of the listed pixels (colour: the sum of c x a / the sum of a;
// alpha: the sum of a / their number); 0 when none has alpha.
uint32_t AverageOf(const std::vector<uint32_t> &pixels, std::initializer_list<int> listed);

// What each kernel must leave in the layer.
std::vector<uint32_t> BoxBlurred(FilterFixture &f, int32_t reach);
std::vector<uint32_t> MotionBlurred(FilterFixture &f, float angle, int32_t distance);
std::vector<uint32_t> GaussianBlurred(FilterFixture &f, float strength);
std::vector<uint32_t> Mosaicked(FilterFixture &f, int32_t cell);

} // namespace pv::filters::test
