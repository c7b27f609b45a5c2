// Steps, drags and texts of the pen window's controls.
#include "tools/PenControls.h"

#include "platform/PrintfText.h"
#include "tools/DabProfiles.h"

#include <algorithm>
#include <cmath>

namespace pv {

// The built-in caption, used when the texts have no "penCaption". PenWindowTitle appends the kind
// name straight after it, so it ends in spaces.
const char kPenWindowCaption[] = "ペンウインドウ  ";

namespace {

// From the airbrush kind upwards, the effect control sets the dab spacing instead.
bool IsSpacingKind(const TStroke &pen) { return pen.kind() >= kPenAirbrush; }
// For darken and lighten, the Env control shows and sets the effect.
bool IsExposureKind(const TStroke &pen) { return pen.kind() == kPenDarken || pen.kind() == kPenLighten; }

const char *OnOff(bool on) { return on ? "ON" : "OFF"; }

} // namespace

void StepPenControl(TStroke &pen, PenControl control, int direction, bool held)
{
    // Only the sign of direction matters. `held` makes the min size, Env and speed steps larger.
    const float d = direction < 0 ? -1.0f : 1.0f;
    switch (control) {
    case PenControl::MinSize: pen.StepMinSize(d * (held ? 0.2f : 0.1f)); break;
    // The max radius steps by 1 above radius 20 and by 0.1 below that, whether held or not.
    case PenControl::MaxRadius: pen.StepMaxRadius(d * (pen.maxRadius() > 20 ? 1.0f : 0.1f)); break;
    case PenControl::Density: SetDensityPercent(pen, DensityPercent(pen) + int(d)); break;
    case PenControl::Gamma: break; // no step buttons
    case PenControl::Effect:
        if (IsSpacingKind(pen))
            pen.SetSpacing(pen.EffectiveInterval() + d * 0.02f);
        else
            pen.StepEffect(d);
        break;
    case PenControl::Env:
        if (IsExposureKind(pen))
            pen.StepEffect(d * (held ? 1.0f : 0.5f));
        else
            pen.StepEnv(d * (held ? 1.0f : 0.5f));
        break;
    case PenControl::Speed: pen.StepSpeed(d * (held ? 1.0f : 0.5f)); break;
    }
}

void DragPenControl(TStroke &pen, PenControl control, int px)
{
    // Positions left of the bar count as 0.
    px = std::max(px, 0);
    switch (control) {
    // The 80-pixel bar maps onto 0..100. For example, px 40 gives 50.
    case PenControl::MinSize: pen.SetMinSize(px / 80.0f * 100.0f); break;
    case PenControl::MaxRadius:
        // The max radius is piecewise. 0 gives kMinRadius. 1..39 give px / 2. 40..79 give 20 + (px
        // − 40) × 4.5, so 60 gives 110. 80 and beyond give kMaxRadius.
        if (px == 0)
            pen.SetMaxRadius(TStroke::kMinRadius);
        else if (px < 40)
            pen.SetMaxRadius(px * 20.0f / 40.0f);
        else if (px < 80)
            pen.SetMaxRadius((px - 40) * 180.0f / 40.0f + 20.0f);
        else
            pen.SetMaxRadius(TStroke::kMaxRadius);
        break;
    case PenControl::Density: SetDensityPercent(pen, px); break;
    case PenControl::Gamma:
        // Gamma below px 22 is px / 22, under 1. From 22 up it is 1 + 5 × (px − 22) / 22, capped
        // at 6. For example, px 33 gives 3.5.
        pen.SetGamma(px < 22 ? px / 22.0f : std::min(px - 22, 22) / 22.0f * 5.0f + 1.0f);
        break;
    case PenControl::Effect:
        if (IsSpacingKind(pen))
            pen.SetSpacing(px * 0.02f);
        else
            pen.SetEffect(px * 2.0f);
        break;
    case PenControl::Env:
        if (IsExposureKind(pen))
            pen.SetEffect(px * 2.0f);
        else
            pen.SetEnv(px * 2.0f);
        break;
    case PenControl::Speed: pen.SetSpeed(px * 2.0f); break;
    }
}

// Inverts the max radius drag. For example, radius 10 gives 20, radius 110 gives 40 + 20 = 60, and
// 200 or more gives 80.
int RadiusBarOffset(float radius)
{
    if (radius <= 20.0f)
        return int(radius * 40.0f / 20.0f);
    if (radius < 200.0f)
        return 40 + int((radius - 20.0f) * 40.0f / 180.0f);
    return 80;
}

int BarOffset(const TStroke &pen, PenControl control)
{
    // Rounded, not truncated: a value set by a drag shows at the pixel it was dragged to
    // although float steps such as 0.02 are not exact.
    switch (control) {
    case PenControl::MinSize: return int(std::lround(pen.minSize() * 80 / 100));
    case PenControl::MaxRadius: return RadiusBarOffset(pen.maxRadius());
    case PenControl::Density: return DensityPercent(pen);
    case PenControl::Gamma:
        // Inverts the gamma drag. For example, gamma 3.5 gives 22 + 2.5 / 5 × 22 = 33.
        return int(std::lround(pen.gamma() <= 1 ? pen.gamma() * 22 : 22 + (pen.gamma() - 1) / 5 * 22));
    case PenControl::Effect:
        // A spacing of 1.0 shows at 50, the bar's end.
        return int(std::lround(IsSpacingKind(pen) ? pen.EffectiveInterval() / 0.02f : pen.effect() / 2));
    case PenControl::Env: return int(std::lround((IsExposureKind(pen) ? pen.effect() : pen.env()) / 2));
    case PenControl::Speed: return int(std::lround(pen.speed() / 2));
    }
    return 0;
}

// These widths match the ranges the drags map from.
int BarSpan(PenControl control)
{
    switch (control) {
    case PenControl::MinSize:
    case PenControl::MaxRadius: return 80;
    case PenControl::Density: return 100;
    case PenControl::Gamma: return 44;
    case PenControl::Effect:
    case PenControl::Env:
    case PenControl::Speed: return 50;
    }
    return 0;
}

// The max radius, density and gamma controls are offered for every pen; the other controls follow
// the pen's capabilities.
bool Offered(const TStroke &pen, PenControl control)
{
    const PenCapabilities caps = pen.capabilities();
    switch (control) {
    case PenControl::MinSize: return caps.minSizeControl;
    case PenControl::Effect: return caps.effectControl;
    case PenControl::Env: return caps.envControl;
    case PenControl::Speed: return caps.speedControl;
    case PenControl::MaxRadius:
    case PenControl::Density:
    case PenControl::Gamma: return true;
    }
    return false;
}

bool ChoosesProfile(const TStroke &pen)
{
    // The same kinds whose effect control sets the spacing.
    return pen.kind() >= kPenAirbrush;
}

int DensityPercent(const TStroke &pen)
{
    // The percentage is truncated, so 0.572 shows as 57.
    return int(pen.density() * 100.0f);
}

void SetDensityPercent(TStroke &pen, int percent)
{
    // The 0.002 keeps the truncated percentage shown from falling one below the value set.
    pen.SetDensity(std::clamp(percent, 0, 100) / 100.0f + 0.002f);
}

namespace {

// A text of the window: its id in a language table and its built-in form.
struct TextRow {
    const char *id;
    const char *builtIn;
};

// What a control's report and hint say; the effect and exposure controls say it per kind.
struct ControlTexts {
    TextRow label;      // in the report, after the caption
    const char *report; // the report's format: caption, label, value
    TextRow hint;       // a format of the value
};

const ControlTexts &TextsOf(const TStroke &pen, PenControl control)
{
    // The texts are built once. The report formats take the caption, the label and the value, and
    // the hints take the value alone.
    static const ControlTexts kMinSize{{"penLabelMinSize", "最小ｻｲｽﾞ"}, "%s%s %3.1f[%%]",
                                       {"penHintMinSize", "ﾍﾟﾝｻｲｽﾞの開始 = %3.1f%%"}};
    static const ControlTexts kMaxRadius{{"penLabelMaxRadius", "最大半径"}, "%s%s %3.1f[pixel]",
                                         {"penHintMaxRadius", "ﾍﾟﾝの最大半径 = %3.1f"}};
    static const ControlTexts kDensity{{"penLabelDensity", "濃度"}, "%s%s %3d%%", {"penHintDensity", "ﾍﾟﾝの濃度 = %3d%%"}};
    static const ControlTexts kGamma{{"penLabelGamma", "筆圧補正"}, "%s%s %2.2f",
                                     {"penHintGamma", "筆圧補正ｶﾞﾝﾏ = %2.2f|筆圧の強さを調整します"}};
    static const ControlTexts kInterval{{"penLabelInterval", "描画間隔"}, "%s %s %3.1f[%%]",
                                        {"penHintInterval", "ﾍﾟﾝ間隔 = %3.1f%%|ペン直径に対する描点の間隔"}};
    static const ControlTexts kBlur{{"penLabelBlur", "ぼかし強度"}, "%s %s %3.1f",
                                    {"penHintBlur", "ぼかし強度 = %3.1f|どれだけ強力にボカシをかけるか"}};
    static const ControlTexts kEffect{{"penLabelEffect", "効果"}, "%s %s %3.1f[%%]",
                                      {"penHintEffect", "ｷｬﾝﾊﾞｽ色の影響度 = %3.1f|最初に触れた色が、どれだけ描画色に影響するか"}};
    static const ControlTexts kExposure{{"penLabelExposure", "露光量"}, "%s %s %3.1f",
                                        {"penHintExposure", "露出量 = %3.1f|値が大きいほど効果が強くなります"}};
    static const ControlTexts kEnv{{"penLabelEnv", "環境影響"}, "%s %s %3.1f[%%]",
                                   {"penHintEnv", "周辺色の影響度 = %3.1f|描画周囲の色がどれだけ影響するか"}};
    static const ControlTexts kSpeed{{"penLabelSpeed", "浸透速度"}, "%s %s %3.1f[%%]",
                                     {"penHintSpeed", "ﾍﾟﾝ色への変化長 = %3.1f|選択している色に変化するまでのｽﾄﾛｰｸ距離長"}};
    switch (control) {
    case PenControl::MinSize: return kMinSize;
    case PenControl::MaxRadius: return kMaxRadius;
    case PenControl::Density: return kDensity;
    case PenControl::Gamma: return kGamma;
    // Spacing kinds show the interval texts, the blur shows its strength, and all other kinds show
    // the effect.
    case PenControl::Effect: return IsSpacingKind(pen) ? kInterval : pen.kind() == kPenBlur ? kBlur : kEffect;
    case PenControl::Env: return IsExposureKind(pen) ? kExposure : kEnv;
    case PenControl::Speed: return kSpeed;
    }
    return kSpeed;
}

// The value a control shows, as its formats take it: an int for the density, else a double.
template <class Write> std::string WithValue(const TStroke &pen, PenControl control, bool rounded, Write &&write)
{
    // Density goes to the format as an int, for its %d, and every other value as a double. Hints
    // round it while reports truncate, so 0.576 reports 57 and hints 58.
    switch (control) {
    case PenControl::MinSize: return write(double(pen.minSize()));
    case PenControl::MaxRadius: return write(double(pen.maxRadius()));
    case PenControl::Density:
        return write(rounded ? int(std::lround(pen.density() * 100.0f)) : DensityPercent(pen));
    case PenControl::Gamma: return write(double(pen.gamma()));
    case PenControl::Effect:
        // The interval is shown as a percentage. For example, 0.5 shows as 50.0.
        return write(double(IsSpacingKind(pen) ? pen.EffectiveInterval() * 100.0f : pen.effect()));
    case PenControl::Env: return write(double(IsExposureKind(pen) ? pen.effect() : pen.env()));
    case PenControl::Speed: return write(double(pen.speed()));
    }
    return {};
}

// kToggles is indexed by a PenToggle's value, so its order is the enum's. kToggleHints is indexed
// the same way.
constexpr TextRow kToggles[] = {
    {"penToggleTone", "ﾄｰﾝ"},           {"penToggleGradation", "ｸﾞﾗﾃﾞｰｼｮﾝ"}, {"penTogglePressureSize", "筆圧ｻｲｽﾞ"},
    {"penTogglePressureOpacity", "筆圧透明度"}, {"penToggleSmoothEdge", "縁を滑らかに"},
};
constexpr TextRow kToggleHints[] = {
    {"penToggleHintTone", "ﾄｰﾝ有効|スクリーントーン機能を有効にします"},
    {"penToggleHintGradation", "ｸﾞﾗﾃﾞｰｼｮﾝ有効|グラデーション機能を有効にします"},
    {"penToggleHintPressureSize", "筆圧ｻｲｽﾞ有効|筆圧によるサイズの変化"},
    {"penToggleHintPressureOpacity", "筆圧透明度の有効|筆圧による透明度の変化"},
    {"penToggleHintSmoothEdge", "ﾍﾟﾝ縁を滑らかにする|ペンの縁をなめらかにします"},
};

} // namespace

// Each text comes from the language table, with the built-in form as the fallback.
std::string PenCaption(const PenTexts &texts) { return texts.Text("penCaption", kPenWindowCaption); }

std::string PenKindName(int kind, const PenTexts &texts)
{
    // The key is "penKind" followed by the number, so kind 3 looks up "penKind3". The kind's
    // display name is the fallback.
    return texts.Text("penKind" + std::to_string(kind), PenKindOf(uint8_t(kind)).displayName);
}

std::string PenWindowTitle(const TStroke &pen, const PenTexts &texts) { return PenCaption(texts) + PenKindName(pen.kind(), texts); }

std::string PenReportText(const TStroke &pen, PenControl control, const PenTexts &texts)
{
    const ControlTexts &t = TextsOf(pen, control);
    const std::string caption = PenCaption(texts), label = texts.Text(t.label.id, t.label.builtIn);
    // The generic lambda receives whichever type WithValue passes and hands it on to the report's
    // format.
    return WithValue(pen, control, false, [&](auto value) { return PrintfText(t.report, caption.c_str(), label.c_str(), value); });
}

std::string PenReportText(const TStroke &, PenToggle toggle, bool on, const PenTexts &texts)
{
    // The toggle report is the caption, the toggle's text and ON or OFF.
    return PrintfText("%s %s %s", PenCaption(texts).c_str(), PenToggleText(toggle, texts).c_str(), OnOff(on));
}

std::string PenHintText(const TStroke &pen, PenControl control, const PenTexts &texts)
{
    const TextRow &hint = TextsOf(pen, control).hint;
    const std::string format = texts.Format(hint.id, hint.builtIn);
    return WithValue(pen, control, true, [&](auto value) { return PrintfText(format.c_str(), value); });
}

std::string PenHintText(PenToggle toggle, const PenTexts &texts)
{
    const TextRow &row = kToggleHints[int(toggle)];
    return texts.Text(row.id, row.builtIn);
}

std::string PenToggleText(PenToggle toggle, const PenTexts &texts)
{
    const TextRow &row = kToggles[int(toggle)];
    return texts.Text(row.id, row.builtIn);
}

std::string PenSaveHint(const PenTexts &texts) { return texts.Text("penSaveHint", "ﾍﾟﾝ設定を保存|現在のペン設定を保存します"); }

std::string PenPreviewHint(const TStroke &pen, const PenTexts &texts)
{
    // A carriage return separates the kind name from the radius line.
    return PrintfText("%s\r%s = %3.1f", PenKindName(pen.kind(), texts).c_str(), texts.Text("penRadius", "ﾍﾟﾝ半径").c_str(),
                  pen.maxRadius());
}

std::string PenSavedTitle(const PenTexts &texts)
{
    return PrintfText("%s %s", PenCaption(texts).c_str(), texts.Text("penSaved", "設定を保存しました").c_str());
}

std::array<int, kProfilePreviewWidth> ProfilePreviewHeights(int airMap)
{
    const ProfileTable profile = BuildProfile(airMap);
    constexpr int64_t kFull = int64_t(255) << 16;
    std::array<int, kProfilePreviewWidth> heights{};
    for (int column = 0; column < kProfilePreviewWidth; ++column) {
        // The preview columns sample the profile evenly, both its first and last entries included.
        const int64_t value = profile[size_t(column * (kProfileSize - 1) / (kProfilePreviewWidth - 1))];
        // Profile values have a full scale of 255 << 16 and are rounded to the nearest pixel of
        // the preview height. For example, half of full scale gives half the height.
        heights[size_t(column)] = int((value * kProfilePreviewHeight + kFull / 2) / kFull);
    }
    return heights;
}

int SlotHighlightOpacity(int elapsedMs)
{
    // The highlight fades from 255 to 0 over 300 ms. For example, 150 ms gives 255 − 127 = 128.
    // Negative times clamp to 255.
    return std::clamp(255 - elapsedMs * 255 / 300, 0, 255);
}

} // namespace pv
