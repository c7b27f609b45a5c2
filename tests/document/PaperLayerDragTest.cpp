// A layer dragged across the window: each drag step shows at every pixel the window shows what
// composing the whole picture with the layer at its new place would give — over the cache of
// the layers below for a view of whole pixels or a turned one, and on the sampled grid of a
// zoomed-out view — for every blend mode above and below the dragged layer.
#include "ReplayFixture.h"

#include "raster/ViewSamplers.h"

#include <gtest/gtest.h>

#include <random>

namespace pv::test {
namespace {

constexpr int32_t kW = 300, kH = 220, kClientW = 160, kClientH = 120;

// Four layers of noise with alpha; every blend mode turns up in one of them across the cases.
void Paint(TPaper &paper, TFlowImage &image, int firstMode)
{
    std::mt19937 random{uint32_t(firstMode)};
    for (int32_t layer = 0; layer < 4; ++layer) {
        if (layer > 0) {
            ASSERT_EQ(layer, paper.AddLayer(image, layer, kW, kH, 3, 255, true, false));
        }
        CBlockVMTC &pixels = *paper.LayerAt(layer)->Image();
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = (layer * 37) % 50; x < kW - layer * 20; ++x)
                pixels.WritePixel(x, y, random() | (layer == 0 ? 0xFF000000u : 0x30000000u));
        paper.SetLayerBlendMode(layer, (firstMode + layer * 7) % kLayerModeCount, false);
        paper.SetLayerOpacity(layer, uint8_t(255 - layer * 40), false);
    }
}

std::vector<uint32_t> Shown(const TPaper &paper, const std::vector<int32_t> &columns, const std::vector<int32_t> &rows)
{
    std::vector<uint32_t> pixels;
    for (const int32_t y : rows)
        for (const int32_t x : columns)
            if (x >= 0 && y >= 0)
                pixels.push_back(paper.Composite().RowPixels(y)[x]);
    return pixels;
}

TEST(PaperLayerDrag, EachStepShowsWhatComposingEverythingWouldShow)
{
    const struct {
        const char *name;
        int zoomStep;
        float degrees;
        bool grid;
    } views[] = {{"1:1", 0, 0, false}, {"2:1", 4, 0, false}, {"zoomed out to 50 %", -3, 0, true},
                 {"zoomed out to 25 %", -5, 0, true}, {"turned", -1, 30, false}};
    for (const auto &v : views) {
        for (const int firstMode : {0, 3, 11, 18}) {
            Picture p;
            ASSERT_TRUE(p.paper->InitPaper("drag", p.image, 72, kW, kH, kW, kH));
            Paint(*p.paper, p.image, firstMode);
            PaperView &view = p.paper->view;
            view.SetZoomStep(v.zoomStep);
            view.originX = 20, view.originY = 10;
            if (v.degrees != 0) {
                view.SetRotationCentre(150, 100);
                view.SetRotationDegrees(v.degrees);
            }
            LayerDragCache cache;
            ASSERT_TRUE(p.paper->PrepareLayerDrag(1, kClientW, kClientH, cache)) << v.name;
            EXPECT_EQ(v.grid, cache.OnGrid()) << v.name;
            CLayerData &layer = *p.paper->LayerAt(1);
            layer.offsetX -= 13, layer.offsetY += 7;
            p.paper->ShowLayerDrag(1, kClientW, kClientH, cache);
            // What the window shows: the grid's pixels, or the whole rectangle.
            std::vector<int32_t> columns, rows;
            if (v.grid) {
                int32_t cx, cy;
                view.ViewCentre(kClientW, kClientH, cx, cy);
                NearestViewGrid(kClientW, kClientH, kW, kH, cx, cy, 1.0 / double(view.ZoomFactor()), columns, rows);
            } else {
                SEdgeRect rect = cache.rect;
                ASSERT_TRUE(IntersectEdge(rect, {0, 0, kW, kH}));
                for (int32_t x = rect.left; x < rect.right; ++x)
                    columns.push_back(x);
                for (int32_t y = rect.top; y < rect.bottom; ++y)
                    rows.push_back(y);
            }
            const std::vector<uint32_t> dragged = Shown(*p.paper, columns, rows);
            ASSERT_FALSE(dragged.empty());
            p.paper->RecomposeAll();
            EXPECT_EQ(Shown(*p.paper, columns, rows), dragged) << v.name << ", modes from " << firstMode;
        }
    }
}

} // namespace
} // namespace pv::test
