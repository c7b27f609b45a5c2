// The per-pixel colour filters: the sharp filters' three-tap matrix, the posterise, level,
// gamma and brightness-contrast tables, hue-lightness-saturation, monochrome and noise, and
// the rules they share: the alpha kept, transparent pixels left alone (and unallocated), the
// selection's weight, the same bytes on any number of threads.
#include "filters/FilterCalls.h"
#include "filters/Kernels.h"
#include "filters/PixelRuns.h"
#include "raster/PixelMath.h"
#include "raster/SRandomRecord.h"

#include "FilterFixture.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace pv::filters {
namespace {

using test::FilterFixture;
using Kernel = std::function<bool(const FilterTarget &)>;

uint32_t Grey(uint32_t v, uint32_t alpha = 255) { return MakeColour(v, v, v, alpha); }

// A 16 x 16 layer holding every grey 0..255, opaque, row by row.
FilterFixture &FillRamp(FilterFixture &f)
{
    std::vector<uint32_t> pixels;
    for (uint32_t v = 0; v < 256; ++v)
        pixels.push_back(Grey(v));
    f.Fill(pixels);
    return f;
}

// What a kernel made of each grey of the ramp (its red channel).
std::vector<uint32_t> RampResult(const Kernel &kernel)
{
    FilterFixture f(16, 16);
    EXPECT_TRUE(kernel(FillRamp(f).Target()));
    std::vector<uint32_t> out;
    for (const uint32_t pixel : f.Pixels())
        out.push_back(RedOf(pixel));
    return out;
}

// Colourful pixels, some transparent, alphas of every kind: what the shared rules are tried on.
std::vector<uint32_t> Pattern(int32_t width, int32_t height)
{
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t alpha = (x + y) % 7 == 0 ? 0 : uint32_t(x * 37 + y * 11) & 0xFF;
            const uint32_t red = uint32_t(x * 5 + y) & 0xFF, green = uint32_t(y * 3 + 90) & 0xFF, blue = uint32_t(x * y) & 0xFF;
            pixels.push_back(MakeColour(red, green, blue, alpha));
        }
    return pixels;
}

// Every colour filter here as its event carries it.
const struct NamedCall {
    const char *name;
    FilterCall call;
} kCalls[] = {
    {"sharp", {FilterCode::Sharpen, {}}},
    {"sharp strong", {FilterCode::StrongSharpen, {}}},
    {"monochrome", {FilterCode::Monochrome, {}}},
    {"posterise", {FilterCode::Posterize, {0, 5}}},
    {"level", {FilterCode::Levels, {0, 230, 20, 200, 90, 30}}},
    {"gamma", {FilterCode::Gamma, {0, FloatBits(0.6f), FloatBits(1.4f), FloatBits(2)}}},
    {"brightness contrast", {FilterCode::BrightnessContrast, {uint32_t(-30), 60}}},
    {"hue lightness saturation", {FilterCode::HueLightnessSaturation, {0, 40, uint32_t(-50), 100}}},
    {"noise", {FilterCode::Noise, {120, 0}}},
    {"monochrome noise", {FilterCode::Noise, {300, 1}}},
};

