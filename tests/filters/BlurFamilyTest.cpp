// What every blur and the mosaic share: the bytes of their definitions on random layers (with
// and without a selection, offsets and protected alpha, across strips, bands and unallocated
// tiles), transparent areas left alone, a half selection mixing half-way, protected alpha
// never changing, and the same bytes on any number of threads.
#include "filters/Kernels.h"

#include "BlurDefinitions.h"

#include <cstdlib>
#include <functional>

namespace pv::filters {
namespace {

using test::FilterFixture;

struct Kernel {
    const char *name;
    // Runs the kernel on a target and reports whether it succeeded; the tests assert true.
    std::function<bool(const FilterTarget &)> run;
    // The layer it must leave (null: no written-out definition; zoom blur's kernel is one).
    std::function<std::vector<uint32_t>(FilterFixture &)> expected;
};

const std::vector<Kernel> &AllKernels()
{
    // Built once on first use and shared by every test below.
    static const std::vector<Kernel> kernels = {
        {"blur", Blur, [](FilterFixture &f) { return test::BoxBlurred(f, 1); }},
        {"strong blur", StrongBlur, [](FilterFixture &f) { return test::BoxBlurred(f, 2); }},
        {"motion blur", [](const FilterTarget &t) { return MotionBlur(t, 0.6f, 7); },
         [](FilterFixture &f) { return test::MotionBlurred(f, 0.6f, 7); }},
        {"steep motion blur", [](const FilterTarget &t) { return MotionBlur(t, -2.2f, 12); },
         [](FilterFixture &f) { return test::MotionBlurred(f, -2.2f, 12); }},
        {"zoom blur", [](const FilterTarget &t) { return ZoomBlur(t, 140, 20, 9); }, nullptr},
        {"gaussian blur", [](const FilterTarget &t) { return GaussianBlur(t, 2.5f); },
         [](FilterFixture &f) { return test::GaussianBlurred(f, 2.5f); }},
        {"wide gaussian blur", [](const FilterTarget &t) { return GaussianBlur(t, 9.5f); },
         [](FilterFixture &f) { return test::GaussianBlurred(f, 9.5f); }},
        {"mosaic", [](const FilterTarget &t) { return Mosaic(t, 3); },
         [](FilterFixture &f) { return test::Mosaicked(f, 3); }},
        {"coarse mosaic", [](const FilterTarget &t) { return Mosaic(t, 45); },
         [](FilterFixture &f) { return test::Mosaicked(f, 45); }},
        // Cells past 181 have sums beyond 32 bits.
        {"huge mosaic", [](const FilterTarget &t) { return Mosaic(t, 200); },
         [](FilterFixture &f) { return test::Mosaicked(f, 200); }},
    };
    return kernels;
}

TEST(BlurFamily, GivesTheBytesOfItsDefinition)
{
    // 300 x 90 crosses the strips and bands the kernels work in and ends inside a tile.
    const struct {
        const char *what;
        bool select, protect;
        int32_t offsetX, offsetY;
    } layouts[] = {
        {"whole layer", false, false, 0, 0},
        {"selection with offsets", true, false, 70, -20},
        {"selection, alpha protected", true, true, 0, 0},
    };
    for (const Kernel &kernel : AllKernels()) {
        // Zoom blur has no written-out definition, so it is only checked by the shared properties.
        if (!kernel.expected)
            continue;
        for (const auto &layout : layouts) {
            SCOPED_TRACE(std::string(kernel.name) + ", " + layout.what);
            FilterFixture f(300, 90, 2);
            test::FillRandomly(f, 7);
            if (layout.select) {
                f.Select({90, 10, 260, 70}, 255);
                // Every third column from a row-dependent start gets a mask value that wraps in a
                // byte, spreading partial weights across the selection.
                for (int32_t y = 20; y < 60; ++y)
                    for (int32_t x = 100 + y % 7; x < 250; x += 3)
                        f.mask->Image()->WriteValue(x, y, uint8_t(x * 7 + y));
            }
            f.offsetX = layout.offsetX;
            f.offsetY = layout.offsetY;
            f.protectAlpha = layout.protect;
            // The expected layer is computed before the run, since Written starts from the layer's
            // current pixels, which the kernel overwrites.
            const std::vector<uint32_t> expected = kernel.expected(f);
            ASSERT_TRUE(kernel.run(f.Target()));
            const std::vector<uint32_t> pixels = f.Pixels();
            size_t wrong = 0;
            for (size_t i = 0; i < pixels.size(); ++i)
                if (pixels[i] != expected[i] && wrong++ < 5)
                    ADD_FAILURE() << "pixel (" << i % 300 << ", " << i / 300 << "): " << std::hex << pixels[i]
                                  << " instead of " << expected[i];
            EXPECT_EQ(0u, wrong);
        }
    }
}

TEST(BlurFamily, LeavesTransparentAreasAlone)
{
    for (const Kernel &kernel : AllKernels()) {
        SCOPED_TRACE(kernel.name);
        FilterFixture f(70, 40);
        std::vector<uint32_t> pixels = test::RandomPixels(70 * 40, 3);
        for (uint32_t &p : pixels)
            p &= 0x00FFFFFF;
        f.Fill(pixels);
        kernel.run(f.Target());
        EXPECT_EQ(pixels, f.Pixels());
    }
}

TEST(BlurFamily, AHalfSelectionMixesHalfWay)
{
    std::vector<uint32_t> opaque = test::RandomPixels(60 * 50, 5);
    for (uint32_t &p : opaque)
        p |= 0xFF000000;
    for (const Kernel &kernel : AllKernels()) {
        SCOPED_TRACE(kernel.name);
        FilterFixture full(60, 50), half(60, 50);
        full.Fill(opaque);
        half.Fill(opaque);
        full.Select({0, 0, 60, 50}, 255);
        half.Select({0, 0, 60, 50}, 128);
        ASSERT_TRUE(kernel.run(full.Target()));
        ASSERT_TRUE(kernel.run(half.Target()));
        const std::vector<uint32_t> filtered = full.Pixels(), mixed = half.Pixels();
        int farOff = 0;
        for (size_t i = 0; i < opaque.size(); ++i) {
            // Both the source and the fully filtered pixels are opaque, so the half-way mix must
            // stay opaque.
            EXPECT_EQ(0xFFu, mixed[i] >> 24);
            for (int shift = 0; shift < 24; shift += 8) {
                const int before = int(opaque[i] >> shift & 0xFF), after = int(filtered[i] >> shift & 0xFF);
                // The mix must lie within 1.5 of the midpoint: before 100 and after 200 allow 149,
                // 150 or 151.
                farOff += std::abs(2 * int(mixed[i] >> shift & 0xFF) - (before + after)) > 3;
            }
        }
        EXPECT_EQ(0, farOff);
        EXPECT_NE(opaque, filtered) << "the kernel changed nothing to mix";
    }
}

TEST(BlurFamily, ProtectedAlphaNeverChanges)
{
    const std::vector<uint32_t> pixels = test::RandomPixels(64 * 48, 9);
    for (const Kernel &kernel : AllKernels()) {
        SCOPED_TRACE(kernel.name);
        FilterFixture f(64, 48);
        f.Fill(pixels);
        f.protectAlpha = true;
        ASSERT_TRUE(kernel.run(f.Target()));
        const std::vector<uint32_t> after = f.Pixels();
        bool colourChanged = false;
        for (size_t i = 0; i < pixels.size(); ++i) {
            // Alpha must match exactly for every pixel, with no rounding allowance.
            ASSERT_EQ(pixels[i] >> 24, after[i] >> 24) << "pixel " << i;
            colourChanged |= pixels[i] != after[i];
        }
        // At least one colour must change, or the test would pass for a kernel that did nothing.
        EXPECT_TRUE(colourChanged);
    }
}

TEST(BlurFamily, AnyNumberOfThreadsGivesTheSameBytes)
{
    for (const Kernel &kernel : AllKernels()) {
        SCOPED_TRACE(kernel.name);
        std::vector<uint32_t> results[2];
        for (int run = 0; run < 2; ++run) {
            // The two runs differ only in this third argument, 1 against 4, on identical pixels,
            // selection and offsets.
            FilterFixture f(100, 70, run == 0 ? 1 : 4);
            f.Fill(test::RandomPixels(100 * 70, 11));
            f.Select({5, 3, 90, 66}, 200);
            f.offsetX = 3;
            f.offsetY = -2;
            ASSERT_TRUE(kernel.run(f.Target()));
            results[run] = f.Pixels();
        }
        EXPECT_EQ(results[0], results[1]);
    }
}

} // namespace
} // namespace pv::filters
