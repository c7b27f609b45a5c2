// The filter dialogs' rules: the argument words each dialog's values give its event, in the
// event's order (initial values and chosen ones), the gamma slider's exponent, the zoom box's
// centre, and the Gaussian strength box with the checks of OK.
#include "filters/FilterDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace pv::filters {
namespace {

uint32_t Word(int32_t value) { return uint32_t(value); }

TEST(FilterDialogs, ValuesBecomeTheEventsWordsInItsOrder)
{
    const FilterDialogMemory initial;
    const struct {
        const char *name;
        FilterCall call;
        FilterCode code;
        std::array<uint32_t, 6> words;
    } cases[] = {
        {"motion blur", CallOf(initial.motionBlur), FilterCode::MotionBlur, {FloatBits(0), 1}},
        {"motion blur chosen", CallOf(MotionBlurValues{1.25f, 40}), FilterCode::MotionBlur, {FloatBits(1.25f), 40}},
        // Flag; centre y; centre x; amount. The box's middle is the image's middle.
        {"zoom blur", CallOf(initial.zoomBlur, 300, 200, false), FilterCode::ZoomBlur, {0, 100, 150, 1}},
        {"zoom blur chosen", CallOf(ZoomBlurValues{70, {126, 0}}, 300, 200, true), FilterCode::ZoomBlur,
         {1, Word(-51), 296, 70}},
        // 0; blue, green, red exponents, all the slider's.
        {"gamma", CallOf(initial.gamma), FilterCode::Gamma, {0, FloatBits(1), FloatBits(1), FloatBits(1)}},
        {"gamma chosen", CallOf(GammaValues{150}), FilterCode::Gamma, {0, FloatBits(1.5f), FloatBits(1.5f), FloatBits(1.5f)}},
        // 0; output high; output low; input white; input middle; input black.
        {"level", CallOf(initial.levels), FilterCode::Levels, {0, 255, 0, 255, 128, 0}},
        {"level chosen", CallOf(LevelSettings{10, 20, 30, 40, 50}), FilterCode::Levels, {0, 50, 40, 30, 20, 10}},
        {"brightness contrast", CallOf(initial.brightnessContrast), FilterCode::BrightnessContrast, {0, 0}},
        {"brightness contrast chosen", CallOf(BrightnessContrastValues{-30, 45}), FilterCode::BrightnessContrast,
         {Word(-30), 45}},
        // 0; lightness; saturation; hue.
        {"hue lightness saturation", CallOf(initial.hueLightnessSaturation), FilterCode::HueLightnessSaturation, {0, 0, 0, 0}},
        {"hue lightness saturation chosen", CallOf(HueLightnessSaturationValues{-150, 60, -70}),
         FilterCode::HueLightnessSaturation, {0, Word(-70), 60, Word(-150)}},
        {"posterise", CallOf(initial.posterize), FilterCode::Posterize, {0, 4}},
        {"posterise chosen", CallOf(PosterizeValues{255}), FilterCode::Posterize, {0, 255}},
        // The amount is twice the slider's value.
        {"noise", CallOf(initial.noise), FilterCode::Noise, {0, 0}},
        {"noise chosen", CallOf(NoiseValues{512, true}), FilterCode::Noise, {1024, 1}},
        {"mosaic", CallOf(initial.mosaic, false), FilterCode::Mosaic, {0, 2}},
        {"mosaic chosen", CallOf(MosaicValues{17}, true), FilterCode::Mosaic, {1, 17}},
        {"Gaussian", CallOf(initial.gaussian), FilterCode::GaussianBlur, {0, FloatBits(1)}},
        {"Gaussian chosen", CallOf(GaussianValues{7.5f}), FilterCode::GaussianBlur, {0, FloatBits(7.5f)}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, c.call.code) << c.name;
        EXPECT_EQ(c.words, c.call.args) << c.name;
        for (int i = std::max(ArgumentCount(c.code), 0); i < 6; ++i)
            EXPECT_EQ(0u, c.call.args[size_t(i)]) << c.name << ": a word the event does not carry";
    }
}

TEST(FilterDialogs, GammaSliderGivesHalfToDoubleExponents)
{
    const struct {
        int32_t position;
        float exponent;
        const char *text;
    } cases[] = {
        {0, 0.5f, "0.500"}, {50, 0.75f, "0.750"}, {99, 0.995f, "0.995"},
        {100, 1.0f, "1.000"}, {101, 1.01f, "1.010"}, {150, 1.5f, "1.500"}, {200, 2.0f, "2.000"},
    };
    for (const auto &c : cases) {
        EXPECT_FLOAT_EQ(c.exponent, GammaExponent(c.position)) << c.position;
        EXPECT_EQ(c.text, GammaExponentText(c.position)) << c.position;
    }
    EXPECT_EQ(0, kGammaPosition.minimum);
    EXPECT_EQ(200, kGammaPosition.maximum);
}

TEST(FilterDialogs, ZoomBoxClickSetsTheCentre)
{
    // (click - 64) x m / 127 truncated toward 0, from the middle; m the larger side.
    const struct {
        SPoint click;
        int32_t width, height;
        SPoint centre;
    } cases[] = {
        {{64, 64}, 300, 200, {150, 100}},
        {{63, 65}, 300, 200, {148, 102}}, // -2.36 becomes -2, +2.36 becomes 2
        {{0, 126}, 300, 200, {-1, 246}},  // the box covers the larger side, beyond the shorter
        {{64, 64}, 7, 5, {3, 2}},
        {{-40, 500}, 127, 127, {-1, 125}}, // clicks are taken within the box
    };
    for (const auto &c : cases) {
        const SPoint centre = ZoomCentre(c.click, c.width, c.height);
        EXPECT_EQ(c.centre.x, centre.x) << c.click.x << "," << c.click.y;
        EXPECT_EQ(c.centre.y, centre.y) << c.click.x << "," << c.click.y;
    }
}

TEST(FilterDialogs, GaussianStrengthBoxChecksOk)
{
    const std::string needed = "ぼかし強度が必要です！", unreadable = "不正な文字により数値を読みとれません！",
                      range = "ぼかし強度は 0 ～ 10 にしてください！";
    const struct {
        const char *text;
        float strength; // -1: refused
        std::string message;
    } cases[] = {
        {"", -1, needed},         {".", -1, unreadable},  {"1.2.", -1, unreadable}, {"-1", -1, unreadable},
        {"1e1", -1, unreadable},  {"inf", -1, unreadable}, {" 2", -1, unreadable},  {"10.1", -1, range},
        {"99", -1, range},        {"10", 10, ""},          {"0", 0, ""},            {"2.5", 2.5f, ""},
        {"1.", 1, ""},            {".5", 0.5f, ""},        {"0010", 10, ""},
    };
    for (const auto &c : cases) {
        const GaussianCheck check = CheckGaussianStrength(c.text);
        EXPECT_EQ(c.message, check.message) << c.text;
        EXPECT_EQ(c.strength >= 0, check.strength.has_value()) << c.text;
        if (check.strength) {
            EXPECT_FLOAT_EQ(c.strength, *check.strength) << c.text;
        }
    }
}

TEST(FilterDialogs, GaussianBoxAcceptsFourCharactersOfDigitsAndOnePoint)
{
    const struct {
        const char *text;
        bool accepted;
    } cases[] = {{"", true}, {"10.0", true}, {".", true}, {"2.", true}, {"10.05", false},
                 {"1.2.", false}, {"-1", false}, {"1,5", false}, {"1e2", false}};
    for (const auto &c : cases)
        EXPECT_EQ(c.accepted, GaussianTextAccepted(c.text)) << c.text;
}

TEST(FilterDialogs, GaussianSliderBoxAndStrengthAgree)
{
    // Every slider position shows a text that OK reads back to the same position.
    for (int32_t position = kGaussianSlider.minimum; position <= kGaussianSlider.maximum; ++position) {
        const std::string text = GaussianStrengthText(GaussianStrengthAt(position));
        ASSERT_TRUE(GaussianTextAccepted(text)) << text;
        const GaussianCheck check = CheckGaussianStrength(text);
        ASSERT_TRUE(check.strength) << text;
        EXPECT_EQ(position, GaussianSliderPosition(*check.strength)) << text;
    }
    EXPECT_EQ("1.0", GaussianStrengthText(1.0f));
    EXPECT_EQ(100, GaussianSliderPosition(25)) << "beyond the slider's end";
}

} // namespace
} // namespace pv::filters