TEST(ColourFilters, SharpOnAOnePixelLineFollowsTheThreeTapWeights)
{
    // Rows a, a, line c, b, b: the line takes (centre c - a - b) / (centre - 2) per channel
    // (truncated, 0-255) and keeps its alpha; the border rows read themselves beyond the edge,
    // which leaves them as they were.
    const auto tap = [](uint32_t a, uint32_t c, uint32_t b, int32_t centre, int shift) {
        const auto byte = [shift](uint32_t pixel) { return int32_t((pixel >> shift) & 0xFF); };
        const int32_t sum = centre * byte(c) - byte(a) - byte(b);
        return uint32_t(std::clamp(sum / (centre - 2), 0, 255)) << shift;
    };
    const struct {
        uint32_t a, c, b;
    } lines[] = {
        {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}, // black on white: 0
        {0xFF000000, 0xFFFFFFFF, 0xFF000000}, // white on black: limited to 255
        {0xFF405060, 0xFF808080, 0xFF204060}, // a fraction truncated in each channel
        {0x80102030, 0x00C0A090, 0xFFF0E0D0}, // alphas play no part, the line's stays 0
    };
    for (const bool strong : {false, true})
        for (const auto &line : lines) {
            FilterFixture f(40, 5);
            std::vector<uint32_t> pixels;
            for (const uint32_t row : {line.a, line.a, line.c, line.b, line.b})
                pixels.insert(pixels.end(), 40, row);
            f.Fill(pixels);
            ASSERT_TRUE(Sharpen(f.Target(), strong));
            const int32_t centre = strong ? 3 : 9;
            const uint32_t expected = (line.c & 0xFF000000) | tap(line.a, line.c, line.b, centre, 16) |
                                      tap(line.a, line.c, line.b, centre, 8) | tap(line.a, line.c, line.b, centre, 0);
            const std::string what = std::to_string(line.c) + (strong ? " strong" : "");
            for (const int32_t x : {0, 31, 32, 39}) {
                EXPECT_EQ(expected, f.layer.Pixel(x, 2)) << what << " x " << x;
                EXPECT_EQ(line.a, f.layer.Pixel(x, 0)) << what << " x " << x;
                EXPECT_EQ(line.b, f.layer.Pixel(x, 4)) << what << " x " << x;
            }
        }
}

TEST(ColourFilters, PosteriseLevelsAreRealStepsOfTheRange)
{
    // Level k (k = 0..n-1) is trunc(k x 255 / (n - 1)) and starts after the value that reaches
    // k x 255 / n: real steps, so three levels end at white (whole-number steps would stop at
    // 254) and 128 still belongs to the lower half of two.
    const struct {
        int32_t n;
        std::vector<uint32_t> levels, firsts;
    } cases[] = {
        {2, {0, 255}, {0, 129}},
        {3, {0, 127, 255}, {0, 86, 171}},
        {4, {0, 85, 170, 255}, {0, 65, 129, 193}},
    };
    for (const auto &c : cases) {
        std::vector<uint32_t> expected;
        for (size_t k = 0; k < c.levels.size(); ++k)
            expected.resize(k + 1 < c.firsts.size() ? c.firsts[k + 1] : 256, c.levels[k]);
        EXPECT_EQ(expected, RampResult([&](const FilterTarget &t) { return Posterize(t, c.n); })) << c.n;
    }
}

TEST(ColourFilters, PosteriseRefusesLevelsOutsideTwoTo254WithoutChange)
{
    for (const int32_t n : {255, 1, 0, -3, 1000}) {
        FilterFixture f(16, 16);
        const std::vector<uint32_t> before = FillRamp(f).Pixels();
        EXPECT_FALSE(Posterize(f.Target(), n)) << n;
        EXPECT_EQ(before, f.Pixels()) << n;
    }
    FilterFixture f(16, 16);
    const std::vector<uint32_t> before = FillRamp(f).Pixels();
    EXPECT_FALSE(RunFilter(f.Target(), {FilterCode::Posterize, {0, 255}})) << "the dialog's top value";
    EXPECT_EQ(before, f.Pixels());
}

TEST(ColourFilters, LevelTablesAtDefaultsAndAtTheirEdges)
{
    const struct {
        const char *name;
        LevelSettings levels;
        std::vector<std::pair<uint32_t, uint32_t>> values; // (value, result)
    } cases[] = {
        // The halves meet at 127.5, not at 128: every value but 0 and 255 comes out one darker.
        {"defaults", {}, {{0, 0}, {1, 0}, {2, 1}, {127, 126}, {128, 127}, {200, 199}, {254, 253}, {255, 255}}},
        // Middle at white: the white point still gives the output high, below it the lower half.
        {"middle at white", {0, 200, 200, 0, 255}, {{0, 0}, {100, 63}, {199, 126}, {200, 255}, {255, 255}}},
        // Middle at black: black gives the half-way output, the upper half reaches white.
        {"middle at black", {50, 50, 200, 0, 255}, {{0, 127}, {50, 127}, {125, 191}, {200, 255}}},
        // Black above white, middle at black: every value counts as below black.
        {"black above white", {200, 200, 100, 10, 240}, {{0, 10}, {150, 10}, {255, 10}}},
        {"output inverted", {0, 128, 255, 255, 0}, {{0, 255}, {255, 0}}},
        // All three inputs equal: every value stands at (or past) white.
        {"inputs equal", {90, 90, 90, 30, 60}, {{0, 60}, {90, 60}, {255, 60}}},
    };
    for (const auto &c : cases) {
        const std::vector<uint32_t> result = RampResult([&](const FilterTarget &t) { return Levels(t, c.levels); });
        for (const auto &[value, expected] : c.values)
            EXPECT_EQ(expected, result[value]) << c.name << " at " << value;
    }
}

