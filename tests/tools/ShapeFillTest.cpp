// The shape fillers: the rectangle's partial edges, coverage that adds up to the shape's
// area, even-odd polygons, shapes beyond the image and near-horizontal edges kept inside the
// output, empty shapes, and the colour output through a pixel pipeline.
#include "tools/CEllipseFiller.h"
#include "tools/CFillMngr.h"
#include "tools/CPolygonFiller.h"
#include "tools/PipelineRowOutput.h"

#include "raster/PixelMath.h"
#include "raster/TChannel.h"
#include "raster/TMTC.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace pv {
namespace {

// A clear channel and the sum of its values, in pixels of full coverage.
struct Canvas {
    Canvas(int32_t w, int32_t h) : channel(w, h) { channel.Fill(0); }
    double Area() const
    {
        double sum = 0;
        for (int32_t y = 0; y < channel.Height(); ++y)
            for (int32_t x = 0; x < channel.Width(); ++x)
                sum += channel.At(x, y);
        return sum / 255;
    }
    TChannel channel;
};

TEST(ShapeFill, RectangleOnHalfPixelsHasHalfEdgesAndQuarterCorners)
{
    const struct {
        float density;
        uint8_t interior, edge, corner;
    } cases[] = {{1.0f, 255, 127, 63}, {0.5f, 127, 63, 31}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.density);
        Canvas canvas(32, 32);
        CFillMngr filler;
        filler.SetRect({20.5f, 20.5f}, {10.5f, 10.5f});
        filler.SetDensity(c.density);
        EXPECT_EQ(11, filler.FillChannel(canvas.channel, 255));
        SEdgeRect box;
        ASSERT_TRUE(filler.IntBounds(box));
        EXPECT_EQ((std::array{10, 10, 21, 21}), (std::array{box.left, box.top, box.right, box.bottom}));
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 32; ++x) {
                const int sides = (x == 10 || x == 20) + (y == 10 || y == 20);
                const bool inside = x >= 10 && x <= 20 && y >= 10 && y <= 20;
                const uint8_t expected = !inside ? 0 : sides == 0 ? c.interior : sides == 1 ? c.edge : c.corner;
                ASSERT_EQ(expected, canvas.channel.At(x, y)) << x << "," << y;
            }
    }
}

// A span's end pixels count the part of them it covers, and so do the first and last rows;
// a span (or a shape) within one pixel (or row) takes the product of both ends' parts.
TEST(ShapeFill, EndPixelsAndRowsCountTheirCoveredPart)
{
    const struct {
        const char *what;
        SFillPoint a, b;
        SPoint pixel;
        uint8_t expected;
    } cases[] = {
        {"left end", {5.25f, 1}, {9, 3}, {5, 2}, 191},      // 0.75
        {"right end", {5, 1}, {8.5f, 3}, {8, 2}, 127},      // 0.5
        {"single pixel", {5.25f, 1}, {5.75f, 3}, {5, 2}, 143}, // 0.75 · 0.75
        {"single row", {1, 2.25f}, {4, 2.75f}, {2, 2}, 143},
        {"single pixel and row", {5.5f, 2.5f}, {5.75f, 2.75f}, {5, 2}, 35}, // (0.5 · 0.75)²
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas(12, 6);
        CFillMngr filler;
        filler.SetRect(c.a, c.b);
        filler.FillChannel(canvas.channel, 255);
        EXPECT_EQ(c.expected, canvas.channel.At(c.pixel.x, c.pixel.y));
    }
}

