// The colour-range dialog ("色域選択"): two boxes show the part of the source the selection is
// made from ("元画像", over a checkerboard) and the coverage the picked colours give it ("選択範囲");
// a click in either picks the colour under the pointer (in pick mode new, Shift adds and Ctrl
// takes away), and both follow every pick and every change of target, range and display at once.
// "ﾘｾｯﾄ" starts over from the pen's colour. OK checks the range box; the target, range and display
// are kept in the caller's memory for the next opening.
#pragma once

#include "CommandDialog.h"

#include "app/LanguageTable.h"
#include "app/SelectionForms.h"

#include <optional>
#include <span>

class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace pv {

class PickBox;
class TPaper;

class ColourRangeDialog : public CommandDialog {
public:
    static constexpr int kBoxSide = 200;

    ColourRangeDialog(QWidget *parent, const TPaper &paper, const LanguageTable &texts, uint32_t penColour,
                      SelectionDialogMemory &memory);
    // What OK accepted: the colours picked, and the image they select in.
    std::span<const SColorRangeEntry> Entries() const { return picks_.Entries(); }
    ColorRangeTarget Target() const;

private:
    void TargetChanged();
    void RangeChanged(uint8_t range);
    void Picked(QPoint at, Qt::KeyboardModifiers keys);
    void Reset();
    void ShowPick(uint32_t colour, PickMode mode);
    void ShowSource();
    void ShowResult();
    std::optional<std::string> Check();

    const TPaper &paper_;
    const LanguageTable &texts_;
    const uint32_t penColour_;
    SelectionDialogMemory &memory_;
    CColorRangePicks picks_;
    std::optional<ColourRangePreview> preview_;
    PickBox *source_ = nullptr, *result_ = nullptr;
    QComboBox *target_ = nullptr, *pickMode_ = nullptr, *display_ = nullptr;
    QSlider *slider_ = nullptr;
    QLineEdit *rangeBox_ = nullptr;
    QLabel *pickedColour_ = nullptr, *pickedMode_ = nullptr;
};

} // namespace pv
