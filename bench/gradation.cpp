// Filling a 4096 x 4096 image with a gradation — linear, circular and angular, over a
// two-stop ramp and the six-stop band ramp — against pixman's linear, radial and conical
// gradients composited with SRC onto an image of the same size.
#include "common/BenchRate.h"

#include "tools/CGradMngr.h"
#include "tools/CGradation.h"

#include <pixman.h>

#include <string>
#include <vector>

namespace {

// Each run fills or composites the whole square, 4096 x 4096 = 16,777,216 pixels, which is the
// figure SetRate divides by as 16.78 Mpix.
constexpr int kSize = 4096;
// The shape codes go to CGradation::SetSettings as its first argument, and Peer uses them to pick
// the pixman gradient type.
constexpr int kShapeLinear = 0, kShapeAngular = 1, kShapeCircular = 2;

// The default set's black-to-white (1) and band (4) entries.
const pv::CGradMngr &DefaultSet()
{
    // The set is built once, on the first call, and every case reads the same entries from it, so
    // building it is never timed.
    static const pv::CGradMngr set = [] {
        pv::CGradMngr s;
        s.CreateDefaultSet({});
        return s;
    }();
    return set;
}

// The gradation is set up before the loop, so each iteration times only Render over the full
// square into the same buffer. ClobberMemory keeps the written pixels from being optimised away.
void Ours(benchmark::State &state, int shape, int entry)
{
    pv::CGradation g;
    g.SetSettings(shape, 0, 1, 0);
    g.SetRamp(DefaultSet().Entry(entry).slots);
    // Linear along the diagonal; circular and angular around the middle.
    if (shape == kShapeLinear)
        g.SetGeometryPixels(0, 0, kSize, kSize);
    else
        g.SetGeometryPixels(kSize / 2, kSize / 2, kSize, kSize / 2);
    // The buffer, 64 MiB of 32-bit pixels, is allocated outside the loop so its allocation is not
    // timed.
    std::vector<uint32_t> pixels(size_t(kSize) * kSize);
    for (auto _ : state) {
        g.Render(pixels.data(), kSize, 0, 0, kSize, kSize);
        benchmark::ClobberMemory();
    }
    pv::bench::SetRate(state, double(kSize) * kSize / 1e6, "Mpix/s");
}

// Walks the ramp from First through NextCounting until the index turns negative. Each byte is
// widened to 16 bits by x257, so 0xFF gives 0xFFFF and 0x80 gives 0x8080. The low byte goes into
// the first field of the colour and the top byte into the last. The stop position is cast straight
// to pixman_fixed_t and is not rescaled.
std::vector<pixman_gradient_stop_t> PeerStops(int entry)
{
    const pv::CColorSlotGroup &ramp = DefaultSet().Entry(entry).slots;
    std::vector<pixman_gradient_stop_t> stops;
    for (int k = ramp.First(); k >= 0; k = ramp.NextCounting(k)) {
        const uint32_t c = ramp.Stop(k).ColourWithAlpha();
        const auto ch = [&](int shift) { return uint16_t((c >> shift & 0xFF) * 257); };
        stops.push_back({pixman_fixed_t(ramp.Stop(k).position), {ch(0), ch(8), ch(16), ch(24)}});
    }
    return stops;
}

void Peer(benchmark::State &state, int shape, int entry)
{
    const std::vector<pixman_gradient_stop_t> stops = PeerStops(entry);
    const int n = int(stops.size());
    // In 16.16 fixed point, middle is 2048 << 16 and end is 4096 << 16.
    const pixman_fixed_t middle = pixman_int_to_fixed(kSize / 2), end = pixman_int_to_fixed(kSize);
    pixman_image_t *source = nullptr;
    // The geometry matches Ours. The linear gradient runs down the diagonal. The radial one has
    // both circles at the centre, the inner radius 0 and the outer 2048 px. The conical one starts
    // at angle 0.
    if (shape == kShapeLinear) {
        const pixman_point_fixed_t p1{0, 0}, p2{end, end};
        source = pixman_image_create_linear_gradient(&p1, &p2, stops.data(), n);
    } else if (shape == kShapeCircular) {
        const pixman_point_fixed_t centre{middle, middle};
        source = pixman_image_create_radial_gradient(&centre, &centre, 0, middle, stops.data(), n);
    } else {
        const pixman_point_fixed_t centre{middle, middle};
        source = pixman_image_create_conical_gradient(&centre, 0, stops.data(), n);
    }
    // With PAD, the corners that lie past the 2048 px radius take the end stop's colour instead of
    // repeating the ramp.
    pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
    std::vector<uint32_t> pixels(size_t(kSize) * kSize);
    pixman_image_t *dest = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize, pixels.data(), kSize * 4);
    for (auto _ : state) {
        // SRC replaces every destination pixel with the gradient and does no blending.
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, dest, 0, 0, 0, 0, 0, 0, kSize, kSize);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(dest);
    pixman_image_unref(source);
    pv::bench::SetRate(state, double(kSize) * kSize / 1e6, "Mpix/s");
}

// Registers 3 shapes x 2 ramps x ours/peer, which is 12 cases, named like "circular-bands/peer".
// Entries 1 and 4 are the ramps described at DefaultSet.
const bool kRegistered = [] {
    const std::pair<const char *, int> shapes[] = {{"linear", kShapeLinear}, {"circular", kShapeCircular}, {"angular", kShapeAngular}};
    const std::pair<const char *, int> ramps[] = {{"2stop", 1}, {"bands", 4}};
    for (const auto &[shapeName, shape] : shapes)
        for (const auto &[rampName, entry] : ramps) {
            const std::string name = std::string(shapeName) + "-" + rampName;
            benchmark::RegisterBenchmark((name + "/ours").c_str(), Ours, shape, entry)->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((name + "/peer").c_str(), Peer, shape, entry)->Unit(benchmark::kMillisecond);
        }
    return true;
}();

} // namespace
