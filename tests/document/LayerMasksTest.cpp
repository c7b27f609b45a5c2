// Masks meeting layers: made from a layer's brightness and transparency, written into its alpha.
#include "document/LayerMasks.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

TEST(LayerMasks, MasksFromAndIntoLayers)
{
    CLayerData layer(0, false);
    ASSERT_TRUE(layer.CreateImage(40, 30, 3));
    layer.name = "背景";
    layer.Image()->SetEveryTile(0xFFFFFFFF);
    // A single black pixel on a white layer: the brightness mask selects dark pixels, so it reads
    // 255 there and 0 on white.
    layer.Image()->WritePixel(3, 4, 0xFF000000);
    CMaskData bright, alpha;
    ASSERT_TRUE(MaskFromLayerBrightness(bright, layer));
    ASSERT_TRUE(MaskFromLayerTransparency(alpha, layer));
    EXPECT_EQ("明度(背景)", bright.name);
    EXPECT_EQ("ﾏｽｸ(背景)", alpha.name);
    EXPECT_EQ(255, bright.ValueAt(3, 4)) << "black is selected";
    EXPECT_EQ(0, bright.ValueAt(5, 5));
    EXPECT_EQ(255, alpha.ValueAt(5, 5));
    // The 40 x 30 layer gives a 33 x 24 thumbnail, since 30 * 33 / 40 = 24.75 with the fraction
    // dropped.
    EXPECT_EQ(33, bright.Thumbnail().Width());
    EXPECT_EQ(24, bright.Thumbnail().Height());

    // Each mask value becomes the pixel's alpha and the colour stays, so white turns fully clear.
    ASSERT_TRUE(WriteMaskIntoLayerAlpha(bright, layer));
    EXPECT_EQ(0xFF000000u, layer.Image()->Pixel(3, 4));
    EXPECT_EQ(0x00FFFFFFu, layer.Image()->Pixel(5, 5));
}

} // namespace
} // namespace pv
