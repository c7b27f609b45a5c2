// PenWindow: the application pen's window — the five slots of pen kinds and the variants of
// the current kind, the preview of the pen's density profile (a double click chooses another),
// the value bars with their step buttons (a click steps once, a held button repeats) and
// drags, the switches, and the save button. A chosen slot flashes the preview, fading out. Every change is reported in the window's title
// with the pen's own texts.
#pragma once

#include "platform/SettingsStore.h"
#include "tools/PenControls.h"
#include "tools/PenSlots.h"

#include <QDockWidget>
#include <QElapsedTimer>
#include <QTimer>

#include <array>
#include <functional>

class QCheckBox;
class QPushButton;
class QToolButton;

namespace pv {

class ProfileCurve;

class PenWindow : public QDockWidget {
public:
    // playing: whether the active canvas replays a recording (slots then load no variant reset).
    // texts: where its texts come from (a language table's, where it has them).
    PenWindow(QWidget *parent, TStroke &pen, SettingsStore &store, std::function<bool()> playing,
              PenTexts texts = PenTexts());

    PenSlots &Slots() { return slots_; }
    // Shows the pen as it is now.
    void Refresh();
    // The slot and variant keys; false when the key is not one of them.
    bool Key(char key, bool ctrlOrShift);
    // The slot that holds the kind, or the kind in the current variant when no slot does.
    void SelectKind(uint8_t kind);

private:
    class Bar;
    void ChooseSlot(int slot);
    // The density-profile dialog, for the kinds whose dabs use a profile.
    void ChooseProfile();
    void Report(const std::string &text);
    // The values in the labels and bars as the pen holds them.
    void ShowValues();
    void Step(PenControl control, int direction, bool held);

    TStroke &pen_;
    SettingsStore &store_;
    PenTexts texts_;
    std::function<bool()> playing_;
    PenSlots slots_;
    ProfileCurve *preview_ = nullptr; // the pen's density profile; a double click chooses another
    std::array<QToolButton *, PenSlots::kSlots> slotButtons_{};
    std::array<QToolButton *, 5> variantButtons_{};
    std::vector<std::pair<PenControl, QWidget *>> rows_; // each control's row, shown when the kind offers it
    std::vector<Bar *> bars_;
    std::vector<std::pair<PenToggle, QCheckBox *>> toggles_;
    QPushButton *save_ = nullptr;
    QTimer repeat_; // held step buttons
    QTimer fade_;   // the highlight over the preview after a slot was chosen
    QElapsedTimer fadeClock_;
    PenControl held_ = PenControl::MaxRadius;
    int heldDirection_ = 0;
    bool refreshing_ = false;
};

} // namespace pv
