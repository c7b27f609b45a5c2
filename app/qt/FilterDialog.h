// A filter's dialog: a row for each of its values (slider, check box, spin box, direction dial,
// the Gaussian blur's strength slider and box, the zoom blur's centre box), a preview that
// filters the layer itself 200 ms after the last change, a reset button that brings back the
// first values, OK and Cancel. The values live in the caller's memory of the dialogs; the
// session keeps the layer's copy, so Cancel (or closing) leaves the layer as it was.
#pragma once

#include "app/LanguageTable.h"
#include "document/FilterSession.h"
#include "filters/FilterDialogs.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <vector>

class QCheckBox;
class QFormLayout;

namespace pv {

class CBlockVMTC;
class MessageHost;

enum class ControlKind {
    Slider,           // the value's text beside it
    CheckBox,         // 1 when checked
    SpinBox,          // an edit box with up-down buttons
    Direction,        // a dial of whole degrees, 0-359, the value's text beside it
    GaussianStrength, // strength: a slider (strength x 10) and the box "強度(&S)" that OK checks
    CentreBox,        // point: where the zoom blur's box showing image was clicked
    PartPreview,      // no value: a part of image (the layer) as previewed, source while dragged
};

struct FilterControl {
    const char *id;             // the language table's id of the label
    const char *label;          // the built-in label
    filters::ValueRange range = {};
    int32_t *value = nullptr;   // every kind but the last two
    // The value as the dialog shows it beside a slider or dial; the number itself when not given.
    std::function<QString(int32_t)> text = {};
    ControlKind kind = ControlKind::Slider;
    float *strength = nullptr;
    SPoint *point = nullptr;
    const CBlockVMTC *image = nullptr;
    const CBlockVMTC *source = nullptr;
};

class FilterDialog : public QDialog {
public:
    FilterDialog(QWidget *parent, const QString &title, std::vector<FilterControl> controls,
                 std::function<filters::FilterCall()> call, std::function<void()> reset, FilterSession &session,
                 const LanguageTable &texts, MessageHost &messages);
    // OK: the filter applied for good, recorded (whether it did anything).
    bool Applied() const { return applied_; }
    void accept() override;

private:
    // The control's row of widgets.
    void AddControl(FilterControl &control, const QString &label, QFormLayout &form);
    void Changed();
    void Refresh();

    std::vector<FilterControl> controls_;
    std::function<filters::FilterCall()> call_;
    std::function<void()> reset_;
    FilterSession &session_;
    MessageHost &messages_;
    std::vector<std::function<void()>> showValues_;
    // What shows the layer, redrawn after each preview.
    std::vector<std::function<void()>> showLayer_;
    // OK's checks of what was typed: false keeps the dialog open.
    std::vector<std::function<bool()>> checks_;
    QCheckBox *preview_ = nullptr;
    QTimer timer_;
    bool applied_ = false;
};

} // namespace pv
