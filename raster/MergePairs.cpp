// The merge pair table and the image-level layer merge.
#include "raster/MergePairs.h"

#include "raster/ImageDrivers.h"
#include "raster/MixTables.h"
#include "raster/PixelLoops.h"
#include "raster/SLayerParam.h"

#include <array>

namespace pv {

namespace {

// Rows are (lower mode, upper mode, routine). FindMergePair searches only the first 2 * variant
// rows, so variant 1 sees two rows and variant 3 all six.
const std::array<SMergePair, 6> kMergePairs = {{
    {0, 0, MultiplyMerge},
    {2, 2, AdditiveMerge},
    {3, 0, MultiplyMerge},
    {0, 3, NormalMerge},
    {3, 3, NormalMerge},
    {1, 1, AdditiveMerge},
}};

void FoldOpacity(TMTC &image, uint8_t opacity)
{
    const uint8_t *product = ProductTable() + opacity * 256;
    // Multiplies every pixel's alpha by opacity in place over the whole image, including opacity
    // 255.
    ForEachPixel<uint32_t>(image, {0, 0, image.Width(), image.Height()}, [product](uint32_t *p) {
        *p = (*p & 0x00FFFFFFu) | (uint32_t(product[*p >> 24]) << 24);
    });
}

} // namespace

MergeRoutine FindMergePair(int variant, int lowerMode, int upperMode)
{
    if (variant < 1 || variant > 3)
        return nullptr;
    // For example, lower 0 with upper 3 matches row 3. Variants 2 and 3 return NormalMerge for it,
    // while variant 1 stops after row 1 and returns null.
    for (int row = 0; row < 2 * variant; ++row)
        if (kMergePairs[row].lowerMode == lowerMode && kMergePairs[row].upperMode == upperMode)
            return kMergePairs[row].routine;
    return nullptr;
}

SMergeParam TwoModeMergeParam(int lowerMode, int upperMode)
{
    const SLayerParam &L = LayerParam(lowerMode);
    const SLayerParam &M = LayerParam(upperMode);
    // The larger base colour of the two modes, the upper mode's flags, both paint routines, and
    // the invert flag taken from the lower mode.
    return SMergeParam{std::max(M.baseColour, L.baseColour), M.flags, L.paint, M.paint,
                       (L.flags & kModeInvertsAfterMerge) != 0};
}

bool MergeLayerImages(TMTC &lower, int lowerMode, uint8_t lowerOpacity, const TMTC &upper, int upperMode,
                      uint8_t upperOpacity, SPoint point, int variant)
{
    // Out-of-range variants return false before the lower image is touched.
    if (variant < 0 || variant > 3)
        return false;
    // The lower opacity is folded in before the draw. The lower image changes even when the draw
    // returns false, for example when upperOpacity is 0.
    FoldOpacity(lower, lowerOpacity);
    const SExtent whole{0, 0, upper.Width(), upper.Height()};
    MergeRoutine routine = variant == 0 ? LayerParam(upperMode).merge : FindMergePair(variant, lowerMode, upperMode);
    if (routine != nullptr)
        return DrawWithOperator(upper, lower, point, routine, upperOpacity, whole);
    // No specific routine: the generic merge is built from both modes.
    return DrawWithMerge(upper, lower, point, TwoModeMergeParam(lowerMode, upperMode), upperOpacity, whole);
}

} // namespace pv
