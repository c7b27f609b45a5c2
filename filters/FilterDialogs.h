// The filter dialogs without their windows: each dialog's values with their initial values and
// ranges, the event call its values make (the filter's code and argument words in the event's
// order), the values remembered between uses, and the rules that turn a control into a value:
// the gamma slider, the noise slider, the zoom blur's centre box and the Gaussian blur's
// strength box with the checks of its OK button. The windows, previews and timers are the
// shell's; the texts of slider labels that only print a whole number are too.
#pragma once

#include "filters/FilterCalls.h"
#include "filters/Kernels.h"
#include "raster/ImageRect.h"

#include <optional>
#include <string>
#include <string_view>

namespace pv::filters {

struct ValueRange {
    int32_t minimum, maximum;
};

// ---- motion blur "移動ぼかし": slider "量", direction control "角度"
struct MotionBlurValues {
    float angle = 0;    // radians
    int32_t amount = 1; // the distance
};
inline constexpr ValueRange kMotionBlurAmount{1, 100};
FilterCall CallOf(const MotionBlurValues &values);

// ---- zoom blur "ズームぼかし": slider "量" ("%3d [pixel]"), the centre box "中心"
struct ZoomBlurValues {
    int32_t amount = 1;
    SPoint click{64, 64}; // where the box was clicked, its middle at first
};
inline constexpr ValueRange kZoomBlurAmount{1, 100};
// The box shows the layer image fitted into this many pixels a side.
inline constexpr int32_t kZoomBoxSide = 127;
// The layer-image point a click in the box stands for: (click - 64) x m / 127 (truncated) from
// the image's middle, m the larger side. Clicks are taken within the box.
SPoint ZoomCentre(SPoint click, int32_t width, int32_t height);
// The event's first word carries the layer's protect-transparency flag.
FilterCall CallOf(const ZoomBlurValues &values, int32_t width, int32_t height, bool protectAlpha);

// ---- gamma "ガンマ補正": slider "ガンマ値(&G)"
struct GammaValues {
    int32_t position = 100;
};
// The exponent runs 0.5..1 over the slider's first half and 1..2 over its second.
inline constexpr ValueRange kGammaPosition{0, 200};
float GammaExponent(int32_t position);
std::string GammaExponentText(int32_t position); // three decimals
// Red, green and blue all take the slider's exponent.
FilterCall CallOf(const GammaValues &values);

// ---- level "レベル補正": "入力最小:", "入力中間:", "入力最大:", "出力最小:", "出力最大:"
// (LevelSettings holds the initial values 0, 128, 255, 0, 255)
inline constexpr ValueRange kLevelValue{0, 255};
FilterCall CallOf(const LevelSettings &values);

// ---- brightness and contrast "明るさ・ｺﾝﾄﾗｽﾄ調整": sliders "明るさ(&V)", "ｺﾝﾄﾗｽﾄ(&C)"
struct BrightnessContrastValues {
    int32_t brightness = 0, contrast = 0;
};
inline constexpr ValueRange kBrightnessContrast{-100, 100};
FilterCall CallOf(const BrightnessContrastValues &values);

// ---- hue, lightness, saturation "色の調整": sliders "色相", "彩度", "明度"
struct HueLightnessSaturationValues {
    int32_t hue = 0, saturation = 0, lightness = 0;
};
inline constexpr ValueRange kHueShift{-200, 200};
inline constexpr ValueRange kSaturationShift{-100, 100};
inline constexpr ValueRange kLightnessShift{-100, 100};
FilterCall CallOf(const HueLightnessSaturationValues &values);

// ---- posterise "ポスタリゼーション": "段階数(&L)" (the kernel refuses 255)
struct PosterizeValues {
    int32_t levels = 4;
};
inline constexpr ValueRange kPosterizeLevels{2, 255};
FilterCall CallOf(const PosterizeValues &values);

// ---- noise "ノイズフィルタ": slider "強さ", "RGBノイズ" or "モノクロノイズ"
struct NoiseValues {
    int32_t strength = 0; // the slider; the filter's amount is twice it
    bool monochrome = false;
};
inline constexpr ValueRange kNoiseStrength{0, 512};
inline int32_t NoiseAmount(int32_t strength) { return 2 * strength; }
FilterCall CallOf(const NoiseValues &values);

// ---- mosaic "モザイク": "段階数(&L)"
struct MosaicValues {
    int32_t cell = 2;
};
inline constexpr ValueRange kMosaicCell{2, 255};
// The event's first word is the layer's protect-transparency flag.
FilterCall CallOf(const MosaicValues &values, bool protectAlpha);

// ---- Gaussian blur "ガウスぼかし": slider (strength x 10), box "強度(&S)"
struct GaussianValues {
    float strength = 1.0f;
};
inline constexpr ValueRange kGaussianSlider{0, 100};
inline constexpr float kGaussianMaximum = 10;
int32_t GaussianSliderPosition(float strength);
float GaussianStrengthAt(int32_t position);
std::string GaussianStrengthText(float strength); // "%3.1f"
// What the box lets be typed: at most 4 characters, digits and one decimal point.
bool GaussianTextAccepted(std::string_view text);
// OK's checks of the box: the strength, or the message that keeps the dialog open.
struct GaussianCheck {
    std::optional<float> strength;
    std::string message;
};
GaussianCheck CheckGaussianStrength(std::string_view text);
FilterCall CallOf(const GaussianValues &values);

// The values each dialog shows when it opens: those last confirmed with OK in this process,
// the initial ones until then. One per process, kept by the shell and passed to the dialogs;
// a dialog's reset button puts its member back to {}.
struct FilterDialogMemory {
    MotionBlurValues motionBlur;
    ZoomBlurValues zoomBlur;
    GammaValues gamma;
    LevelSettings levels;
    BrightnessContrastValues brightnessContrast;
    HueLightnessSaturationValues hueLightnessSaturation;
    PosterizeValues posterize;
    NoiseValues noise;
    MosaicValues mosaic;
    GaussianValues gaussian;
};

} // namespace pv::filters
