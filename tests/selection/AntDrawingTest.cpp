// Marching-ant pixels: where each edge run lands for a view, how long it is, the dash colours
// and their march, the clip, and painting into a buffer.
#include "selection/AntDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

namespace pv {
namespace {

using PixelSet = std::set<std::pair<int32_t, int32_t>>;

PixelSet Positions(const std::vector<SAntPixel> &pixels)
{
    PixelSet out;
    for (const SAntPixel &p : pixels)
        out.emplace(p.x, p.y);
    return out;
}

// A width x height paper outline with the pixels of rect selected.
std::unique_ptr<CAntPoints> Traced(int32_t width, int32_t height, SExtent rect)
{
    TChannel c(width, height);
    c.Fill(0);
    c.FillRect(rect, 255);
    auto ants = std::make_unique<CAntPoints>();
    EXPECT_TRUE(ants->Trace(c, false));
    return ants;
}

constexpr SEdgeRect kWide{-1000, -1000, 1000, 1000};

TEST(AntDrawing, OnePixelAtFourTimesIsFourRunsOfFour)
{
    const auto ants = Traced(5, 5, {2, 2, 1, 1});
    const PixelSet drawn = Positions(AntPixels(*ants, MakeAntView(4, 1, 0, 0, 0, 0, 0), kWide));
    // The pixel covers device 8..11; left and top runs sit one pixel outside it.
    PixelSet expected;
    for (int32_t i = 8; i < 12; ++i)
        expected.insert({{7, i}, {12, i}, {i, 7}, {i, 12}});
    EXPECT_EQ(expected, drawn);
}

TEST(AntDrawing, RunLengthAndTheOutsideStepFollowTheZoom)
{
    const auto ants = Traced(64, 64, {16, 16, 1, 1});
    struct Case {
        double zoom;
        std::pair<int32_t, int32_t> firstLeft;
        size_t leftRun;
    } cases[] = {
        {0.5, {9, 8}, 1},    // below 1:1 the left edge steps right, onto the selected pixel
        {1.0, {15, 16}, 1},
        {1.25, {19, 20}, 1}, // 1.25 + 0.625 still rounds down to one pixel
        {1.5, {23, 24}, 2},
        {8.0, {127, 128}, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zoom);
        // The left run is the drawn column left of the right run's column.
        const auto pixels = AntPixels(*ants, MakeAntView(c.zoom, 1, 0, 0, 0, 0, 0), kWide);
        PixelSet left;
        for (const SAntPixel &p : pixels)
            if (p.x == c.firstLeft.first && p.y >= c.firstLeft.second)
                left.emplace(p.x, p.y);
        EXPECT_EQ(c.leftRun, left.size());
        EXPECT_EQ(c.firstLeft, *left.begin());
    }
}

TEST(AntDrawing, RunsFollowTheTurnedAxes)
{
    // A quarter turn: paper (x, y) lands at window + (y, −x), so a left edge runs across.
    const auto ants = Traced(5, 5, {2, 2, 1, 1});
    const PixelSet drawn = Positions(AntPixels(*ants, MakeAntView(4, 0, 1, 0, 0, 20, 20), kWide));
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(drawn.count({27 + i, 12})) << "the left run goes right, " << i;
        EXPECT_TRUE(drawn.count({28, 11 - i})) << "the top run goes up, " << i;
    }
}

TEST(AntDrawing, DashesAtPhase204AndTheirMarch)
{
    // A 16-pixel bottom edge on device row 8, so (x + y) mod 8 = x mod 8.
    auto ants = Traced(16, 16, {0, 7, 16, 1});
    const auto colours = [&] {
        std::vector<bool> black(16);
        for (const SAntPixel &p : AntPixels(*ants, SAntView{}, {0, 0, 16, 16}))
            if (p.y == 8)
                black[size_t(p.x)] = p.black;
        return black;
    };
    const std::vector<bool> first = colours();
    const std::vector<bool> expected = {true, true, false, false, true, true, false, false};
    for (int32_t x = 0; x < 16; ++x)
        EXPECT_EQ(expected[size_t(x % 8)], first[size_t(x)]) << "x " << x;
    ants->Advance();
    const std::vector<bool> next = colours();
    for (int32_t x = 1; x < 16; ++x)
        EXPECT_EQ(first[size_t(x - 1)], next[size_t(x)]) << "the dashes move one pixel, x " << x;
}

TEST(AntDrawing, OnlyPointsInsideTheClipAreDrawn)
{
    // A large selection at the highest zoom: a small clip gets only its own pixels.
    const auto ants = Traced(2000, 2000, {1, 1, 1998, 1998});
    const SEdgeRect clip{0, 0, 40, 40};
    const auto pixels = AntPixels(*ants, MakeAntView(8, 1, 0, 0, 0, 0, 0), clip);
    ASSERT_FALSE(pixels.empty());
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(),
                            [&](const SAntPixel &p) { return p.x >= 0 && p.x < 40 && p.y >= 0 && p.y < 40; }));

    // Zoomed out, four rows of edge points share each device row; each pixel comes once.
    const auto far = AntPixels(*ants, MakeAntView(0.25, 1, 0, 0, 0, 0, 0), clip);
    EXPECT_EQ(PixelSet({{1, 0}, {1, 1}, {1, 2}}), Positions({far.begin(), far.begin() + 3}));
    EXPECT_EQ(far.size(), Positions(far).size());

    EXPECT_TRUE(AntPixels(CAntPoints(), SAntView{}, kWide).empty()) << "no outline, nothing drawn";
}

TEST(AntDrawing, AnOutlineTracedAtTheMasksSizeDrawsWhereTheMaskIs)
{
    CMaskData mask(0, 6, 6);
    mask.Image()->FillRect({1, 1, 3, 2}, 255);
    mask.ox = -7;
    mask.oy = -4; // image pixel (0, 0) at paper (7, 4)
    CAntPoints own, paper;
    ASSERT_TRUE(own.TraceMaskAtOwnSize(mask));
    ASSERT_TRUE(paper.TraceMaskAtPaperSize(mask, 30, 30));
    const SAntView view = MakeAntView(2, 1, 0, 3, 0, 10, 10);
    EXPECT_EQ(Positions(AntPixels(paper, view, kWide)), Positions(AntPixels(own, view, kWide)));
}

TEST(AntDrawing, PaintingIntoABuffer)
{
    const auto ants = Traced(5, 5, {2, 2, 1, 1});
    const SAntView view = MakeAntView(4, 1, 0, 0, 0, 0, 0);
    constexpr int32_t kSide = 10; // cuts the right and bottom runs off
    std::vector<uint32_t> buffer(size_t(kSide * kSide), 0x12345678);
    PaintAnts(*ants, view, kWide, buffer.data(), kSide, kSide, kSide * 4);
    size_t painted = 0;
    for (const SAntPixel &p : AntPixels(*ants, view, {0, 0, kSide, kSide})) {
        EXPECT_EQ(p.black ? 0xFF000000u : 0xFFFFFFFFu, buffer[size_t(p.y * kSide + p.x)]);
        ++painted;
    }
    EXPECT_EQ(painted, size_t(std::count_if(buffer.begin(), buffer.end(), [](uint32_t v) { return v != 0x12345678; })));
}

} // namespace
} // namespace pv