// An edge flatter than 45 degrees (here 2.5 pixels a row: c = 0.4) spreads over the pixels it
// crosses: (e0 + e1)/2 less (e1 - 1)²/c once e1 passes 1, up to the pixel where e0 reaches 1.
TEST(ShapeFill, FlatEdgeSpreadsARamp)
{
    Canvas canvas(64, 10);
    CPolygonFiller filler;
    // The left edge crosses row 2's middle line at x = 20, the right one is upright at x = 60.
    const std::vector<SFillPoint> parallelogram{{15, 0.5f}, {60, 0.5f}, {60, 8.5f}, {35, 8.5f}};
    filler.SetPolygon(parallelogram);
    filler.FillChannel(canvas.channel, 255);
    const uint8_t expected[] = {0, 51, 153, 229, 127, 255, 255};
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(expected[i], canvas.channel.At(19 + i, 2)) << "x " << 19 + i;
    EXPECT_EQ(255, canvas.channel.At(59, 2));
    EXPECT_EQ(0, canvas.channel.At(60, 2));
    // Mirrored, the right end falls the same way.
    Canvas mirrored(64, 10);
    const std::vector<SFillPoint> mirror{{49, 0.5f}, {4, 0.5f}, {4, 8.5f}, {29, 8.5f}};
    filler.SetPolygon(mirror);
    filler.FillChannel(mirrored.channel, 255);
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(expected[i], mirrored.channel.At(44 - i, 2)) << "x " << 44 - i;
}

TEST(ShapeFill, ChannelOutputKeepsTheLargerValue)
{
    Canvas canvas(8, 8);
    canvas.channel.At(3, 3) = 200;
    canvas.channel.At(4, 3) = 50;
    CFillMngr filler;
    filler.SetRect({2, 2}, {6, 6});
    filler.FillChannel(canvas.channel, 100);
    EXPECT_EQ(200, canvas.channel.At(3, 3));
    EXPECT_EQ(100, canvas.channel.At(4, 3));
    EXPECT_EQ(0, canvas.channel.At(6, 3));
}

std::vector<SFillPoint> RegularPolygon(float cx, float cy, float r, int n, int step, float turn)
{
    std::vector<SFillPoint> points;
    for (int i = 0; i < n; ++i) {
        const double a = turn + 2 * std::numbers::pi * i * step / n;
        points.push_back({cx + r * float(std::cos(a)), cy + r * float(std::sin(a))});
    }
    return points;
}

// The coverage of a shape sums to its area: exactly (but for the truncation of each value)
// where every edge is steeper than 45 degrees and the end pixels alone carry the edge; within
// a few percent where flat parts of the outline spread ramps (whose last pixel dips below
// full coverage) and, for the ellipses, where rows are cut on their top line.
TEST(ShapeFill, CoverageAddsUpToTheArea)
{
    const std::vector<SFillPoint> triangle{{4, 4}, {60, 4}, {4, 60}};
    const std::vector<SFillPoint> diamond{{32, 2.5f}, {61.5f, 32}, {32, 61.5f}, {2.5f, 32}};
    const std::vector<SFillPoint> octagon = RegularPolygon(32.3f, 31.8f, 27, 8, 1, 0.2f);
    const auto polygonArea = [](const std::vector<SFillPoint> &p) {
        double twice = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            const SFillPoint &a = p[i], &b = p[(i + 1) % p.size()];
            twice += double(a.x) * b.y - double(b.x) * a.y;
        }
        return std::fabs(twice) / 2;
    };
    const struct {
        const char *what;
        std::function<void(Canvas &)> fill;
        double area;
        double error; // the part of the area the sum may miss
    } cases[] = {
        {"rectangle", [](Canvas &c) { CFillMngr f; f.SetRect({3.3f, 7.6f}, {51.2f, 40.1f}); f.FillChannel(c.channel, 255); },
         47.9 * 32.5, 0.01},
        {"triangle", [&](Canvas &c) { CPolygonFiller f; f.SetPolygon(triangle); f.FillChannel(c.channel, 255); },
         polygonArea(triangle), 0.01},
        {"diamond", [&](Canvas &c) { CPolygonFiller f; f.SetPolygon(diamond); f.FillChannel(c.channel, 255); },
         polygonArea(diamond), 0.01},
        {"octagon", [&](Canvas &c) { CPolygonFiller f; f.SetPolygon(octagon); f.FillChannel(c.channel, 255); },
         polygonArea(octagon), 0.03},
        {"inscribed ellipse",
         [](Canvas &c) { CEllipseFiller f; f.SetEllipse({4.5f, 10.2f}, {59.5f, 50.8f}); f.FillChannel(c.channel, 255); },
         std::numbers::pi * 27.5 * 20.3, 0.05},
        {"turned ellipse", // half axes 25 and 12 at 30 degrees
         [](Canvas &c) {
             const float ux = 25 * std::cos(0.5236f), uy = 25 * std::sin(0.5236f);
             const float vx = -12 * std::sin(0.5236f), vy = 12 * std::cos(0.5236f);
             CEllipseFiller f;
             f.SetEllipse({32 + ux, 32 + uy}, {32 - ux, 32 - uy}, {32 + vx, 32 + vy});
             f.FillChannel(c.channel, 255);
         },
         std::numbers::pi * 25 * 12, 0.06},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas(64, 64);
        c.fill(canvas);
        EXPECT_NEAR(c.area, canvas.Area(), c.area * c.error);
    }
}

