// The filters' kernels. Each reads target.source and writes target.layer within the filter's
// region (FilterRegion), with the selection's weight and the layer's write mode, spread over the
// target's workers in bands (ForEachBand) so that any number of threads gives the same bytes.
// Arguments arrive already limited to their dialogs' ranges (FilterCalls). False when the filter
// does nothing (an empty region, arguments it refuses) or memory runs out.
#pragma once

#include "filters/FilterTarget.h"

namespace pv::filters {

// ---- blurs: alpha-weighted averages of the source (clamped reads at the image's border)
bool Blur(const FilterTarget &target);          // 3 x 3
bool StrongBlur(const FilterTarget &target);    // 5 x 5
bool MotionBlur(const FilterTarget &target, float angle, int32_t distance);
bool ZoomBlur(const FilterTarget &target, int32_t centreX, int32_t centreY, int32_t amount);
bool GaussianBlur(const FilterTarget &target, float strength);
bool Mosaic(const FilterTarget &target, int32_t cell);

// ---- per-pixel colour filters (the colour mixed, the alpha kept)
bool Sharpen(const FilterTarget &target, bool strong);
bool Monochrome(const FilterTarget &target);
bool Posterize(const FilterTarget &target, int32_t levels);
struct LevelSettings {
    int32_t inputBlack = 0, inputMiddle = 128, inputWhite = 255, outputLow = 0, outputHigh = 255;
};
bool Levels(const FilterTarget &target, const LevelSettings &levels);
bool Gamma(const FilterTarget &target, float red, float green, float blue);
bool BrightnessContrast(const FilterTarget &target, int32_t brightness, int32_t contrast);
bool HueLightnessSaturation(const FilterTarget &target, int32_t hue, int32_t saturation, int32_t lightness);
bool Noise(const FilterTarget &target, int32_t amount, bool monochrome);

} // namespace pv::filters
