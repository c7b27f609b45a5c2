// The settings table of CAppProfile — section, value name, field and range of every stored
// value — and the load and save built on it.
#include "app/CAppProfile.h"

#include "tools/PenVariants.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <variant>

namespace pv {
namespace {

using P = CAppProfile;

// A stored number with the range it is kept to after loading; the range cannot be left out.
template <class T>
struct Bounded {
    // Having no default constructor and no default range means a table entry cannot leave the
    // range out.
    constexpr Bounded(T P::*m, SettingRange<T> r) : member(m), range(r) {}
    // A pointer to a member of CAppProfile, so one constant table serves whichever profile is
    // loaded or saved.
    T P::*member;
    SettingRange<T> range;
};
using IntField = Bounded<int32_t>;
using FloatField = Bounded<float>;
using Field = std::variant<IntField, FloatField, bool P::*, std::string P::*>;

constexpr SettingRange<int32_t> kPercent{0, 100};
constexpr SettingRange<int32_t> kFillRange{1, 500};
constexpr SettingRange<int32_t> kFillTarget{0, 1};           // the active layer, the displayed image
constexpr SettingRange<int32_t> kUiLanguage{0, 2};           // none chosen, Japanese, English
// Clamping keeps the top byte zero. A stored −1 becomes 0, and 0x1FFFFFF becomes 0xFFFFFF.
constexpr SettingRange<int32_t> kColour{0, 0xFFFFFF};        // 0x00BBGGRR
constexpr SettingRange<int32_t> kWindowPosition{-32768, 32767}; // what a display's coordinates reach
// −1 is the only negative that survives. A stored −5 clamps to −1 and so reads as not stored.
constexpr SettingRange<int32_t> kWindowSize{-1, 32767};      // −1: not stored
constexpr SettingRange<int32_t> kTextSpacing{-32768, 32767}; // recordings keep them as 16 bits
// The full int32 range, so clamping never changes a value; every bit pattern is accepted.
constexpr SettingRange<int32_t> kFlagWord{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
// Zero is not allowed: a stored 0 becomes 0.01 and a stored 5 becomes 1.0.
constexpr SettingRange<float> kDensity{0.01f, 1.0f};
// The new-picture presets: unit 0 pixel, 1 inch, 2 cm; the resolutions the dialog accepts; a
// side in the preset's unit, at most the largest paper's side in pixels.
constexpr SettingRange<int32_t> kPaperUnit{0, 2};
constexpr SettingRange<int32_t> kPaperDpi{72, 600};
constexpr SettingRange<float> kPaperSide{0.0f, 10000.0f};

// Save skips kReadOnly rows. It writes lastCP and lastLCID itself from the system information and
// does not write psdSaveFlags at all.
enum Direction : uint8_t { kReadWrite, kReadOnly }; // read-only values are written apart or never

// One stored value. The section and name form its key in the store, and the variant alternative
// decides how it is read and written.
struct Setting {
    const char *section;
    const char *name;
    Field field;
    Direction direction = kReadWrite;
};

constexpr char kFileIO[] = "fileIO", kConfig[] = "config", kColor[] = "color", kWindow[] = "window",
               kFont[] = "font", kPaper[] = "paper";

// Load and Save both walk this table, so a row added here is read and written without further
// code. Bools are stored as the integers 0 and 1. Because appVerID is held to 0..kCurrentVersion,
// a stored version above 11 reads as 11 and triggers no migration.
const Setting kSettings[] = {
    {kFileIO, "loadPath", &P::loadPath},
    {kFileIO, "savePath", &P::savePath},
    {kFileIO, "eventPath", &P::eventPath},
    {kFileIO, "palPath", &P::palPath},
    {kFileIO, "palFile", &P::palFile},
    {kFileIO, "tonePath", &P::tonePath},
    {kFileIO, "toneFile", &P::toneFile},
    {kFileIO, "gradPath", &P::gradPath},
    {kFileIO, "gradFile", &P::gradFile},
    {kFileIO, "pictLoadExtIdx", IntField{&P::pictLoadExtIdx, {1, 8}}},
    {kFileIO, "eventLoadExtIdx", IntField{&P::eventLoadExtIdx, {1, 4}}},
    {kFileIO, "silentFileIO", &P::silentFileIO},
    {kFileIO, "jpegUseProgressive", &P::jpegUseProgressive},
    {kFileIO, "jpegUseSmooth", &P::jpegUseSmooth},
    {kFileIO, "jpegValSmooth", IntField{&P::jpegValSmooth, kPercent}},
    {kFileIO, "jpegQType", IntField{&P::jpegQType, {0, 4}}},
    {kFileIO, "jpegQuality", IntField{&P::jpegQuality, kPercent}},
    {kFileIO, "jpegQVHigh", IntField{&P::jpegQVHigh, kPercent}},
    {kFileIO, "jpegQHigh", IntField{&P::jpegQHigh, kPercent}},
    {kFileIO, "jpegQStd", IntField{&P::jpegQStd, kPercent}},
    {kFileIO, "jpegQLow", IntField{&P::jpegQLow, kPercent}},
    {kFileIO, "psdSaveVer", IntField{&P::psdSaveVer, {3, 7}}},
    {kFileIO, "psdSaveFlags", IntField{&P::psdSaveFlags, kFlagWord}, kReadOnly},

    {kConfig, "appVerID", IntField{&P::appVerID, {0, P::kCurrentVersion}}},
    {kConfig, "lastCP", IntField{&P::lastCP, {0, 65535}}, kReadOnly},
    {kConfig, "lastLCID", IntField{&P::lastLCID, {0, 0xFFFFF}}, kReadOnly},
    {kConfig, "gridW", IntField{&P::gridW, kGridSpacingRange}},
    {kConfig, "gridH", IntField{&P::gridH, kGridSpacingRange}},
    {kConfig, "undoMax", IntField{&P::undoMax, kUndoCountRange}},
    {kConfig, "threads", IntField{&P::threads, kThreadCountRange}},
    {kConfig, "fillLimit", IntField{&P::fillLimit, kFillRange}},
    {kConfig, "fillTarget", IntField{&P::fillTarget, kFillTarget}},
    {kConfig, "wandLimit", IntField{&P::wandLimit, kFillRange}},
    {kConfig, "wandTarget", IntField{&P::wandTarget, kFillTarget}},
    {kConfig, "fillAntiAlias", &P::fillAntiAlias},
    {kConfig, "wandAntiAlias", &P::wandAntiAlias},
    {kConfig, "gradType", IntField{&P::gradType, {0, 2}}},
    {kConfig, "gradMap", IntField{&P::gradMap, {0, 1}}},
    {kConfig, "gradRep", IntField{&P::gradRep, {0, 1}}},
    {kConfig, "gradRepCnt", IntField{&P::gradRepCnt, {1, 65535}}},
    {kConfig, "ignoreTablet", &P::ignoreTablet},
    {kConfig, "eventWait", &P::eventWait},
    {kConfig, "uiLanguage", IntField{&P::uiLanguage, kUiLanguage}},
    {kConfig, "tabletType", IntField{&P::tabletType, {0, 1}}},
    {kConfig, "rgbPalBarFixed", &P::rgbPalBarFixed},
    {kConfig, "useRBtnColPicker", &P::useRBtnColPicker},
    {kConfig, "zoomToolAsButton", &P::zoomToolAsButton},
    {kConfig, "useAutoScroll", &P::useAutoScroll},
    {kConfig, "useFilePreview", &P::useFilePreview},
    {kConfig, "useZoomAntialias", &P::useZoomAntialias},
    {kConfig, "mouseMBtnFunc", IntField{&P::mouseMBtnFunc, {0, 10}}},
    {kConfig, "opaquePaint", FloatField{&P::opaquePaint, kDensity}},
    {kConfig, "opaqueAreaFill", FloatField{&P::opaqueAreaFill, kDensity}},
    {kConfig, "opaqueSeedFill", FloatField{&P::opaqueSeedFill, kDensity}},
    {kConfig, "opaqueGradate", FloatField{&P::opaqueGradate, kDensity}},
    {kConfig, "opaqueDraw", FloatField{&P::opaqueDraw, kDensity}},
    {kConfig, "opaqueLine", FloatField{&P::opaqueLine, kDensity}},
    {kConfig, "opaqueFont", FloatField{&P::opaqueFont, kDensity}},

    {kColor, "fgCol", IntField{&P::fgCol, kColour}},
    {kColor, "bgCol", IntField{&P::bgCol, kColour}},

    {kWindow, "dockSiteCount", IntField{&P::dockSiteCount, {0, 64}}},
    {kWindow, "mainWinX", IntField{&P::mainWinX, kWindowPosition}},
    {kWindow, "mainWinY", IntField{&P::mainWinY, kWindowPosition}},
    {kWindow, "mainWinW", IntField{&P::mainWinW, kWindowSize}},
    {kWindow, "mainWinH", IntField{&P::mainWinH, kWindowSize}},
    {kWindow, "mainWinMax", &P::mainWinMax},
    {kWindow, "childWinMax", &P::childWinMax},
    {kWindow, "ctrlWinVis", &P::ctrlWinVis},
    {kWindow, "palWinVis", &P::palWinVis},
    {kWindow, "layerWinVis", &P::layerWinVis},
    {kWindow, "selectWinVis", &P::selectWinVis},
    {kWindow, "previewWinVis", &P::previewWinVis},
    {kWindow, "toolWinX", IntField{&P::toolWinX, kWindowPosition}},
    {kWindow, "toolWinY", IntField{&P::toolWinY, kWindowPosition}},
    {kWindow, "ctrlWinX", IntField{&P::ctrlWinX, kWindowPosition}},
    {kWindow, "ctrlWinY", IntField{&P::ctrlWinY, kWindowPosition}},
    {kWindow, "penWinX", IntField{&P::penWinX, kWindowPosition}},
    {kWindow, "penWinY", IntField{&P::penWinY, kWindowPosition}},
    {kWindow, "palWinX", IntField{&P::palWinX, kWindowPosition}},
    {kWindow, "palWinY", IntField{&P::palWinY, kWindowPosition}},
    {kWindow, "gcolWinVis", &P::gcolWinVis},
    {kWindow, "rgbWinVis", &P::rgbWinVis},
    {kWindow, "hsvWinVis", &P::hsvWinVis},
    {kWindow, "gcolWinX", IntField{&P::gcolWinX, kWindowPosition}},
    {kWindow, "gcolWinY", IntField{&P::gcolWinY, kWindowPosition}},
    {kWindow, "rgbWinX", IntField{&P::rgbWinX, kWindowPosition}},
    {kWindow, "rgbWinY", IntField{&P::rgbWinY, kWindowPosition}},
    {kWindow, "hsvWinX", IntField{&P::hsvWinX, kWindowPosition}},
    {kWindow, "hsvWinY", IntField{&P::hsvWinY, kWindowPosition}},
    {kWindow, "layerWinX", IntField{&P::layerWinX, kWindowPosition}},
    {kWindow, "layerWinY", IntField{&P::layerWinY, kWindowPosition}},
    {kWindow, "layerWinW", IntField{&P::layerWinW, kWindowSize}},
    {kWindow, "layerWinH", IntField{&P::layerWinH, kWindowSize}},
    {kWindow, "selectWinX", IntField{&P::selectWinX, kWindowPosition}},
    {kWindow, "selectWinY", IntField{&P::selectWinY, kWindowPosition}},
    {kWindow, "selectWinW", IntField{&P::selectWinW, kWindowSize}},
    {kWindow, "selectWinH", IntField{&P::selectWinH, kWindowSize}},
    {kWindow, "previewWinX", IntField{&P::previewWinX, kWindowPosition}},
    {kWindow, "previewWinY", IntField{&P::previewWinY, kWindowPosition}},
    {kWindow, "previewWinW", IntField{&P::previewWinW, kWindowSize}},
    {kWindow, "previewWinH", IntField{&P::previewWinH, kWindowSize}},
    {kWindow, "gradWinVis", &P::gradWinVis},
    {kWindow, "gradWinPanelVis", &P::gradWinPanelVis},
    {kWindow, "toneWinVis", &P::toneWinVis},
    {kWindow, "toneWinPanelVis", &P::toneWinPanelVis},
    {kWindow, "gradWinX", IntField{&P::gradWinX, kWindowPosition}},
    {kWindow, "gradWinY", IntField{&P::gradWinY, kWindowPosition}},
    {kWindow, "gradWinPanelH", IntField{&P::gradWinPanelH, kWindowSize}},
    {kWindow, "gradWinUnitX", IntField{&P::gradWinUnitX, kWindowPosition}},
    {kWindow, "gradWinUnitY", IntField{&P::gradWinUnitY, kWindowPosition}},
    {kWindow, "gradWinRepX", IntField{&P::gradWinRepX, kWindowPosition}},
    {kWindow, "gradWinRepY", IntField{&P::gradWinRepY, kWindowPosition}},
    {kWindow, "toneWinX", IntField{&P::toneWinX, kWindowPosition}},
    {kWindow, "toneWinY", IntField{&P::toneWinY, kWindowPosition}},
    {kWindow, "toneWinPanelH", IntField{&P::toneWinPanelH, kWindowSize}},
    {kWindow, "toneWinUnitX", IntField{&P::toneWinUnitX, kWindowPosition}},
    {kWindow, "toneWinUnitY", IntField{&P::toneWinUnitY, kWindowPosition}},
    {kWindow, "toneWinRepX", IntField{&P::toneWinRepX, kWindowPosition}},
    {kWindow, "toneWinRepY", IntField{&P::toneWinRepY, kWindowPosition}},
    {kWindow, "fontDlgX", IntField{&P::fontDlgX, kWindowPosition}},
    {kWindow, "fontDlgY", IntField{&P::fontDlgY, kWindowPosition}},
    {kWindow, "fontDlgW", IntField{&P::fontDlgW, kWindowSize}},
    {kWindow, "fontDlgH", IntField{&P::fontDlgH, kWindowSize}},

    {kFont, "face", &P::face},
    {kFont, "point", IntField{&P::point, {0, 1638}}},
    {kFont, "charset", IntField{&P::charset, {-1, 255}}},
    {kFont, "spacing", IntField{&P::spacing, kTextSpacing}},
    {kFont, "leading", IntField{&P::leading, kTextSpacing}},
    {kFont, "italic", &P::italic},
    {kFont, "bold", &P::bold},
    {kFont, "underline", &P::underline},
    {kFont, "strikeout", &P::strikeout},
    {kFont, "useFont", &P::useFont},
    {kFont, "usePreview", &P::usePreview},
};

// Per-tool densities by the low seven bits of a tool code.
float P::*DensityField(int toolCode)
{
    // Only the low seven bits count, so 0x8B selects code 11, the same as 0x0B. Codes 11 and 13
    // share one density.
    switch (toolCode & 0x7F) {
    case 0: return &P::opaquePaint;
    case 4: return &P::opaqueSeedFill;
    case 10: return &P::opaqueDraw;
    case 11:
    case 13: return &P::opaqueAreaFill;
    case 12: return &P::opaqueLine;
    case 14: return &P::opaqueFont;
    case 19: return &P::opaqueGradate;
    // A code without its own density gets null, which makes ToolDensity answer 1.0 and makes
    // SetToolDensity do nothing.
    default: return nullptr;
    }
}

void Read(const SettingsStore &store, const std::string &section, const std::string &name, int32_t &out,
          SettingRange<int32_t> range)
{
    // A missing value leaves the default in place; a present one moves to the nearer end of the
    // range, so 150 under kPercent becomes 100.
    if (const auto v = store.ReadInt(section, name))
        out = std::clamp(*v, range.lo, range.hi);
}

void Read(const SettingsStore &store, const std::string &section, const std::string &name, float &out,
          SettingRange<float> range)
{
    // Kept to the range before it is narrowed: a double beyond a float's range has no float.
    if (const auto v = store.ReadDouble(section, name); v && std::isfinite(*v))
        out = static_cast<float>(std::clamp(*v, double(range.lo), double(range.hi)));
}

void ReadSetting(P &profile, const SettingsStore &store, const Setting &s)
{
    std::visit(
        [&](const auto &field) {
            using F = std::remove_cvref_t<decltype(field)>;
            // Int and float fields share this branch; overload resolution picks the matching Read
            // by the member's type.
            if constexpr (std::is_same_v<F, IntField> || std::is_same_v<F, FloatField>) {
                Read(store, s.section, s.name, profile.*field.member, field.range);
            } else if constexpr (std::is_same_v<F, bool P::*>) {
                // Any nonzero integer reads as true, so a stored 2 gives true.
                if (const auto v = store.ReadInt(s.section, s.name))
                    profile.*field = *v != 0;
            } else {
                if (const auto v = store.ReadString(s.section, s.name))
                    profile.*field = *v;
            }
        },
        s.field);
}

// Mirrors ReadSetting: values are written as held, without clamping, and bools as 1 or 0.
void WriteSetting(const P &profile, SettingsStore &store, const Setting &s)
{
    std::visit(
        [&](const auto &field) {
            using F = std::remove_cvref_t<decltype(field)>;
            if constexpr (std::is_same_v<F, IntField>)
                store.WriteInt(s.section, s.name, profile.*field.member);
            else if constexpr (std::is_same_v<F, FloatField>)
                store.WriteDouble(s.section, s.name, profile.*field.member);
            else if constexpr (std::is_same_v<F, bool P::*>)
                store.WriteInt(s.section, s.name, profile.*field ? 1 : 0);
            else
                store.WriteString(s.section, s.name, profile.*field);
        },
        s.field);
}

int32_t ClampWindowSide(int32_t side, int32_t screen)
{
    if (side == -1)
        return side;
    // A window side is at least 200, and at most the screen's side when that is over 200. With a
    // 1920 screen, 150 becomes 200 and 3000 becomes 1920. With a screen of 0, 3000 stays 3000,
    // since only the minimum then applies. −1 passes through unchanged.
    return std::clamp(side, 200, screen > 200 ? screen : std::numeric_limits<int32_t>::max());
}

} // namespace

void CAppProfile::ResetToDefaults(const SystemInfo &info)
{
    *this = CAppProfile();
    system = info;
    // The six folder paths start at the program folder; the file names stay empty.
    for (std::string *path : {&loadPath, &savePath, &eventPath, &palPath, &tonePath, &gradPath})
        *path = info.programFolder;
    // These defaults come from the current system, so an older stored value, when present,
    // replaces them during Load.
    lastCP = info.codePage;
    lastLCID = info.localeId;
    // Zoom antialiasing defaults to on only when the clock rate is above 1e9.
    useZoomAntialias = info.clockRate > 1e9;
}

void CAppProfile::Load(const SettingsStore &store, const SystemInfo &info)
{
    // Loading starts from defaults, so every key absent from the store keeps its default.
    ResetToDefaults(info);
    for (const Setting &s : kSettings)
        ReadSetting(*this, store, s);
    // Keys take the preset's index as a suffix: preset 2's resolution is "dpi2" in section
    // "paper".
    for (int i = 0; i < kPaperPresets; ++i) {
        const std::string n = std::to_string(i);
        Read(store, kPaper, "unit" + n, paper[i].unit, kPaperUnit);
        Read(store, kPaper, "dpi" + n, paper[i].dpi, kPaperDpi);
        Read(store, kPaper, "w" + n, paper[i].w, kPaperSide);
        Read(store, kPaper, "h" + n, paper[i].h, kPaperSide);
    }
    // Only the main window's width and height are checked against the screen; the other windows'
    // sizes keep only their table range.
    mainWinW = ClampWindowSide(mainWinW, info.screenWidth);
    mainWinH = ClampWindowSide(mainWinH, info.screenHeight);
}

void CAppProfile::Save(SettingsStore &store) const
{
    // Read-only rows are skipped. lastCP and lastLCID are then written from the running system,
    // not from the loaded values. "appPath" is written here but Load does not read it.
    for (const Setting &s : kSettings)
        if (s.direction != kReadOnly)
            WriteSetting(*this, store, s);
    store.WriteString(kFileIO, "appPath", system.programFolder);
    store.WriteInt(kConfig, "lastCP", system.codePage);
    store.WriteInt(kConfig, "lastLCID", system.localeId);
    // Presets go out under the same keys Load reads: unit and dpi as integers, the sides as
    // doubles.
    for (int i = 0; i < kPaperPresets; ++i) {
        const std::string n = std::to_string(i);
        store.WriteInt(kPaper, "unit" + n, paper[i].unit);
        store.WriteInt(kPaper, "dpi" + n, paper[i].dpi);
        store.WriteDouble(kPaper, "w" + n, paper[i].w);
        store.WriteDouble(kPaper, "h" + n, paper[i].h);
    }
}

PixelSize PresetPixels(const PaperPreset &preset)
{
    // Pixels per unit: the resolution for inches (1), the resolution divided by 2.54 for
    // centimetres (2), and 1 otherwise. A 21 cm side at 300 dpi gives 21 × 118.11 = 2480.3, which
    // truncates to 2480.
    const double perUnit = preset.unit == 1 ? preset.dpi : preset.unit == 2 ? preset.dpi / 2.54 : 1.0;
    // The clamp to 8..10000 happens on the double before conversion, so a huge side cannot
    // overflow int32, and a side of 0 becomes 8.
    const auto side = [&](float value) { return int32_t(std::clamp(std::trunc(double(value) * perUnit), 8.0, 10000.0)); };
    return {side(preset.w), side(preset.h)};
}

GradSettings CAppProfile::TwoColourGradation() const
{
    // The byte casts rely on the ranges Load enforces (0..2, 0..1, 0..1); the repeat count passes
    // through unchanged.
    return {uint8_t(gradType), uint8_t(gradMap), uint8_t(gradRep), gradRepCnt};
}

void CAppProfile::SetTwoColourGradation(const GradSettings &settings)
{
    // Stored without clamping. The ranges are applied again when the next start loads them.
    gradType = settings.shape, gradMap = settings.mirror, gradRep = settings.wrap, gradRepCnt = settings.repeat;
}

float CAppProfile::ToolDensity(int toolCode) const
{
    // Reads through the same lookup as SetToolDensity, so both always address the same field for a
    // code.
    const auto field = DensityField(toolCode);
    return field ? this->*field : 1.0f;
}

void CAppProfile::SetToolDensity(int toolCode, float value)
{
    if (const auto field = DensityField(toolCode))
        this->*field = value;
}

int MigrateSettings(CAppProfile &profile, SettingsStore &store, const SettingsStore &olderStore)
{
    int imported = 0;
    // A version of 9 both imports and clears gradFile, a version of 10 only clears it, and 11 does
    // neither. The count stays 0 when nothing is imported.
    if (profile.appVerID < 10)
        imported = ImportOlderPenSettings(olderStore, store);
    if (profile.appVerID <= 10)
        profile.gradFile.clear();
    // Setting the current version means the next Save records 11 and the migration never runs
    // again.
    profile.appVerID = CAppProfile::kCurrentVersion;
    return imported;
}

} // namespace pv