TEST(ColourFilters, NeutralSettingsLeaveTheTonesAlone)
{
    std::vector<uint32_t> identity(256);
    for (uint32_t v = 0; v < 256; ++v)
        identity[v] = v;
    EXPECT_EQ(identity, RampResult([](const FilterTarget &t) { return Gamma(t, 1, 1, 1); }));
    EXPECT_EQ(identity, RampResult([](const FilterTarget &t) { return BrightnessContrast(t, 0, 0); }));
    EXPECT_EQ(identity, RampResult([](const FilterTarget &t) { return Noise(t, 0, false); }));
}

TEST(ColourFilters, ToneCurvesBendTheWayTheirSettingsSay)
{
    const std::vector<uint32_t> darker = RampResult([](const FilterTarget &t) { return Gamma(t, 2, 2, 2); });
    EXPECT_EQ(64u, darker[128]) << "(128 / 255)^2 x 255";
    const std::vector<uint32_t> negative = RampResult([](const FilterTarget &t) { return Gamma(t, -1, -1, -1); });
    EXPECT_EQ(241u, negative[1]) << "a negative exponent counts as 0.01";

    const std::vector<uint32_t> brighter = RampResult([](const FilterTarget &t) { return BrightnessContrast(t, 50, 0); });
    const std::vector<uint32_t> dimmer = RampResult([](const FilterTarget &t) { return BrightnessContrast(t, -50, 0); });
    const std::vector<uint32_t> steeper = RampResult([](const FilterTarget &t) { return BrightnessContrast(t, 0, 60); });
    const std::vector<uint32_t> flatter = RampResult([](const FilterTarget &t) { return BrightnessContrast(t, 0, -60); });
    for (const uint32_t v : {40u, 128u, 200u}) {
        EXPECT_GT(brighter[v], v);
        EXPECT_LT(dimmer[v], v);
    }
    EXPECT_LT(steeper[60], 60u);
    EXPECT_GT(steeper[200], 200u);
    EXPECT_GT(flatter[60], 60u);
    EXPECT_LT(flatter[200], 200u);
    for (const auto *table : {&brighter, &dimmer, &steeper, &flatter}) {
        EXPECT_EQ(0u, table->front());
        EXPECT_EQ(255u, table->back());
    }
    for (const auto *table : {&brighter, &dimmer, &steeper})
        EXPECT_TRUE(std::is_sorted(table->begin(), table->end()));
    // Each half's curve is added to the line of the whole range, so a negative contrast folds
    // back just above the middle.
    EXPECT_EQ((std::vector<uint32_t>{127, 128, 127}), std::vector<uint32_t>(flatter.begin() + 127, flatter.begin() + 130));
}