TEST(ShapeFill, PolygonFollowsTheEvenOddRule)
{
    // A pentagram: the inner pentagon is covered twice and stays empty, the points once.
    Canvas star(64, 64);
    CPolygonFiller filler;
    filler.SetPolygon(RegularPolygon(32, 32, 30, 5, 2, -float(std::numbers::pi) / 2));
    EXPECT_GT(filler.FillChannel(star.channel, 255), 0);
    EXPECT_EQ(0, star.channel.At(32, 32)) << "the centre";
    EXPECT_EQ(0, star.channel.At(32, 40));
    EXPECT_EQ(255, star.channel.At(32, 7)) << "the top point";
    EXPECT_EQ(255, star.channel.At(10, 25)) << "the left point";
    // A square traced twice is covered twice everywhere.
    Canvas twice(16, 16);
    const std::vector<SFillPoint> square{{2, 2}, {12, 2}, {12, 12}, {2, 12}, {2, 2}, {12, 2}, {12, 12}, {2, 12}};
    filler.SetPolygon(square);
    filler.FillChannel(twice.channel, 255);
    EXPECT_EQ(0, twice.Area());
    // Traced once it is covered exactly.
    filler.SetPolygon(std::span(square).first(4));
    filler.FillChannel(twice.channel, 255);
    EXPECT_EQ(100, twice.Area());
    EXPECT_EQ(255, twice.channel.At(2, 2));
    EXPECT_EQ(0, twice.channel.At(12, 2));
}

// An output that checks every row against the clip and the factors against 0..1 before the
// channel takes it.
class CheckedOutput : public ShapeRowOutput {
public:
    explicit CheckedOutput(TChannel &channel) : channel_(channel, 255), width_(channel.Width()), height_(channel.Height()) {}
    void Row(int32_t y, int32_t x, int32_t count, const float *factors) override
    {
        EXPECT_TRUE(y >= 0 && y < height_ && x >= 0 && count > 0 && x + count <= width_)
            << "row " << y << " from " << x << " count " << count;
        for (int32_t i = 0; i < count; ++i)
            EXPECT_TRUE(factors[i] >= 0 && factors[i] <= 1) << factors[i];
        channel_.Row(y, x, count, factors);
    }

private:
    ChannelRowOutput channel_;
    int32_t width_, height_;
};

