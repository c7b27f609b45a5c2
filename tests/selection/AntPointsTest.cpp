// Outline points: the blocks that hold them, the four edge scans over channels and masks, the
// offset of an outline traced at the mask's own size, and the dash phase.
#include "selection/CAntPoints.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace pv {
namespace {

using Points = std::vector<std::pair<int32_t, int32_t>>;

// ForEach sets the order of the result, so comparing against a literal list checks the scan order
// as well as which points were found.
Points All(const CPointList &list)
{
    Points out;
    list.ForEach([&](SPoint p) { out.emplace_back(p.x, p.y); });
    return out;
}

// A channel drawn from rows of '#' (inside) and '.' (outside), top row first.
std::unique_ptr<TChannel> Drawn(const std::vector<const char *> &rows)
{
    // The width comes from the first row, so every row must be as long as rows[0]; a 255 marks an
    // inside pixel and 0 an outside one.
    const auto w = int32_t(std::char_traits<char>::length(rows[0]));
    auto c = std::make_unique<TChannel>(w, int32_t(rows.size()));
    for (int32_t y = 0; y < c->Height(); ++y)
        for (int32_t x = 0; x < w; ++x)
            c->At(x, y) = rows[size_t(y)][x] == '#' ? 255 : 0;
    return c;
}

// Point counts are chosen around a block of 1024. For example, 1023 and 1024 points fill one
// block, 1025 needs two, 2048 still fits in two, and 2049 needs three, which is what (n + 1023) /
// 1024 expects.
TEST(PointList, BlocksFillAcrossTheBoundary)
{
    for (size_t n : {size_t(0), size_t(1), size_t(1023), size_t(1024), size_t(1025), size_t(2048), size_t(2049)}) {
        SCOPED_TRACE(n);
        CPointList list;
        for (size_t i = 0; i < n; ++i)
            ASSERT_TRUE(list.Add(int32_t(i), -int32_t(i)));
        EXPECT_EQ(n, list.Count());
        EXPECT_EQ((n + 1023) / 1024, list.BlockCount());
        size_t seen = 0;
        for (size_t b = 0; b < list.BlockCount(); ++b)
            seen += list.BlockPoints(b).size();
        EXPECT_EQ(n, seen);
        if (n > 0) {
            // The last point is read back through At to show its coordinates survive the step into
            // a new block. With n = 1025 it is the only point in the second block.
            EXPECT_EQ(int32_t(n - 1), list.At(n - 1).x);
            EXPECT_EQ(-int32_t(n - 1), list.At(n - 1).y);
        }
    }
}

TEST(PointList, ARefusedBlockLeavesTheListAsItWas)
{
    // With the list limited to one block, the first 1024 points fit, but the 1025th would need a
    // second block. That add fails and Count stays at 1024.
    CPointList list(1);
    for (int32_t i = 0; i < 1024; ++i)
        ASSERT_TRUE(list.Add(i, i));
    EXPECT_FALSE(list.Add(5, 5));
    EXPECT_EQ(1024u, list.Count());
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(list.Add(1, 2)) << "a cleared list takes points again";
}

// Points lie on pixel edges, not pixel centres. The pixel at (2, 1) has its left and top edges at
// its own corner, its right edge at x + 1 = 3 and its bottom edge at y + 1 = 2.
TEST(AntPoints, OnePixelGivesOnePointPerList)
{
    CAntPoints ants;
    ASSERT_TRUE(ants.Trace(*Drawn({".....", "..#..", "....."}), false));
    EXPECT_EQ(Points({{2, 1}}), All(ants.Left()));
    EXPECT_EQ(Points({{3, 1}}), All(ants.Right()));
    EXPECT_EQ(Points({{2, 1}}), All(ants.Top()));
    EXPECT_EQ(Points({{2, 2}}), All(ants.Bottom()));
    EXPECT_TRUE(ants.HasOutline());
}

TEST(AntPoints, EdgesAtTheChannelBordersAndScanOrder)
{
    CAntPoints ants;
    // In row 0, "#..##", left edges fall at 0 and 3, and right edges fall at 1 and 5 (the row ends
    // inside). In row 1, ".##.#", left edges fall at 1 and 4, and right edges fall at 3 and 5.
    ASSERT_TRUE(ants.Trace(*Drawn({"#..##",
                                  ".##.#"}),
                           false));
    // Rows top to bottom, left to right; the first pixel and the far side count as edges.
    EXPECT_EQ(Points({{0, 0}, {3, 0}, {1, 1}, {4, 1}}), All(ants.Left()));
    EXPECT_EQ(Points({{1, 0}, {5, 0}, {3, 1}, {5, 1}}), All(ants.Right()));
    // Columns left to right, top to bottom; a column ending inside gets (x, H).
    EXPECT_EQ(Points({{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 0}}), All(ants.Top()));
    // Column 1 reads '.', '#', so its top is at 1 and its bottom at H = 2. Column 3 reads '#',
    // '.', so its bottom is at 1.
    EXPECT_EQ(Points({{0, 1}, {1, 2}, {2, 2}, {3, 1}, {4, 2}}), All(ants.Bottom()));
}

TEST(AntPoints, KeepAddsToTheListsAndEveryTraceResetsTheOffset)
{
    CAntPoints ants;
    CMaskData mask(0, 3, 3);
    mask.Image()->FillRect({1, 1, 1, 1}, 255);
    mask.ox = -10;
    // The offset is the negated mask origin, so ox = -10 gives Offset().x = 10.
    ASSERT_TRUE(ants.TraceMaskAtOwnSize(mask));
    ASSERT_EQ(10, ants.Offset().x);

    const auto one = Drawn({"#."});
    // The one point from "#." is added to the one already held from the mask, and this trace
    // resets the offset to 0.
    ASSERT_TRUE(ants.Trace(*one, true));
    EXPECT_EQ(2u, ants.Left().Count()) << "keep traces over what is there";
    EXPECT_EQ(0, ants.Offset().x);
    ASSERT_TRUE(ants.Trace(*one, false));
    EXPECT_EQ(1u, ants.Left().Count());
}

TEST(AntPoints, APointThatCannotBeStoredLeavesNoOutline)
{
    // One block per list: a column of 1100 separate pixels needs two blocks of left points.
    std::vector<const char *> rows;
    // Alternating rows give 1100 separate pixels in one column, so 1100 left points need more than
    // the single 1024-point block allowed.
    for (int i = 0; i < 2200; ++i)
        rows.push_back(i % 2 ? "." : "#");
    CAntPoints ants(1);
    // A failed trace empties all four lists; it never leaves a partial outline behind.
    EXPECT_FALSE(ants.Trace(*Drawn(rows), false));
    EXPECT_FALSE(ants.HasOutline());
    EXPECT_TRUE(ants.Left().Empty() && ants.Right().Empty() && ants.Top().Empty() && ants.Bottom().Empty());
}

TEST(AntPoints, ThePhaseRotatesRight)
{
    CAntPoints ants;
    std::vector<int> phases;
    for (int i = 0; i < 5; ++i, ants.Advance())
        phases.push_back(ants.Phase());
    // The phase starts at 0xCC and each Advance rotates it one bit right within eight bits:
    // 11001100 becomes 01100110, then 00110011, then 10011001, and back to 0xCC after four steps.
    EXPECT_EQ(std::vector<int>({0xCC, 0x66, 0x33, 0x99, 0xCC}), phases);
}

// A 4 x 4 mask of 255 whose image pixel (0, 0) lies at paper (left, top).
std::unique_ptr<CMaskData> Square(int32_t left, int32_t top)
{
    auto mask = std::make_unique<CMaskData>(0, 4, 4);
    mask->Image()->FillRect({0, 0, 4, 4}, 255);
    // Setting the origin to minus the position places image pixel (0, 0) at paper (left, top).
    mask->ox = -left;
    mask->oy = -top;
    return mask;
}

TEST(AntPoints, AMaskPartlyOffThePaperIsCutAtThePaperEdges)
{
    CAntPoints ants;
    // The square at (-2, -2) covers paper -2..1 and is cut to the 2 x 2 pixels at 0..1. Its left
    // edges therefore sit at x 0 and its right edges at x 2.
    ASSERT_TRUE(ants.TraceMaskAtPaperSize(*Square(-2, -2), 10, 10));
    EXPECT_EQ(Points({{0, 0}, {0, 1}}), All(ants.Left()));
    EXPECT_EQ(Points({{2, 0}, {2, 1}}), All(ants.Right()));
    EXPECT_EQ(Points({{0, 0}, {1, 0}}), All(ants.Top()));
    EXPECT_EQ(Points({{0, 2}, {1, 2}}), All(ants.Bottom()));

    // The square at (8, 9) covers paper x 8..11 and y 9..12. Only row 9 and columns 8..9 remain on
    // a 10 x 10 paper, so the right edge is at 10 and the bottom edge at 10.
    ASSERT_TRUE(ants.TraceMaskAtPaperSize(*Square(8, 9), 10, 10));
    EXPECT_EQ(Points({{10, 9}}), All(ants.Right())) << "the paper's right edge closes the outline";
    EXPECT_EQ(Points({{8, 10}, {9, 10}}), All(ants.Bottom()));

    // A mask lying wholly off the paper still counts as a successful trace; it simply yields no
    // outline.
    EXPECT_TRUE(ants.TraceMaskAtPaperSize(*Square(20, 0), 10, 10)) << "wholly off the paper";
    EXPECT_FALSE(ants.HasOutline());
}

TEST(AntPoints, AnOutlineAtTheMasksOwnSizeIsPlacedWhereTheMaskLies)
{
    const auto square = Square(5, 3);
    const CMaskData &mask = *square;
    CAntPoints own, paper;
    // The 20 x 20 paper holds the whole square at (5, 3), so nothing is cut. Adding Offset (5, 3)
    // to each own-size point must then give the paper trace exactly.
    ASSERT_TRUE(own.TraceMaskAtOwnSize(mask));
    ASSERT_TRUE(paper.TraceMaskAtPaperSize(mask, 20, 20));
    EXPECT_EQ(5, own.Offset().x);
    EXPECT_EQ(3, own.Offset().y);
    EXPECT_EQ(Points({{0, 0}, {0, 1}, {0, 2}, {0, 3}}), All(own.Left()));
    const auto placed = [&](const CPointList &list) {
        Points out = All(list);
        for (auto &[x, y] : out) {
            x += own.Offset().x;
            y += own.Offset().y;
        }
        return out;
    };
    EXPECT_EQ(All(paper.Left()), placed(own.Left()));
    EXPECT_EQ(All(paper.Right()), placed(own.Right()));
    EXPECT_EQ(All(paper.Top()), placed(own.Top()));
    EXPECT_EQ(All(paper.Bottom()), placed(own.Bottom()));
}

TEST(AntPoints, AnEmptyMaskLeavesNoOutline)
{
    CAntPoints ants;
    ASSERT_TRUE(ants.TraceMaskAtPaperSize(*Square(0, 0), 10, 10));
    ASSERT_TRUE(ants.HasOutline());
    // A mask built from only the one argument counts as empty, so ClearIfEmpty returns true and
    // drops the outline.
    const CMaskData empty(1);
    EXPECT_TRUE(ants.ClearIfEmpty(empty));
    EXPECT_FALSE(ants.HasOutline());

    ASSERT_TRUE(ants.TraceMaskAtPaperSize(*Square(0, 0), 10, 10));
    CMaskData zero(2, 8, 8); // an image, but nothing selected
    EXPECT_TRUE(ants.TraceMaskAtOwnSize(zero));
    EXPECT_FALSE(ants.HasOutline());
    // A mask with selected pixels is not empty, so ClearIfEmpty returns false and the outline is
    // kept.
    EXPECT_FALSE(ants.ClearIfEmpty(*Square(0, 0)));
}

} // namespace
} // namespace pv
