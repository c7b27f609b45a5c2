// The settings dialog ("環境設定"): the page "一般" (grid spacing, undo count, the switches and
// the middle button's tool) and the page "ファイル" (the start-up palette, gradation and tone
// files, the PSD version). OK checks the fields and keeps them in the settings; a refused
// check keeps the dialog open and says why.
#pragma once

#include "app/EnvSettings.h"
#include "app/LanguageTable.h"
#include "platform/Messages.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace pv {

class EnvDialog : public QDialog {
public:
    EnvDialog(QWidget *parent, CAppProfile &profile, const LanguageTable &texts, MessageHost &messages);
    void accept() override;

private:
    // The fields as they stand.
    EnvSettings Fields() const;

    CAppProfile &profile_;
    MessageHost &messages_;
    QLineEdit *gridW_ = nullptr, *gridH_ = nullptr, *undoMax_ = nullptr;
    std::array<QCheckBox *, 6> switches_{};
    QComboBox *middleButton_ = nullptr, *psdVersion_ = nullptr;
    std::array<QLineEdit *, 3> files_{};
};

} // namespace pv