// Shapes reaching past the image, and flat edges whose ramps would run far past their row,
// stay within the image and the filler's buffer (AddressSanitizer watches the buffer).
TEST(ShapeFill, ShapesBeyondTheImageAndFlatEdgesStayInside)
{
    const std::vector<SFillPoint> beyond{{-40.3f, -7.7f}, {55.2f, 3.1f}, {20.4f, 70.9f}, {-3.6f, 12.2f}};
    // The first edge crosses row 3's middle line with a slope of some 230,000 pixels a row.
    const std::vector<SFillPoint> flat{{-5.2f, 3.4999f}, {40.7f, 3.5001f}, {8.3f, 12.9f}};
    const std::vector<SFillPoint> flatInside{{2.2f, 6.49f}, {13.7f, 6.49002f}, {8.3f, 6.7f}};
    const std::vector<SFillPoint> sliver{{-100.1f, 8.49f}, {100.3f, 8.51f}, {100.3f, 8.52f}, {-100.2f, 8.5f}};
    const struct {
        const char *what;
        std::function<int32_t(TChannel &, ShapeRowOutput &)> fill;
        SPoint covered; // a pixel the shape covers fully (x < 0: none)
    } cases[] = {
        {"rectangle", [](TChannel &c, ShapeRowOutput &o) { CFillMngr f; f.SetRect({-10.3f, -5.2f}, {40.7f, 50.1f}); return f.Fill({0, 0, c.Width(), c.Height()}, o); }, {0, 0}},
        {"rectangle on the left", [](TChannel &c, ShapeRowOutput &o) { CFillMngr f; f.SetRect({-30.3f, 2.2f}, {3.7f, 9.1f}); return f.Fill({0, 0, c.Width(), c.Height()}, o); }, {0, 5}},
        {"polygon", [&](TChannel &c, ShapeRowOutput &o) { CPolygonFiller f; f.SetPolygon(beyond); return f.Fill({0, 0, c.Width(), c.Height()}, o); }, {5, 8}},
        {"flat edge past the left", [&](TChannel &c, ShapeRowOutput &o) { CPolygonFiller f; f.SetPolygon(flat); return f.Fill({0, 0, c.Width(), c.Height()}, o); }, {8, 5}},
        {"flat edges inside", [&](TChannel &c, ShapeRowOutput &o) { CPolygonFiller f; f.SetPolygon(flatInside); return f.Fill({0, 0, c.Width(), c.Height()}, o); }, {-1, 0}},
        {"sliver", [&](TChannel &c, ShapeRowOutput &o) { CPolygonFiller f; f.SetPolygon(sliver); return f.Fill({0, 0, c.Width(), c.Height()}, o); }, {-1, 0}},
        {"ellipse", [](TChannel &c, ShapeRowOutput &o) { CEllipseFiller f; f.SetEllipse({-20.5f, -9.5f}, {30.5f, 40.2f}); return f.Fill({0, 0, c.Width(), c.Height()}, o); }, {5, 8}},
        {"far ellipse", [](TChannel &c, ShapeRowOutput &o) { CEllipseFiller f; f.SetEllipse({-2000.5f, -900.5f}, {3000.5f, 4000.2f}); return f.Fill({0, 0, c.Width(), c.Height()}, o); }, {8, 8}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas(16, 16);
        CheckedOutput output(canvas.channel);
        EXPECT_GT(c.fill(canvas.channel, output), 0);
        if (c.covered.x >= 0) {
            EXPECT_EQ(255, canvas.channel.At(c.covered.x, c.covered.y));
        }
    }
}

TEST(ShapeFill, EmptyShapesFillNothing)
{
    const std::vector<SFillPoint> two{{1, 1}, {9, 9}};
    const std::vector<SFillPoint> line{{1, 1}, {5, 5}, {9, 9}};
    const struct {
        const char *what;
        std::function<int32_t(TChannel &)> fill;
    } cases[] = {
        {"zero-width rectangle", [](TChannel &c) { CFillMngr f; f.SetRect({5.5f, 1}, {5.5f, 9}); return f.FillChannel(c, 255); }},
        {"zero-height rectangle", [](TChannel &c) { CFillMngr f; f.SetRect({1, 4.5f}, {9, 4.5f}); return f.FillChannel(c, 255); }},
        {"zero-height rectangle on a row border", [](TChannel &c) { CFillMngr f; f.SetRect({1, 4}, {9, 4}); return f.FillChannel(c, 255); }},
        {"rectangle beside the image", [](TChannel &c) { CFillMngr f; f.SetRect({-9, 1}, {0, 9}); return f.FillChannel(c, 255); }},
        {"no shape set", [](TChannel &c) { CFillMngr f; return f.FillChannel(c, 255); }},
        {"polygon of two points", [&](TChannel &c) { CPolygonFiller f; f.SetPolygon(two); return f.FillChannel(c, 255); }},
        {"collinear polygon", [&](TChannel &c) { CPolygonFiller f; f.SetPolygon(line); return f.FillChannel(c, 255); }},
        {"polygon with a point not a number", [](TChannel &c) { CPolygonFiller f; const std::vector<SFillPoint> p{{1, 1}, {9, 1}, {NAN, 9}}; f.SetPolygon(p); return f.FillChannel(c, 255); }},
        {"collinear ellipse points", [](TChannel &c) { CEllipseFiller f; f.SetEllipse({1, 1}, {9, 9}, {3, 3}); return f.FillChannel(c, 255); }},
        {"nearly collinear ellipse points", [](TChannel &c) { CEllipseFiller f; f.SetEllipse({0.1f, 0.3f}, {9.1f, 27.3f}, {3.1f, 9.3f}); return f.FillChannel(c, 255); }},
        {"ellipse of zero width", [](TChannel &c) { CEllipseFiller f; f.SetEllipse({5, 1}, {5, 9}); return f.FillChannel(c, 255); }},
        {"ellipse of zero height", [](TChannel &c) { CEllipseFiller f; f.SetEllipse({1, 5}, {9, 5}); return f.FillChannel(c, 255); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas(10, 10);
        EXPECT_EQ(0, c.fill(canvas.channel));
        EXPECT_EQ(0, canvas.Area());
    }
}

TEST(ShapeFill, InscribedEllipseAndItsBounds)
{
    Canvas canvas(40, 30);
    CEllipseFiller filler;
    filler.SetEllipse({30, 20}, {10, 10});
    SEdgeRect box;
    ASSERT_TRUE(filler.IntBounds(box));
    EXPECT_EQ((std::array{10, 10, 30, 20}), (std::array{box.left, box.top, box.right, box.bottom}));
    EXPECT_EQ(9, filler.FillChannel(canvas.channel, 255)) << "row 10's line only touches the ellipse";
    EXPECT_EQ(255, canvas.channel.At(20, 15)) << "the centre";
    EXPECT_EQ(255, canvas.channel.At(11, 14)) << "near the left end";
    EXPECT_EQ(0, canvas.channel.At(10, 10)) << "the rectangle's corner";
    EXPECT_EQ(0, canvas.channel.At(11, 11));
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
            if (x < 10 || x >= 30 || y < 10 || y >= 20) {
                ASSERT_EQ(0, canvas.channel.At(x, y)) << x << "," << y;
            }
}

// Colour output: the pen's colour with coverage trunc(factor · 255) through the pipeline.
TEST(ShapeFill, ColourOutputPaintsThroughThePipeline)
{
    const uint32_t colour = 0xFFC03010, paper = 0xFFFFFFFF;
    TMTC image(32, 32);
    image.Fill(paper);
    const PixelPipeline pipeline;
    PipelineRowOutput output(pipeline, image, colour);
    CFillMngr filler;
    filler.SetRect({10.5f, 10.5f}, {20.5f, 20.5f});
    EXPECT_EQ(11, filler.Fill({0, 0, 32, 32}, output));
    EXPECT_EQ(colour, image.At(15, 15));
    EXPECT_EQ(ExactMixColour(colour, paper, 127), image.At(10, 15));
    EXPECT_EQ(ExactMixColour(colour, paper, 63), image.At(20, 20));
    EXPECT_EQ(paper, image.At(9, 15));
    EXPECT_EQ(paper, image.At(21, 21));
}

} // namespace
} // namespace pv