TEST(ColourFilters, HueLightnessSaturation)
{
    const auto run = [](uint32_t colour, int32_t hue, int32_t saturation, int32_t lightness) {
        FilterFixture f(2, 2);
        f.Fill(std::vector<uint32_t>(4, colour));
        EXPECT_TRUE(HueLightnessSaturation(f.Target(), hue, saturation, lightness));
        return f.layer.Pixel(1, 1);
    };
    const auto near = [](uint32_t a, uint32_t b, int32_t within) {
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int32_t((a >> shift) & 0xFF) - int32_t((b >> shift) & 0xFF)) > within)
                return false;
        return true;
    };
    // All at 0 changes a colour only by rounding: up to 1 from the conversion there and back,
    // up to 2 more from the tables, which drop the components' fractions and scale saturation
    // by 255 / 256.
    for (const uint32_t colour : {0xFF3A7FC2u, 0x80FF0000u, 0xFF808080u, 0xFFFFFFFFu, 0xFF000000u, 0x20F0E010u, 0xFF000006u})
        EXPECT_PRED3(near, colour, run(colour, 0, 0, 0), 3) << std::hex << colour;
    // Hue turns by degrees: red to green to blue; alpha kept.
    EXPECT_PRED3(near, 0x8000FF00u, run(0x80FF0000u, 120, 0, 0), 2);
    EXPECT_PRED3(near, 0x800000FFu, run(0x80FF0000u, -120, 0, 0), 2);
    EXPECT_PRED3(near, 0x80FF0000u, run(0x80FF0000u, 360, 0, 0), 2);
    // Saturation -100 leaves (nearly) grey; +100 pushes any colour to full saturation.
    const uint32_t grey = run(0xFF3A7FC2u, 0, -100, 0);
    EXPECT_PRED3(near, grey, Grey(RedOf(grey)), 1);
    const uint32_t vivid = run(0xFF6080A0u, 0, 100, 0);
    EXPECT_TRUE(std::min({RedOf(vivid), GreenOf(vivid), BlueOf(vivid)}) < 2) << std::hex << vivid;
    // Lightness pulls mid grey up or down, black and white stay.
    EXPECT_GT(RedOf(run(Grey(128), 0, 0, 50)), 180u);
    EXPECT_LT(RedOf(run(Grey(128), 0, 0, -50)), 80u);
    for (const int32_t l : {-100, 100}) {
        EXPECT_EQ(Grey(0), run(Grey(0), 0, 0, l)) << l;
        EXPECT_PRED3(near, Grey(255), run(Grey(255), 0, 0, l), 1) << l;
    }
}

TEST(ColourFilters, MonochromeWritesTheGreyOfVisiblePixels)
{
    FilterFixture f(3, 1);
    f.Fill({0xFF3080C0u, 0x40FF0000u, 0x00123456u});
    ASSERT_TRUE(Monochrome(f.Target()));
    const uint32_t g1 = GreyOfColour(0xFF3080C0u), g2 = GreyOfColour(0x40FF0000u);
    EXPECT_EQ((std::vector<uint32_t>{Grey(g1), Grey(g2, 0x40), 0x00123456u}), f.Pixels());
}

TEST(ColourFilters, NoiseDrawsFromGeneratorZeroInPixelOrder)
{
    // Two columns over two tile rows, every seventh pixel transparent: the visible pixels, row
    // by row, take the generator's draws in turn (red, green, blue; one for all when
    // monochrome), each minus half the amount; transparent ones draw nothing.
    const int32_t amount = 100;
    std::vector<uint32_t> pixels;
    for (uint32_t i = 0; i < 80; ++i)
        pixels.push_back(MakeColour(i * 3, 250 - i * 2, 128, i % 7 == 3 ? 0 : 255));
    const auto channel = [](uint32_t c, uint32_t draw) {
        return uint32_t(std::clamp(int32_t(c + draw) - amount / 2, 0, 255));
    };
    for (const bool monochrome : {false, true}) {
        FilterFixture f(2, 40);
        f.Fill(pixels);
        ASSERT_TRUE(Noise(f.Target(), amount, monochrome));
        const std::vector<uint32_t> once = f.Pixels();
        SRandomRecord random = SeededRandomRecord(0, 0, amount);
        for (size_t i = 0; i < pixels.size(); ++i) {
            const uint32_t p = pixels[i];
            if (AlphaOf(p) == 0) {
                EXPECT_EQ(p, once[i]) << i;
                continue;
            }
            const uint32_t red = Draw(random);
            const uint32_t green = monochrome ? red : Draw(random), blue = monochrome ? red : Draw(random);
            EXPECT_EQ(MakeColour(channel(RedOf(p), red), channel(GreenOf(p), green), channel(BlueOf(p), blue), 255),
                      once[i])
                << i << (monochrome ? " monochrome" : "");
        }
        // Again on the same source: the generator starts afresh, the bytes are the same.
        ASSERT_TRUE(Noise(f.Target(), amount, monochrome));
        EXPECT_EQ(once, f.Pixels());
    }
}

