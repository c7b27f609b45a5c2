// The main window's filter commands: the filters without settings run at once; the others
// open their dialog on the active layer, which previews on the layer itself and applies on OK.
// The values confirmed last come back the next time the dialog opens.
#include "ShellWindow.h"

#include "FilterDialog.h"
#include "UiText.h"

#include "canvas/qt/CanvasWindow.h"
#include "filters/FilterDialogs.h"

#include <cmath>
#include <numbers>

namespace pv {

using filters::FilterCall;
using filters::FilterCode;

// Runs a filter command on the active layer. It returns false when the id is no filter handled
// here, or when a dialog filter can't start because the picture may not be edited or has no active
// layer.
bool ShellWindow::RunFilterCommand(ActionId id, CanvasWindow &canvas)
{
    // The filters with no settings, each run at once with an empty set of values.
    const struct {
        ActionId id;
        FilterCode code;
    } immediate[] = {{ActionId::FilterBlur, FilterCode::Blur},   {ActionId::FilterBlurStrong, FilterCode::StrongBlur},
                     {ActionId::FilterSharp, FilterCode::Sharpen}, {ActionId::FilterSharpStrong, FilterCode::StrongSharpen},
                     {ActionId::FilterMono, FilterCode::Monochrome}};
    TPaper &paper = canvas.Paper();
    const int32_t layer = paper.ActiveLayerIndex();
    for (const auto &filter : immediate)
        if (filter.id == id) {
            // An immediate filter still counts as handled when editing is not allowed; it just
            // does nothing.
            if (canvas.EditAllowed())
                paper.ApplyFilter(canvas.WorkImage(), layer, {filter.code, {}}, true);
            return true;
        }
    if (!canvas.EditAllowed() || !paper.LayerAt(layer))
        return false;
    FilterSession session(paper, canvas.WorkImage(), layer);
    // The session holds the layer for the preview; when it isn't ready, the command ends as
    // handled without opening a dialog.
    if (!session.Ready())
        return true;
    filters::FilterDialogMemory &memory = filterMemory_;
    const CBlockVMTC &image = *paper.LayerAt(layer)->Image();
    const int32_t width = image.Width(), height = image.Height();
    const bool protect = paper.LayerAt(layer)->protectTransparency;
    // Opens one filter dialog and returns whether it was applied. The controls write through
    // pointers into the case's local values, call builds the filter from those values for the
    // preview and the apply, and reset puts them back to their defaults.
    const auto run = [&](const char *titleId, const char *title, std::vector<FilterControl> controls,
                         std::function<FilterCall()> call, std::function<void()> reset) {
        FilterDialog dialog(this, Text(titleId, title), std::move(controls), std::move(call), std::move(reset), session,
                            session_.texts, messages_);
        dialog.exec();
        return dialog.Applied();
    };
    switch (id) {
    case ActionId::FilterGauss: {
        // Each case works on a copy of its remembered values, so a cancelled dialog leaves the
        // memory as it was; only an applied dialog writes the copy back.
        filters::GaussianValues values = memory.gaussian;
        if (run("filterGauss", "ガウスぼかし",
                {{.id = "filterPartPreview",
                  .label = "プレビュー",
                  .kind = ControlKind::PartPreview,
                  .image = &image,
                  .source = session.Source()},
                 {.id = "filterStrength",
                  .label = "強度(&S)",
                  .kind = ControlKind::GaussianStrength,
                  .strength = &values.strength}},
                [&] { return filters::CallOf(values); }, [&] { values = {}; }))
            memory.gaussian = values;
        return true;
    }
    case ActionId::FilterBlurMove: {
        int32_t amount = memory.motionBlur.amount;
        // The angle is kept in radians and edited in whole degrees: 0.7854 shows as 45, and 45
        // goes back as 45·π/180, so the kept angle is rounded to the nearest degree.
        int32_t degrees = int32_t(std::lround(memory.motionBlur.angle * 180 / std::numbers::pi));
        const auto values = [&] { return filters::MotionBlurValues{float(degrees * std::numbers::pi / 180), amount}; };
        if (run("filterBlurMove", "移動ぼかし",
                {{"filterAmount", "量", filters::kMotionBlurAmount, &amount},
                 {.id = "filterAngle", .label = "角度", .value = &degrees, .kind = ControlKind::Direction}},
                [&] { return filters::CallOf(values()); },
                [&] {
                    // Reset gives the default amount and a zero angle.
                    amount = filters::MotionBlurValues{}.amount;
                    degrees = 0;
                }))
            memory.motionBlur = values();
        return true;
    }
    case ActionId::FilterBlurZoom: {
        filters::ZoomBlurValues values = memory.zoomBlur;
        if (run("filterBlurZoom", "ズームぼかし",
                {{"filterAmount", "量", filters::kZoomBlurAmount, &values.amount,
                  [](int32_t v) { return QString::asprintf("%3d [pixel]", v); }},
                 {.id = "filterCentre",
                  .label = "中心",
                  .kind = ControlKind::CentreBox,
                  .point = &values.click,
                  .image = &image}},
                [&] { return filters::CallOf(values, width, height, protect); }, [&] { values = {}; }))
            memory.zoomBlur = values;
        return true;
    }
    case ActionId::FilterGamma: {
        filters::GammaValues values = memory.gamma;
        if (run("filterGamma", "ガンマ補正",
                {{"filterGammaValue", "ガンマ値(&G)", filters::kGammaPosition, &values.position,
                  [](int32_t v) { return QString::fromStdString(filters::GammaExponentText(v)); }}},
                [&] { return filters::CallOf(values); }, [&] { values = {}; }))
            memory.gamma = values;
        return true;
    }
    case ActionId::FilterLevel: {
        filters::LevelSettings values = memory.levels;
        if (run("filterLevel", "レベル補正",
                {{"filterInputBlack", "入力最小:", filters::kLevelValue, &values.inputBlack},
                 {"filterInputMiddle", "入力中間:", filters::kLevelValue, &values.inputMiddle},
                 {"filterInputWhite", "入力最大:", filters::kLevelValue, &values.inputWhite},
                 {"filterOutputLow", "出力最小:", filters::kLevelValue, &values.outputLow},
                 {"filterOutputHigh", "出力最大:", filters::kLevelValue, &values.outputHigh}},
                [&] { return filters::CallOf(values); }, [&] { values = {}; }))
            memory.levels = values;
        return true;
    }
    case ActionId::FilterContrast: {
        filters::BrightnessContrastValues values = memory.brightnessContrast;
        if (run("filterContrast", "明るさ・ｺﾝﾄﾗｽﾄ調整",
                {{"filterBrightness", "明るさ(&V)", filters::kBrightnessContrast, &values.brightness},
                 {"filterContrastValue", "ｺﾝﾄﾗｽﾄ(&C)", filters::kBrightnessContrast, &values.contrast}},
                [&] { return filters::CallOf(values); }, [&] { values = {}; }))
            memory.brightnessContrast = values;
        return true;
    }
    case ActionId::FilterHLS: {
        filters::HueLightnessSaturationValues values = memory.hueLightnessSaturation;
        if (run("filterHLS", "色の調整",
                {{"filterHue", "色相", filters::kHueShift, &values.hue},
                 {"filterSaturation", "彩度", filters::kSaturationShift, &values.saturation},
                 {"filterLightness", "明度", filters::kLightnessShift, &values.lightness}},
                [&] { return filters::CallOf(values); }, [&] { values = {}; }))
            memory.hueLightnessSaturation = values;
        return true;
    }
    case ActionId::FilterPoster: {
        filters::PosterizeValues values = memory.posterize;
        if (run("filterPoster", "ポスタリゼーション",
                {{"filterLevels", "段階数(&L)", filters::kPosterizeLevels, &values.levels, {}, ControlKind::SpinBox}},
                [&] { return filters::CallOf(values); }, [&] { values = {}; }))
            memory.posterize = values;
        return true;
    }
    case ActionId::FilterNoize: {
        filters::NoiseValues values = memory.noise;
        // The check box edits an int, 0 or 1, which call turns into the bool each time, so the
        // preview and the apply use the box's current state.
        int32_t monochrome = values.monochrome ? 1 : 0;
        if (run("filterNoize", "ノイズフィルタ",
                {{"filterNoiseStrength", "強さ", filters::kNoiseStrength, &values.strength},
                 {"filterNoiseMono", "モノクロノイズ", {0, 1}, &monochrome, {}, ControlKind::CheckBox}},
                [&] {
                    values.monochrome = monochrome != 0;
                    return filters::CallOf(values);
                },
                [&] {
                    // Reset clears the values and unticks the box together.
                    values = {};
                    monochrome = 0;
                }))
            memory.noise = values;
        return true;
    }
    case ActionId::FilterMosaic: {
        filters::MosaicValues values = memory.mosaic;
        if (run("filterMosaic", "モザイク",
                {{"filterLevels", "段階数(&L)", filters::kMosaicCell, &values.cell, {}, ControlKind::SpinBox}},
                [&] { return filters::CallOf(values, protect); }, [&] { values = {}; }))
            memory.mosaic = values;
        return true;
    }
    // Any other id is not a filter handled here.
    default: return false;
    }
}

} // namespace pv
