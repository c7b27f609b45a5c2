// A filter's dialog: a row of controls for each of its values (sliders, or a check box), a
// preview box that filters the layer itself 200 ms after the last change, a reset button that
// brings back the first values, OK and Cancel. The values live in the caller's memory of the
// dialogs; the session keeps the layer's copy, so Cancel (or closing) leaves the layer as it was.
#pragma once

#include "app/LanguageTable.h"
#include "document/FilterSession.h"
#include "filters/FilterDialogs.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <vector>

class QCheckBox;

namespace pv {

struct FilterControl {
    const char *id;           // the language table's id of the label
    const char *label;        // the built-in label
    filters::ValueRange range; // a check box when {0, 1} and checkBox is set
    int32_t *value;
    bool checkBox = false;
    // The value as the dialog shows it beside the slider; the number itself when not given.
    std::function<QString(int32_t)> text = {};
};

class FilterDialog : public QDialog {
public:
    FilterDialog(QWidget *parent, const QString &title, std::vector<FilterControl> controls,
                 std::function<filters::FilterCall()> call, std::function<void()> reset, FilterSession &session,
                 const LanguageTable &texts);
    // OK: the filter applied for good, recorded (whether it did anything).
    bool Applied() const { return applied_; }
    void accept() override;

private:
    void Changed();
    void Refresh();

    std::vector<FilterControl> controls_;
    std::function<filters::FilterCall()> call_;
    std::function<void()> reset_;
    FilterSession &session_;
    std::vector<std::function<void()>> showValues_;
    QCheckBox *preview_ = nullptr;
    QTimer timer_;
    bool applied_ = false;
};

} // namespace pv
