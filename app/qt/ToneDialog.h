// ToneDialog: the tone dialog ("トーンパターン作成") — a generated tone's name, dot shape,
// resolution, lines per inch, density, angle and softness, the pitch they give and a preview of
// the tone, with the name made from the values while "名前の自動生成(&A)" is checked. Every
// number box is checked as it changes and again by "作成(&B)", which closes the dialog only when
// every box holds a value its field allows; "ｷｬﾝｾﾙ(&C)" closes it without a tone.
#pragma once

#include "app/LanguageTable.h"
#include "platform/Messages.h"
#include "tools/CPat8Tone.h"
#include "tools/SToneAttr.h"
#include "tools/ToneDialogChecks.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace pv {

class ToneDialog : public QDialog {
public:
    // Opens on the attributes given (the last ones used, or the tone being edited); messages
    // go to messages.
    ToneDialog(QWidget *parent, const SToneAttr &start, bool autoName, MessageHost &messages, const LanguageTable &texts);

    // The tone as the boxes hold it (after accept(): as created).
    SToneAttr Attr() const;
    bool AutoName() const;

    void accept() override;

private:
    enum Field { kResolution, kLines, kDensity, kAngle, kSoftness, kFieldCount };
    ToneFieldRange RangeOf(Field field) const;
    // A box's text read into its value; false when the create button must leave the dialog open.
    bool Check(Field field, bool creating);
    // The pitch, the preview and a made name follow the values.
    void ShowValues();

    MessageHost &messages_;
    const LanguageTable &texts_;
    CPat8Tone previewTone_; // with its own maker, which keeps what the next values share
    std::array<int32_t, kFieldCount> values_{};
    std::array<QLineEdit *, kFieldCount> boxes_{};
    QLineEdit *name_ = nullptr;
    QComboBox *shape_ = nullptr;
    QCheckBox *autoName_ = nullptr;
    QLabel *pitch_ = nullptr;
    QLabel *preview_ = nullptr;
};

} // namespace pv