TEST(ColourFilters, TheAlphaStaysAndTransparentPixelsStayAsTheyWere)
{
    // Only the sharp filters work on transparent pixels' colours.
    const auto sharp = [](const NamedCall &c) {
        return c.call.code == FilterCode::Sharpen || c.call.code == FilterCode::StrongSharpen;
    };
    for (const NamedCall &c : kCalls)
        for (const bool protect : {false, true}) {
            FilterFixture f(50, 40);
            f.protectAlpha = protect;
            f.Fill(Pattern(50, 40));
            const std::vector<uint32_t> before = f.Pixels();
            ASSERT_TRUE(RunFilter(f.Target(), c.call)) << c.name;
            const std::vector<uint32_t> after = f.Pixels();
            for (size_t i = 0; i < after.size(); ++i) {
                ASSERT_EQ(AlphaOf(before[i]), AlphaOf(after[i])) << c.name << " pixel " << i;
                if (AlphaOf(before[i]) == 0 && !sharp(c)) {
                    ASSERT_EQ(before[i], after[i]) << c.name << " pixel " << i;
                }
            }
        }
    // Nor do they give an empty layer any memory.
    for (const NamedCall &c : kCalls) {
        if (sharp(c))
            continue;
        FilterFixture f(100, 70);
        EXPECT_TRUE(RunFilter(f.Target(), c.call)) << c.name;
        EXPECT_EQ(0, f.layer.AllocatedTiles()) << c.name;
    }
}

TEST(ColourFilters, TheSelectionWeighsTheResult)
{
    // Posterise in two levels makes 200 white; where the selection holds 128 the pixel goes
    // half-way, where it holds nothing it stays.
    FilterFixture f(8, 8);
    f.Fill(std::vector<uint32_t>(64, Grey(200)));
    f.Select({2, 2, 4, 4}, 128);
    f.mask->Image()->WriteValue(3, 3, 255);
    ASSERT_TRUE(Posterize(f.Target(), 2));
    EXPECT_EQ(Grey(200), f.layer.Pixel(0, 0));
    EXPECT_EQ(Grey(255), f.layer.Pixel(3, 3));
    EXPECT_NEAR(227.5, RedOf(f.layer.Pixel(2, 2)), 1);
    // With the selection off the layer, every kernel refuses and changes nothing.
    f.offsetX = 200;
    const std::vector<uint32_t> before = f.Pixels();
    for (const NamedCall &c : kCalls) {
        EXPECT_FALSE(RunFilter(f.Target(), c.call)) << c.name;
        EXPECT_EQ(before, f.Pixels()) << c.name;
    }
}

TEST(ColourFilters, OneThreadAndFourGiveTheSameBytes)
{
    // Five tile rows, a soft selection: the bands split the work, noise's draws must not.
    const auto run = [](const FilterCall &call, int threads) {
        FilterFixture f(90, 150, threads);
        f.Fill(Pattern(90, 150));
        f.Select({5, 3, 85, 140}, 200);
        f.mask->Image()->WriteValue(40, 70, 0);
        EXPECT_TRUE(RunFilter(f.Target(), call));
        return f.Pixels();
    };
    for (const NamedCall &c : kCalls) {
        const std::vector<uint32_t> one = run(c.call, 1);
        EXPECT_EQ(one, run(c.call, 4)) << c.name;
    }
}

TEST(ColourFilters, TheQuickFullWeightWriteIsTheExactMix)
{
    for (uint32_t c = 0; c < 256; ++c)
        for (uint32_t d = 0; d < 256; ++d) {
            const uint32_t pixel = MakeColour(d, 255 - d, d / 2, c), result = MakeColour(c, c / 3, 255 - c, d);
            uint32_t quick = pixel, exact = pixel;
            PutResult(quick, result, 255, true);
            WriteResult(exact, result, 255, true);
            ASSERT_EQ(exact, quick) << c << " " << d;
        }
}

} // namespace
} // namespace pv::filters
