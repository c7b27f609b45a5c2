// The JPEG save options dialog ("JPEG保存ｵﾌﾟｼｮﾝ"): a named quality or a free one, smoothing,
// monochrome and progressive; OK keeps the choice in the settings.
#pragma once

#include "app/CAppProfile.h"
#include "app/LanguageTable.h"
#include "canvas/JpegChoice.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace pv {

class JpegOptionsDialog : public QDialog {
public:
    JpegOptionsDialog(QWidget *parent, CAppProfile &profile, const LanguageTable &texts);
    const JpegChoice &Choice() const { return choice_; }
    void accept() override;

private:
    void Refresh();
    // The field's number, or nothing after saying why (the field then shows its last value).
    std::optional<int> Percent(QLineEdit *field, int last);

    CAppProfile &profile_;
    const LanguageTable &texts_;
    JpegChoice choice_;
    QComboBox *named_ = nullptr;
    QCheckBox *free_ = nullptr, *smooth_ = nullptr, *mono_ = nullptr, *progressive_ = nullptr;
    QLineEdit *quality_ = nullptr, *smoothing_ = nullptr;
};

} // namespace pv
