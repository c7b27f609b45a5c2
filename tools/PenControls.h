// The pen window's value controls without the window: what a click, a held button and a
// drag over a bar do to the pen, and the texts with which the window reports values and
// explains its controls. The Qt window only forwards input here and shows the texts.
#pragma once

#include "tools/PenTexts.h"
#include "tools/TStroke.h"

#include <array>
#include <string>

namespace pv {

enum class PenControl {
    MinSize,
    MaxRadius,
    Density,
    Gamma,
    Effect, // the spacing control for kinds 5..8
    Env,    // the exposure (`effect`) control for kinds 7 and 8
    Speed,
};

enum class PenToggle { Tone, Gradation, PressureSize, PressureOpacity, SmoothEdge };

// Held step buttons repeat every 250 ms once 500 ms have passed since the press.
constexpr int kStepRepeatMs = 250;
constexpr int kStepRepeatDelayMs = 500;

// A click (held = false) or a repeat tick (held = true) of a step button; direction ±1.
void StepPenControl(TStroke &pen, PenControl control, int direction, bool held);
// A drag over the control's bar, px pixels from its start.
void DragPenControl(TStroke &pen, PenControl control, int px);
// Where the radius bar shows a radius (the inverse of the drag mapping).
int RadiusBarOffset(float radius);
// Where a control's bar shows the pen's value, in the drag mapping's pixels (its inverse).
int BarOffset(const TStroke &pen, PenControl control);
// The length of a control's bar in the drag mapping's pixels: dragging to its end reaches the
// top of the value's range, except the interval of kinds 5..8, which the bar takes to 1.0
// and only the step buttons take further, to 2.0.
int BarSpan(PenControl control);
// Whether the window shows the control for the pen's kind.
bool Offered(const TStroke &pen, PenControl control);
// Whether the pen's dabs are shaped by a density profile, so that the window lets the user
// choose one (kinds 5..8).
bool ChoosesProfile(const TStroke &pen);
// The density as the window shows it, and setting it from a percentage.
int DensityPercent(const TStroke &pen);
void SetDensityPercent(TStroke &pen, int percent);

// The window's texts, from texts (a language table's, where it has them). Their ids: the
// caption "penCaption", the kinds "penKind0".."penKind8", the labels of the reports
// "penLabel<Control>", the hints (formats) "penHint<Control>", the switches "penToggle<Toggle>"
// and their hints "penToggleHint<Toggle>", "penSaveHint", "penRadius" and "penSaved".
// "ペンウインドウ" and two blanks: the window's caption, before every report.
extern const char kPenWindowCaption[];
std::string PenCaption(const PenTexts &texts = PenTexts());
std::string PenKindName(int kind, const PenTexts &texts = PenTexts());
std::string PenWindowTitle(const TStroke &pen, const PenTexts &texts = PenTexts());
std::string PenReportText(const TStroke &pen, PenControl control, const PenTexts &texts = PenTexts());
std::string PenReportText(const TStroke &pen, PenToggle toggle, bool on, const PenTexts &texts = PenTexts());
// The hint of a control: a short text, then after "|" a longer one where there is one.
std::string PenHintText(const TStroke &pen, PenControl control, const PenTexts &texts = PenTexts());
std::string PenHintText(PenToggle toggle, const PenTexts &texts = PenTexts());
// A switch's caption.
std::string PenToggleText(PenToggle toggle, const PenTexts &texts = PenTexts());
std::string PenPreviewHint(const TStroke &pen, const PenTexts &texts = PenTexts());
std::string PenSaveHint(const PenTexts &texts = PenTexts());
// The title after the save button stored the current variant.
std::string PenSavedTitle(const PenTexts &texts = PenTexts());

// A density profile drawn as a curve of kProfilePreviewWidth columns, the dab's centre at
// the left and its edge at the right: each column's height, 0..kProfilePreviewHeight.
constexpr int kProfilePreviewWidth = 39, kProfilePreviewHeight = 32;
std::array<int, kProfilePreviewWidth> ProfilePreviewHeights(int airMap);

// The opacity of the highlight that fades out after a slot was chosen, redrawn every tick.
int SlotHighlightOpacity(int elapsedMs);
constexpr int kFadeTickMs = 15;

} // namespace pv
