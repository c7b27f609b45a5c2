// The JPEG save options dialog.
#include "JpegOptionsDialog.h"

#include "UiText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace pv {

JpegOptionsDialog::JpegOptionsDialog(QWidget *parent, CAppProfile &profile, const LanguageTable &texts)
    : QDialog(parent), profile_(profile), texts_(texts), choice_(KeptJpegChoice(profile))
{
    const auto text = [&texts](const char *id, const char *builtIn) { return UiText(texts, id, builtIn); };
    setWindowTitle(text("jpegOptions", "JPEG保存ｵﾌﾟｼｮﾝ"));
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    named_ = new QComboBox(this);
    named_->addItems({text("jpegBest", "最高画質"), text("jpegHigh", "高画質"), text("jpegNormal", "通常画質"),
                      text("jpegLow", "低画質")});
    // A kept free choice leaves the box on its second item. That item is disabled while Free is
    // checked, and is still there if Free is unchecked.
    named_->setCurrentIndex(choice_.choice < JpegChoice::kFree ? choice_.choice : 1);
    form->addRow(named_);
    free_ = new QCheckBox(text("jpegFree", "画質を自由に設定する(&F)"), this);
    free_->setChecked(choice_.choice == JpegChoice::kFree);
    quality_ = new QLineEdit(this);
    form->addRow(free_, quality_);
    smooth_ = new QCheckBox(text("jpegSmooth", "ｽﾑｰｽﾞを使用する(&M)"), this);
    smooth_->setChecked(choice_.useSmoothing);
    smoothing_ = new QLineEdit(QString::number(choice_.smoothing), this);
    form->addRow(smooth_, smoothing_);
    mono_ = new QCheckBox(text("jpegMono", "ﾓﾉｸﾛにする(&G)"), this); // never kept: starts unchecked
    form->addRow(mono_);
    progressive_ = new QCheckBox(text("jpegProgressive", "ﾌﾟﾛｸﾞﾚｯｼﾌﾞ形式にする(&P)"), this);
    progressive_->setChecked(choice_.progressive);
    form->addRow(progressive_);
    column->addLayout(form);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(text("jpegSave", "保存"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(text("jpegCancel", "ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(named_, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
    connect(free_, &QCheckBox::toggled, this, [this] { Refresh(); });
    connect(smooth_, &QCheckBox::toggled, this, [this] { Refresh(); });
    connect(quality_, &QLineEdit::editingFinished, this, [this] {
        // A typed quality counts only while Free is checked. A bad entry gives a warning and the
        // field goes back to the last value.
        if (free_->isChecked())
            if (const std::optional<int> value = Percent(quality_, choice_.freeQuality))
                choice_.freeQuality = *value;
    });
    connect(smoothing_, &QLineEdit::editingFinished, this, [this] {
        if (const std::optional<int> value = Percent(smoothing_, choice_.smoothing))
            choice_.smoothing = *value;
    });
    Refresh();
}

void JpegOptionsDialog::Refresh()
{
    const bool free = free_->isChecked();
    named_->setEnabled(!free);
    quality_->setEnabled(free);
    // The field always shows QualityOf for what the controls show now, so picking a named quality
    // shows that quality's number instead of the free value.
    JpegChoice shown = choice_;
    shown.choice = free ? JpegChoice::kFree : named_->currentIndex();
    quality_->setText(QString::number(QualityOf(shown, profile_)));
    smoothing_->setEnabled(smooth_->isChecked());
}

std::optional<int> JpegOptionsDialog::Percent(QLineEdit *field, int last)
{
    const PercentField read = ReadPercent(field->text().toStdString());
    // The warning text comes from texts_ for the reported problem, and the field is reset to last
    // before nothing is returned.
    if (!read.value) {
        QMessageBox::warning(this, windowTitle(), FromUtf8(texts_.Message(read.problem)));
        field->setText(QString::number(last));
    }
    return read.value;
}

void JpegOptionsDialog::accept()
{
    // Both fields are read again here, so a value typed but not yet confirmed is checked too. With
    // a named quality the stored free value is kept as it was, since the field then shows the
    // named number.
    const std::optional<int> quality = free_->isChecked() ? Percent(quality_, choice_.freeQuality) : choice_.freeQuality;
    const std::optional<int> smoothing = Percent(smoothing_, choice_.smoothing);
    // Any bad field keeps the dialog open.
    if (!quality || !smoothing)
        return;
    choice_.choice = free_->isChecked() ? JpegChoice::kFree : named_->currentIndex();
    choice_.freeQuality = *quality;
    choice_.smoothing = *smoothing;
    choice_.useSmoothing = smooth_->isChecked();
    choice_.monochrome = mono_->isChecked();
    choice_.progressive = progressive_->isChecked();
    // The profile is written only here, so Cancel changes nothing kept.
    KeepJpegChoice(choice_, profile_);
    QDialog::accept();
}

} // namespace pv
