// Layer zoom, rotation, fitting, mask cuts and the whole-stack operations.
#include "document/LayerResample.h"
#include "selection/CMaskData.h"

#include <gtest/gtest.h>

#include <utility>

namespace pv {
namespace {

// Builds a mode-3 layer with a fixed name, so each operation can be checked for carrying the name
// over; the CreateImage result is not looked at.
std::unique_ptr<CLayerData> Layer(int32_t w, int32_t h)
{
    auto layer = std::make_unique<CLayerData>(0, false);
    layer->CreateImage(w, h, 3);
    layer->name = "絵";
    return layer;
}

TEST(LayerResample, ZoomKeepsThePaperPlace)
{
    // Zooming 40 x 30 to 80 x 60 doubles both sides; the far corner (79, 59) must still hold the
    // fill, so no edge row or column is lost.
    auto layer = Layer(40, 30);
    layer->Image()->SetEveryTile(0xFF0000FF);
    auto zoomed = ZoomLayer({40, 30}, *layer, 80, 60);
    ASSERT_TRUE(zoomed);
    EXPECT_EQ(80, zoomed->Image()->Width());
    EXPECT_EQ(0xFF0000FFu, zoomed->Image()->Pixel(79, 59));
    EXPECT_EQ("絵", zoomed->name);
}

// Turned about the paper centre (20, 15), the 30 x 40 picture spans paper x 5..35 and y -5..35.
// The image must cover that and the 40 x 30 paper, which gives 40 x 40 with the paper starting at
// image row 5.
TEST(LayerResample, QuarterTurnsCentreOnThePaper)
{
    auto layer = Layer(40, 30);
    layer->Image()->WritePixel(0, 0, 0xFF112233);
    auto turned = RotateLayer90({40, 30}, *layer, true);
    ASSERT_TRUE(turned);
    EXPECT_EQ(40, turned->Image()->Width());
    EXPECT_EQ(40, turned->Image()->Height());
    EXPECT_EQ(0, turned->offsetX);
    EXPECT_EQ(5, turned->offsetY);
    // Original (0, 0) becomes the picture's top-right pixel at paper (34, -5), which is image (34,
    // 0) once the 5-row offset is added.
    EXPECT_EQ(0xFF112233u, turned->Image()->Pixel(34, 0)) << "the top-left corner turns to the top right";
    auto back = RotateLayer90({40, 30}, *turned, false);
    ASSERT_TRUE(back);
    // r.left and r.top are where the image starts on the paper, so paper (0, 0) is image (-r.left,
    // -r.top) whatever size the second turn chose.
    const SEdgeRect r = back->ImageRectOnPaper();
    EXPECT_EQ(0xFF112233u, back->Image()->Pixel(0 - r.left, 0 - r.top)) << "a turn and its inverse";
}

TEST(LayerResample, RotationByNoAngleKeepsThePixels)
{
    auto layer = Layer(20, 10);
    layer->Image()->WritePixel(3, 4, 0xFF00FF00);
    // A zero angle may still give a different image rectangle, so pixels are compared at the same
    // paper places through r, not at the same image places.
    auto rotated = RotateLayer({20, 10}, *layer, 0.0);
    ASSERT_TRUE(rotated);
    const SEdgeRect r = rotated->ImageRectOnPaper();
    EXPECT_EQ(0xFF00FF00u, rotated->Image()->Pixel(3 - r.left, 4 - r.top));
    EXPECT_EQ(layer->Image()->Pixel(5, 5), rotated->Image()->Pixel(5 - r.left, 5 - r.top));
    auto tilted = RotateLayer({20, 10}, *layer, 30.0);
    ASSERT_TRUE(tilted);
    EXPECT_GT(tilted->Image()->Height(), 10) << "the image grows to hold the turned layer";
}

TEST(LayerResample, FittingToContent)
{
    auto layer = Layer(64, 64);
    // When fitting would change nothing, the result is an empty pointer rather than a copy.
    EXPECT_FALSE(FitLayerToContent({64, 64}, *layer)) << "already the paper's tiles: kept";
    auto big = Layer(200, 200);
    big->paperWidth = 64;
    big->paperHeight = 64;
    // The 200 x 200 layer holds no pixels beyond the 64 x 64 paper, so only the paper's width is
    // left.
    auto fitted = FitLayerToContent({64, 64}, *big);
    ASSERT_TRUE(fitted) << "a transparent surround is cut away";
    EXPECT_EQ(64, fitted->Image()->Width());
}

TEST(LayerResample, CuttingAndKeepingByMask)
{
    // Formulas 0 and 1 agree at full alpha but not at half: for alpha 128 and mask 100, formula 1
    // gives 77, which is 128 * 155 / 255 = 77.8 with the fraction dropped, while formula 0 gives
    // 96.
    struct Case {
        int formula;
        uint8_t alpha, mask, result;
    } cases[] = {{0, 255, 255, 0}, {0, 200, 0, 200}, {0, 255, 100, 155}, {0, 128, 100, 96}, {1, 128, 100, 77}};
    for (const Case &c : cases) {
        auto layer = Layer(4, 4);
        layer->Image()->SetAlpha({0, 0, 4, 4}, c.alpha);
        CMaskData mask(0, 4, 4);
        mask.Image()->FillRect({0, 0, 4, 4}, c.mask);
        ASSERT_TRUE(CutByMask(*layer, mask, c.formula));
        EXPECT_EQ(c.result, layer->Image()->Pixel(1, 1) >> 24) << c.formula << " " << int(c.alpha) << " " << int(c.mask);
    }
    auto layer = Layer(4, 4);
    // A 2 x 2 mask over a 4 x 4 layer covers only pixels (0..1, 0..1). Formula 2 is refused before
    // anything is cut.
    CMaskData mask(0, 2, 2);
    EXPECT_FALSE(CutByMask(*layer, mask, 2));
    layer->Image()->SetAlpha({0, 0, 4, 4}, 200);
    mask.Image()->FillRect({0, 0, 2, 2}, 128);
    // Keeping by mask also clears the alpha wherever the mask does not reach, so (3, 3) drops to
    // 0.
    ASSERT_TRUE(KeepByMask(*layer, mask));
    EXPECT_EQ(100u, layer->Image()->Pixel(1, 1) >> 24) << "T[128][200]";
    EXPECT_EQ(0u, layer->Image()->Pixel(3, 3) >> 24) << "outside the mask";
}

TEST(LayerResample, CopyKeptByMaskLeavesTheSource)
{
    // An 8 x 8 image over a 4 x 4 paper, the paper at image (2, 2): the mask is placed on the
    // paper, so a copy that lost the offsets would be masked in the wrong place.
    auto layer = Layer(8, 8);
    // With offset 2 and a 4 x 4 paper, paper (1, 1) is image (3, 3), the pixel checked under the
    // mask.
    layer->offsetX = layer->offsetY = 2;
    layer->paperWidth = layer->paperHeight = 4;
    layer->opacity = 150;
    layer->Image()->SetAlpha({0, 0, 8, 8}, 200);
    CMaskData mask(0, 2, 2);
    mask.Image()->FillRect({0, 0, 2, 2}, 128);
    auto kept = CopyKeptByMask(*layer, mask);
    ASSERT_TRUE(kept);
    EXPECT_EQ(100u, kept->Image()->Pixel(3, 3) >> 24) << "paper (1, 1), under the mask: T[128][200]";
    EXPECT_EQ(0u, kept->Image()->Pixel(0, 0) >> 24) << "off the paper, outside the mask";
    EXPECT_EQ(0u, kept->Image()->Pixel(5, 5) >> 24) << "on the paper, outside the mask";
    // The copy takes the source's index and opacity, but it has no undo and gets a serial of its
    // own.
    EXPECT_EQ(layer->index, kept->index);
    EXPECT_EQ(150, kept->opacity);
    EXPECT_FALSE(kept->WithUndo());
    EXPECT_NE(layer->serial, kept->serial) << "a new layer, not a second holder of the source's serial";
    for (const auto &[x, y] : {std::pair{3, 3}, {0, 0}, {5, 5}})
        EXPECT_EQ(200u, layer->Image()->Pixel(x, y) >> 24) << "the source at " << x << "," << y;

    // A mask clear of the image leaves nothing; the copy's tiles, allocated by the source's
    // pixel, are given back.
    const uint32_t pixel = layer->Image()->Pixel(6, 6);
    // Alpha 0x10 at (6, 6) leaves the source with a pixel that is neither clear nor opaque, which
    // the copy must still read as 0.
    layer->Image()->WritePixel(6, 6, (pixel & 0x00FFFFFFu) | 0x10000000u);
    CMaskData away(0, 2, 2);
    // An x origin of -100 puts the 2 x 2 mask far to the left of the image, so it covers none of
    // it.
    away.ox = -100;
    kept = CopyKeptByMask(*layer, away);
    ASSERT_TRUE(kept);
    EXPECT_EQ(0u, kept->Image()->Pixel(6, 6) >> 24);
    EXPECT_EQ(0, kept->Image()->AllocatedTiles()) << "compacted";
    // The source keeps its one allocated tile; compacting the copy does not touch the source.
    EXPECT_EQ(1, layer->Image()->AllocatedTiles());

    CMaskData empty;
    EXPECT_FALSE(CopyKeptByMask(*layer, empty)) << "a mask without an image keeps nothing to copy";
}

TEST(LayerResample, FittingReplacesTheStackLayer)
{
    CLayerMngr layers;
    layers.SetPaperSize(64, 64);
    // Layer 0 already matches the 64 x 64 paper, while layer 1 is 200 x 200 with opacity 90 and is
    // the layer made active.
    layers.AppendLayer(64, 64, 3, false, 255, true);
    layers.AppendLayer(200, 200, 3, false, 90, true);
    layers.SetActive(1);
    CLayerData *snug = layers.At(0);
    EXPECT_FALSE(ReplaceWithLayerFittedToContent({64, 64}, layers, 0)) << "already the paper's tiles";
    // A refused fit leaves the very same layer object in place.
    EXPECT_EQ(snug, layers.At(0));
    EXPECT_FALSE(ReplaceWithLayerFittedToContent({64, 64}, layers, 2)) << "no such layer";

    // The paper lies at image (64, 32); one pixel on the paper and one off it, up and left.
    CLayerData &wide = *layers.At(1);
    wide.offsetX = 64;
    wide.offsetY = 32;
    wide.name = "広";
    // One pixel at paper (6, 8) and one at paper (-24, -22), above and to the left of the paper,
    // so the fit must keep some area off the paper.
    wide.Image()->WritePixel(64 + 6, 32 + 8, 0xFF102030);
    wide.Image()->WritePixel(64 - 24, 32 - 22, 0xFF405060);
    const int32_t serial = wide.serial;
    // The layer is swapped in place in the stack: the count, the active index, the index field,
    // the name and the opacity all stay as before.
    ASSERT_TRUE(ReplaceWithLayerFittedToContent({64, 64}, layers, 1));
    ASSERT_EQ(2, layers.Count());
    EXPECT_EQ(1, layers.Active());
    const CLayerData &fitted = *layers.At(1);
    EXPECT_EQ(1, fitted.index);
    EXPECT_EQ(serial, fitted.serial) << "the history finds the layer by its serial";
    EXPECT_EQ(1, layers.IndexOfSerial(serial));
    EXPECT_EQ("広", fitted.name);
    EXPECT_EQ(90, fitted.opacity);
    EXPECT_EQ(96, fitted.Image()->Width()) << "paper and the tile column left of it";
    // The height is 96 for the same reason: the pixel at paper y -22 adds 32 rows above the paper.
    EXPECT_EQ(96, fitted.Image()->Height());
    // Adding the offsets turns paper coordinates into image coordinates, so negative paper places
    // off the paper can be read too.
    const auto onPaper = [&](int32_t x, int32_t y) { return fitted.Image()->Pixel(x + fitted.offsetX, y + fitted.offsetY); };
    EXPECT_EQ(0xFF102030u, onPaper(6, 8));
    EXPECT_EQ(0xFF405060u, onPaper(-24, -22));
    EXPECT_FALSE(ReplaceWithLayerFittedToContent({64, 64}, layers, 1)) << "a fitted layer fits";
}

TEST(LayerResample, WholeStacks)
{
    CLayerMngr layers;
    layers.SetPaperSize(40, 30);
    layers.AppendLayer(40, 30, 3, false, 200, true);
    layers.At(0)->name = "下";
    layers.At(0)->Image()->SetEveryTile(0xFF808080);
    EXPECT_FALSE(MakeZoomedLayers(layers, {80, 60}, 3, 2)) << "kind 3";
    EXPECT_FALSE(MakeZoomedLayers(layers, {80, 60}, 1, 0)) << "a method that would zoom nothing";
    // Methods 1 and 2 must each double the image and carry over the grey fill, the opacity and the
    // name.
    for (int method : {1, 2}) {
        auto zoomed = MakeZoomedLayers(layers, {80, 60}, 1, method);
        ASSERT_TRUE(zoomed);
        EXPECT_EQ(80, zoomed->At(0)->Image()->Width());
        EXPECT_EQ(0xFF808080u, zoomed->At(0)->Image()->Pixel(70, 50));
        EXPECT_EQ(200, zoomed->At(0)->opacity);
        EXPECT_EQ("下", zoomed->At(0)->name);
    }
    auto moved = MakeResizedLayersWithOffset(layers, {10, 5}, {60, 40}, true);
    ASSERT_TRUE(moved);
    const CLayerData &m = *moved->At(0);
    EXPECT_EQ(0xFF808080u, m.Image()->Pixel(m.offsetX + 10, m.offsetY + 5)) << "old (0, 0) lands at new paper (10, 5)";
    // New paper (0, 0) is left of and above where the old paper landed, so nothing covers it.
    EXPECT_EQ(0u, m.Image()->Pixel(m.offsetX, m.offsetY) >> 24);
    // The moved image still spans the whole 60-wide new paper: it starts at or before paper x 0
    // and ends at or after 60.
    const SEdgeRect r = m.ImageRectOnPaper();
    EXPECT_LE(r.left, 0);
    EXPECT_GE(r.right, 60);
    // Cropping to the rectangle with a 20 x 20 paper gives a 20-wide image whose corner holds the
    // uniform grey.
    auto cropped = MakeResizedLayers(layers, {10, 10, 20, 20}, {20, 20});
    ASSERT_TRUE(cropped);
    EXPECT_EQ(20, cropped->At(0)->Image()->Width());
    EXPECT_EQ(0xFF808080u, cropped->At(0)->Image()->Pixel(0, 0));
}

} // namespace
} // namespace pv
