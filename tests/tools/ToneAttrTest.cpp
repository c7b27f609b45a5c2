// Tone attributes: display text, validity of untrusted attributes, scaling, the dialog's
// lines-per-inch range, and the byte/percent tables.
#include "tools/PercentTables.h"
#include "tools/SToneAttr.h"

#include <gtest/gtest.h>

#include <limits>

namespace pv {
namespace {

TEST(ToneAttr, DisplayTextTruncatesTheFloats)
{
    SToneAttr attr;
    EXPECT_EQ(ToneDisplayText(attr), "Round 55L 10% 0D 10, 300dpi");
    // Each float is cut toward zero rather than rounded: 60.9 shows as 60L, 49.99 as 49%, 45.5 as
    // 45D and 600.7 as 600dpi, while shape 9 still has a name of its own.
    attr.shape = 9, attr.lines = 60.9f, attr.density = 49.99f, attr.angle = 45.5f, attr.resolution = 600.7f;
    EXPECT_EQ(ToneDisplayText(attr), "Rhomboid 60L 49% 45D 10, 600dpi");
    attr.shape = 10;
    EXPECT_EQ(ToneDisplayText(attr).substr(0, 4), "??? ");
    EXPECT_STREQ(ToneShapeName(-1), "???");
}

TEST(ToneAttr, UntrustedAttributesOutsideTheirRangesAreRefused)
{
    // NaN fails every comparison, so these cases show that a NaN angle or resolution is refused
    // rather than passing the range checks.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case changes one field of a default attribute, so a refusal comes from that field
    // alone; the pitch cases rely on the default 300 dpi, giving pitch = 300 / lines, so 100 lines
    // (pitch 3) and 300/128 lines (pitch 128) are the accepted ends, and 120 lines (2.5) and 1.5
    // lines (200) fall outside.
    struct Case {
        const char *what;
        void (*change)(SToneAttr &, float);
        float value;
        bool valid;
    } cases[] = {
        {"angle 90", [](SToneAttr &a, float v) { a.angle = v; }, 90, true},
        {"angle above 90", [](SToneAttr &a, float v) { a.angle = v; }, 90.5f, false},
        {"negative angle", [](SToneAttr &a, float v) { a.angle = v; }, -1, false},
        {"NaN angle", [](SToneAttr &a, float v) { a.angle = v; }, nan, false},
        {"density 0", [](SToneAttr &a, float v) { a.density = v; }, 0, true},
        {"density 100", [](SToneAttr &a, float v) { a.density = v; }, 100, true},
        {"density above 100", [](SToneAttr &a, float v) { a.density = v; }, 101, false},
        {"shape 9", [](SToneAttr &a, float v) { a.shape = int32_t(v); }, 9, true},
        {"shape 10", [](SToneAttr &a, float v) { a.shape = int32_t(v); }, 10, false},
        {"negative shape", [](SToneAttr &a, float v) { a.shape = int32_t(v); }, -1, false},
        {"negative softness", [](SToneAttr &a, float v) { a.softness = int32_t(v); }, -1, false},
        {"pitch 3", [](SToneAttr &a, float v) { a.lines = v; }, 100, true},
        {"pitch 2.5", [](SToneAttr &a, float v) { a.lines = v; }, 120, false},
        {"pitch 128", [](SToneAttr &a, float v) { a.lines = v; }, 300.f / 128, true},
        {"pitch 200", [](SToneAttr &a, float v) { a.lines = v; }, 1.5f, false},
        {"no lines", [](SToneAttr &a, float v) { a.lines = v; }, 0, false},
        {"NaN resolution", [](SToneAttr &a, float v) { a.resolution = v; }, nan, false},
    };
    for (const Case &c : cases) {
        // A fresh default attribute per case keeps one case's change from leaking into the next.
        SToneAttr attr;
        c.change(attr, c.value);
        EXPECT_EQ(ValidToneAttr(attr), c.valid) << c.what;
    }
}

TEST(ToneAttr, ScaleThatPushesThePitchOutOfRangeIsRefused)
{
    SToneAttr attr; // pitch 300/55
    // The scale is a percent of the resolution: 200 takes 300 dpi to 600, and the pitch 600/55 ≈
    // 10.9 stays in range.
    const auto doubled = ScaledToneAttr(attr, 200);
    ASSERT_TRUE(doubled);
    EXPECT_FLOAT_EQ(doubled->resolution, 600);
    EXPECT_FALSE(ScaledToneAttr(attr, 50));   // pitch 2.7
    // Zero percent would give resolution 0 and pitch 0, below 3, so it is refused.
    EXPECT_FALSE(ScaledToneAttr(attr, 0));
    attr.lines = 3;                             // pitch 100
    EXPECT_FALSE(ScaledToneAttr(attr, 200));  // pitch 200
}

TEST(ToneAttr, LinesPerInchRangeKeepsThePitchDefinedAndInRange)
{
    struct Case {
        int resolution, min, max;
    } cases[] = {{72, 1, 24}, {128, 1, 42}, {129, 2, 43}, {300, 3, 100}, {600, 5, 200}};
    for (const Case &c : cases) {
        EXPECT_EQ(MinLinesPerInch(c.resolution), c.min) << c.resolution;
        EXPECT_EQ(MaxLinesPerInch(c.resolution), c.max) << c.resolution;
        SToneAttr attr;
        attr.resolution = float(c.resolution);
        // Both ends must also pass ValidToneAttr, so the dialog never offers a line count that the
        // attribute check would refuse.
        attr.lines = float(c.min);
        EXPECT_TRUE(ValidToneAttr(attr)) << c.resolution;
        attr.lines = float(c.max);
        EXPECT_TRUE(ValidToneAttr(attr)) << c.resolution;
    }
}

TEST(PercentTables, PercentGivesTheLargestByteShowingIt)
{
    struct Case {
        int percent;
        uint8_t byte;
    } cases[] = {{0, 2}, {1, 5}, {50, 130}, {99, 254}, {100, 255}, {-5, 2}, {150, 255}};
    for (const Case &c : cases)
        EXPECT_EQ(PercentToByte(c.percent), c.byte) << c.percent;
    // For every byte, percent → byte → percent comes back unchanged, so PercentToByte always lands
    // on a byte that shows the percent it was given.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(ByteToPercent(PercentToByte(ByteToPercent(uint8_t(b)))), ByteToPercent(uint8_t(b))) << b;
    // 254 still reads as 99, so 255 is the only byte that shows 100.
    EXPECT_EQ(ByteToPercent(254), 99);
    EXPECT_EQ(ByteToPercent(255), 100);
}

} // namespace
} // namespace pv
