// The English table the program ships: it reads; every menu, command and pen window text is
// English with it (so its formats take the program's arguments), and so are the messages and
// titles the engine writes; and each of its ids names a text of the program.
#include "app/ActionTable.h"
#include "app/LanguageTable.h"
#include "canvas/CModeMngr.h"
#include "canvas/JpegChoice.h"
#include "canvas/NewPictureForm.h"
#include "document/CUndoMngr.h"
#include "document/EventPlayer.h"
#include "document/PaperSeedFill.h"
#include "document/TPaper.h"
#include "raster/SLayerParam.h"
#include "tools/PenControls.h"
#include "tools/PenKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

namespace pv {
namespace {

// The table shipped in the resource folder named by the PV_RESOURCES build definition; both tests
// load this same file.
const std::string kPath = std::string(PV_RESOURCES) + "/lang/pictavella3.enu";

// True when every byte is below 0x80, that is plain ASCII; any UTF-8 sequence, such as Japanese
// text, has bytes at or above 0x80 and makes it false, while an empty text counts as English.
bool English(const std::string &text)
{
    // The cast to uint8_t matters because char may be signed: without it a byte such as 0xE3 would
    // be negative and pass the test.
    return std::all_of(text.begin(), text.end(), [](char c) { return uint8_t(c) < 0x80; });
}

// Each title and message the engine writes must come back from the table's Message as ASCII,
// except where the caller's own file name is carried through.
TEST(EnglishTable, SpeaksTheEnginesMessagesAndTitles)
{
    LanguageTable table;
    std::string problem;
    ASSERT_TRUE(table.Load(kPath, problem)) << problem;
    // The titles are built with sample numbers and file names, so the table has to match them
    // through its marks for the varying parts, not by the exact text.
    std::vector<std::string> written = {
        PlaybackTitle("ﾚｲﾔ.pe3", 42, 1234), PausedPlaybackTitle("a : b.pe3", 100, 0),
        EndedPlaybackTitle("x.pe3", true, 5, true), EndedPlaybackTitle("x.pe3", false, 5, false),
        EventPlayer::kStopQuestion, EventPlayer::kInvalidPackets, TPaper::kEventFixed, TPaper::kEventProblem,
        TPaper::kUndoCountFailed, CUndoMngr::kPushFailedMessage, kRegionTooComplex, TPaper::kTextTooLong};
    // Each int from 0 up to PlaybackStart::Protected is cast to the enum, so every start message
    // up to that value is asked for.
    for (int start = 0; start <= int(PlaybackStart::Protected); ++start)
        written.emplace_back(PlaybackStartMessage(PlaybackStart(start)));
    // An empty width, a width of 7, a height of 10001 and a dpi of 601 are each expected to be
    // refused, so problem holds a message to dereference.
    for (const auto &[w, h, dpi] : {std::tuple{"", "1", "72"}, {"7", "480", "72"}, {"640", "10001", "72"}, {"640", "480", "601"}})
        written.push_back(*CheckNewPicture(w, h, dpi, SizeUnit::Pixel).problem);
    // A percent of 101 is expected to be refused with a problem text.
    written.push_back(ReadPercent("101").problem);
    // A side that is not a number and a negative side, both in centimetres, give two more problem
    // texts.
    written.push_back(ReadSideText("x", SizeUnit::Cm).problem);
    written.push_back(ReadSideText("-1", SizeUnit::Cm).problem);
    for (const std::string &text : written) {
        // A written text that no key fits stays as written, so a missing entry leaves the Japanese
        // text and fails the check below.
        const std::string shown = table.Message(text);
        // The half-width file name is passed through unchanged into the title, so its non-ASCII
        // bytes are allowed.
        EXPECT_TRUE(English(shown) || shown.find("ﾚｲﾔ.pe3") != std::string::npos) << text << " -> " << shown;
    }
    // The parts that vary come back in place.
    EXPECT_EQ("a : b.pe3 : playing events 100% (0ms) : paused", table.Message(PausedPlaybackTitle("a : b.pe3", 100, 0)));
    // The 42 and 1234 must land in the English format's own places, not merely anywhere in the
    // text.
    EXPECT_EQ("ﾚｲﾔ.pe3 : playing events 42% (1234ms)", table.Message(PlaybackTitle("ﾚｲﾔ.pe3", 42, 1234)));
}

// Checks three things against the file: each menu and command caption is translated, the pen
// window speaks English for every pen kind, and each ASCII id in the file is one the program asks
// for.
TEST(EnglishTable, ReadsAndCoversEveryMenuAndCommand)
{
    const std::string &path = kPath;
    LanguageTable table;
    std::string problem;
    ASSERT_TRUE(table.Load(path, problem)) << problem;
    // The table's text must differ from the built-in caption, so an entry that merely repeats the
    // built-in caption fails.
    for (const MenuRow &menu : Menus())
        EXPECT_NE(menu.caption, table.Text(menu.name, menu.caption)) << menu.name;
    for (const ActionRow &row : Actions())
        EXPECT_NE(row.caption, table.Text(row.name, row.caption)) << row.name;

    // Every text of the pen window, for every kind, asks the table by its id and is English.
    std::set<std::string> known{"captionWarning", "filterPreview", "filterPartPreview", "filterReset", "filterGauss", "filterStrength", "filterBlurMove", "filterAmount", "filterAngle", "filterBlurZoom", "filterCentre", "filterGamma", "filterGammaValue", "filterLevel", "filterInputBlack", "filterInputMiddle", "filterInputWhite", "filterOutputLow", "filterOutputHigh", "filterContrast", "filterBrightness", "filterContrastValue", "filterHLS", "filterHue", "filterSaturation", "filterLightness", "filterPoster", "filterLevels", "filterNoize", "filterNoiseStrength", "filterNoiseMono", "filterMosaic", "newPicture", "newPictureSize", "newPictureDpi", "jpegOptions", "jpegBest", "jpegHigh", "jpegNormal", "jpegLow", "jpegFree", "jpegSmooth", "jpegMono", "jpegProgressive", "jpegSave", "jpegCancel", "colourMain", "colourSecond", "colourExchange", "mnuRecent", "toolWindow", "penWindow", "previewWindow", "layerWindow", "colourWindow", "rgbWindow", "hsvWindow",
                                "paletteWindow", "penSave", "layerOpacity", "layerNew", "layerDuplicate", "layerDelete",
                                "layerUp", "layerDown", "layerMerge", "optionWindow", "optionRange",
                                "optionTarget", "optionTargetLayer", "optionTargetShown", "optionAntiAlias",
                                "actUnavailable", "aboutTitle", "layerMore", "envWindow", "envGeneral", "envFiles",
                                "envGrid", "envUndo", "envRgbBarFixed", "envZoomAntialias", "envRightClickPicker",
                                "envZoomAsButton", "envSilentFiles", "envAutoScroll", "envMiddleButton", "envChoose",
                                "envPaletteFile", "envGradationFile", "envToneFile", "envPsdVersion",
                                "paperSize", "paperSizeAnchor", "paperResample", "paperDpi", "paperDpiBox", "paperDpiUnit", "sizeNow", "sizeWidth", "sizeHeight", "sizeUnit", "sizeKeepProportions", "newLayer", "newLayerName", "newLayerMode", "newLayerOpacity", "newLayerFill", "newLayerFillClear", "newLayerFillBlack", "newLayerFillWhite", "newLayerFillNeutral", "layerRotate", "layerRotateAngle", "layerRotateUnit", "layerScale", "selectionGrow", "selectionShrink", "selectionSteps", "colourRange", "colourRangeSource", "colourRangeResult", "colourRangePicked", "colourRangePickedMode", "colourRangeTarget", "colourRangeTargetLayer", "colourRangeTargetShown", "colourRangeRange", "colourRangePick", "colourRangePickNew", "colourRangePickAdd", "colourRangePickSubtract", "colourRangeDisplay", "colourRangeGrey", "colourRangeOverWhite", "colourRangeOverBlack", "colourRangeReset",
                                "selectWindow", "selVisible", "selEnable", "selNew", "selDuplicate", "selDelete", "selUp", "selDown",
                                "selInflate", "selDeflate", "selInvert", "selCutOutside", "selLayerMenu", "selFromBrightness", "selFromLayerMask", "selToLayerMask",
                                "selTransfer", "selTransferAdd", "selTransferSubtract", "selTransferIntersect", "selTransferReplace", "selRename", "buttonNew", "buttonDuplicate",
                                "buttonDelete", "buttonEdit", "buttonInvert", "buttonMenu", "optionPanel", "previewLarge", "previewStandard", "previewSmall",
                                "gradWindow", "gradShape", "gradShapeLinear", "gradShapeAngular", "gradShapeCircular", "gradRepeat", "gradMirrorPlain", "gradMirrorBack",
                                "gradWrap", "gradWrapCount", "gradWrapEndless", "gradCount", "gradNew", "gradEdit", "gradDuplicate", "gradDelete",
                                "gradEditor", "gradName", "gradZoom", "gradVisibleRange", "gradSelectedStop", "gradStopColour", "gradStopOpacity", "gradStopPosition",
                                "gradCreate", "gradCancel", "gradSplitRight", "gradSplit", "gradSplitParts", "gradToMiddle", "gradJoinRight", "gradJoinLeft",
                                "gradUnjoin", "gradCopyLeft", "gradCopyRight", "gradSwapLeft", "gradSwapRight", "gradMirror", "toneWindow", "toneOffsetX",
                                "toneOffsetY", "toneScale", "toneInverted", "toneNew", "toneEdit", "toneDuplicate", "toneDelete", "toneInvert",
                                "toneDialog", "toneName", "toneAutoName", "toneShape", "toneDpi", "toneLines", "toneDensity", "toneAngle",
                                "toneSoftness", "toneCreate", "toneCancel"};
    // known gathers every id the program asks for: fixed lists here, then ids recorded while the
    // code below runs.
    for (const char *text : {"textWindow", "textChooseFont", "textFace", "textSize", "textItalic", "textBold",
                             "textVertical", "textCharSpacingLabel", "textLineSpacingLabel", "textUseFont",
                             "textUsePreview", "textExecute", "textClose"})
        known.insert(text);
    // The ids toneShape0 to toneShape9.
    for (int shape = 0; shape < 10; ++shape)
        known.insert("toneShape" + std::to_string(shape));
    // The ids middleButton0 to middleButton10.
    for (int choice = 0; choice < 11; ++choice)
        known.insert("middleButton" + std::to_string(choice));
    // The callback records each id the pen texts ask for and then answers from the table, so
    // running the pen window's text functions below both checks their English and adds their ids
    // to known.
    const PenTexts texts([&](std::string_view id, std::string_view builtIn) {
        known.insert(std::string(id));
        return table.Text(id, builtIn);
    });
    // ApplyDefaults sets each kind's own values, so the texts for every kind's controls are built.
    for (int kind = 0; kind < kPenKindCount; ++kind) {
        TStroke pen;
        pen.ApplyDefaults(kind);
        std::vector<std::string> shown = {PenWindowTitle(pen, texts), PenPreviewHint(pen, texts), PenSaveHint(texts),
                                          PenSavedTitle(texts)};
        // Each numeric control gives both a report text and a hint.
        for (const PenControl control : {PenControl::MinSize, PenControl::MaxRadius, PenControl::Density, PenControl::Gamma,
                                         PenControl::Effect, PenControl::Env, PenControl::Speed}) {
            shown.push_back(PenReportText(pen, control, texts));
            shown.push_back(PenHintText(pen, control, texts));
        }
        // Toggles are reported as switched on; their hint does not depend on the pen.
        for (const PenToggle toggle : {PenToggle::Tone, PenToggle::Gradation, PenToggle::PressureSize,
                                       PenToggle::PressureOpacity, PenToggle::SmoothEdge}) {
            shown.push_back(PenReportText(pen, toggle, true, texts));
            shown.push_back(PenHintText(toggle, texts));
        }
        for (const std::string &text : shown)
            EXPECT_TRUE(English(text)) << "kind " << kind << ": " << text;
    }
    for (const MenuRow &menu : Menus())
        known.insert(menu.name);
    for (const ActionRow &row : Actions())
        known.insert(row.name);
    // The tool button ids tool0 up to kToolCount - 1.
    for (int tool = 0; tool < kToolCount; ++tool)
        known.insert("tool" + std::to_string(tool));
    // The option window names the figures a tool button offers.
    for (uint8_t group = 0; group < tool_group::kCount; ++group)
        for (int32_t subMode = 0; subMode < SubModeCount(group); ++subMode)
            if (const ToolMode mode{group, subMode}; !SubModeName(mode).empty()) {
                // Only sub modes with a non-empty built-in name have an id; the others are
                // skipped.
                known.insert(SubModeNameId(mode));
                // Each named figure must also be translated, not just present.
                EXPECT_NE(SubModeName(mode), table.Text(SubModeNameId(mode), SubModeName(mode))) << SubModeNameId(mode);
            }
    for (int kind = 0; kind < kPenKindCount; ++kind)
        known.insert("penKind" + std::to_string(kind));
    for (int mode = 0; mode < kLayerModeCount; ++mode)
        known.insert("blend" + std::to_string(mode));
    // The file is read line by line: an id, a tab, then the text; empty lines and lines starting
    // with '#' are skipped.
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // With no tab, find gives npos and the whole line becomes the id.
        const std::string id = line.substr(0, line.find('\t'));
        if (!English(id))
            continue; // a message, keyed by its Japanese text
        // An ASCII id that no code asks for fails, so misspelled ids or ids with no text in the
        // program are caught.
        EXPECT_TRUE(known.count(id)) << "no text of the program is called " << id;
    }
}

} // namespace
} // namespace pv
