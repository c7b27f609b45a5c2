// The new-picture dialog.
#include "NewPictureDialog.h"

#include "UiText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QShortcut>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace pv {
namespace {

constexpr int kClipboardTab = 5;

} // namespace

NewPictureDialog::NewPictureDialog(QWidget *parent, CAppProfile &profile, const LanguageTable &texts,
                                   std::optional<PixelSize> clipboardSize)
    : QDialog(parent), profile_(profile), texts_(texts), clipboardSize_(clipboardSize)
{
    setWindowTitle(UiText(texts, "newPicture", "新規作成"));
    auto *column = new QVBoxLayout(this);
    tabs_ = new QTabBar(this);
    for (const char *name : {"&1", "&2", "&3", "&4", "&5", "&clipboard"})
        tabs_->addTab(QString::fromUtf8(name));
    tabs_->setTabEnabled(kClipboardTab, clipboardSize_.has_value());
    column->addWidget(tabs_);
    auto *form = new QFormLayout;
    width_ = new QLineEdit(this);
    height_ = new QLineEdit(this);
    unit_ = new QComboBox(this);
    unit_->addItems({QStringLiteral("pixel"), QStringLiteral("inch"), QStringLiteral("cm")});
    auto *sides = new QHBoxLayout;
    sides->addWidget(width_);
    sides->addWidget(new QLabel(QStringLiteral("×"), this));
    sides->addWidget(height_);
    sides->addWidget(unit_);
    form->addRow(UiText(texts, "newPictureSize", "幅 × 高さ"), sides);
    dpi_field_ = new QLineEdit(this);
    form->addRow(UiText(texts, "newPictureDpi", "解像度 (pixels/inch)"), dpi_field_);
    column->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Before switching, the fields are stored into the tab being left (shown_), and only then is
    // the new tab loaded.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) {
        if (loading_)
            return;
        Store(shown_);
        Load(tab);
    });
    connect(unit_, &QComboBox::currentIndexChanged, this, [this] { UnitChanged(); });
    // Ctrl+1 to Ctrl+6 select tabs 0 to 5 (tab 5 gives Key_6); a disabled tab ignores its key.
    for (int tab = 0; tab < 6; ++tab) {
        const QKeySequence key(Qt::CTRL | Qt::Key(Qt::Key_1 + tab));
        connect(new QShortcut(key, this), &QShortcut::activated, this, [this, tab] {
            if (tabs_->isTabEnabled(tab))
                tabs_->setCurrentIndex(tab);
        });
    }
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), this), &QShortcut::activated, this, [this] {
        if (tabs_->isTabEnabled(kClipboardTab))
            tabs_->setCurrentIndex(kClipboardTab);
    });
    Load(0);
}

// The combo's items are pixel, inch and cm in that order; clamping turns index -1 (no selection)
// into 0.
SizeUnit NewPictureDialog::Unit() const { return SizeUnit(std::clamp(unit_->currentIndex(), 0, 2)); }

// Tabs and profile_.paper share indices 0..5. The clipboard tab with a size shows the clipboard's
// pixels in a locked unit; every tab, clipboard included, takes its resolution from its preset.
// shownUnit_ records the unit the figures are written in, for UnitChanged.
void NewPictureDialog::Load(int tab)
{
    loading_ = true;
    shown_ = tab;
    const PaperPreset &preset = profile_.paper[size_t(tab)];
    const bool clipboard = tab == kClipboardTab && clipboardSize_;
    const SizeUnit unit = clipboard ? SizeUnit::Pixel : SizeUnit(std::clamp(preset.unit, 0, 2));
    const double width = clipboard ? clipboardSize_->width : preset.w;
    const double height = clipboard ? clipboardSize_->height : preset.h;
    // This emits currentIndexChanged, but UnitChanged returns because loading_ is set, so the
    // figures loaded below are not converted.
    unit_->setCurrentIndex(int(unit));
    unit_->setEnabled(!clipboard); // the clipboard's picture is measured in pixels
    shownUnit_ = unit;
    width_->setText(QString::fromStdString(ShowSide(width, unit)));
    height_->setText(QString::fromStdString(ShowSide(height, unit)));
    dpi_field_->setText(QString::number(preset.dpi));
    loading_ = false;
}

// Fields that CheckNewPicture refuses leave the preset untouched. The clipboard tab keeps only its
// resolution because its size comes from the clipboard each time.
void NewPictureDialog::Store(int tab)
{
    const NewPictureCheck check = CheckNewPicture(width_->text().toStdString(), height_->text().toStdString(),
                                                  dpi_field_->text().toStdString(), Unit());
    if (check.problem)
        return; // what cannot be read is not kept
    if (tab == kClipboardTab)
        profile_.paper[size_t(tab)].dpi = check.preset.dpi; // only its resolution is kept
    else
        profile_.paper[size_t(tab)] = check.preset;
}

void NewPictureDialog::UnitChanged()
{
    if (loading_)
        return;
    const SizeUnit to = Unit();
    // The figures are read in the unit they were written in, shownUnit_, and converted with the
    // resolution field's toInt, which is 0 when unreadable. If either side is unreadable the texts
    // stay as they are.
    const ReadSide w = ReadSideText(width_->text().toStdString(), shownUnit_);
    const ReadSide h = ReadSideText(height_->text().toStdString(), shownUnit_);
    if (w.value && h.value) {
        const PaperSides sides = ChangeUnit({*w.value, *h.value}, shownUnit_, to, dpi_field_->text().toInt());
        width_->setText(QString::fromStdString(ShowSide(sides.width, to)));
        height_->setText(QString::fromStdString(ShowSide(sides.height, to)));
    }
    // Updated even when nothing was converted, so later reads use the unit now on screen.
    shownUnit_ = to;
}

void NewPictureDialog::Refuse(const std::string &problem)
{
    QMessageBox::warning(this, windowTitle(), FromUtf8(texts_.Message(problem)).replace('\r', '\n'));
}

void NewPictureDialog::accept()
{
    // Each side is checked alone first, so a non-empty unreadable side is refused with its own
    // problem; empty sides pass through to the joint check.
    for (QLineEdit *side : {width_, height_}) {
        const ReadSide read = ReadSideText(side->text().toStdString(), Unit());
        if (!read.value && !side->text().trimmed().isEmpty()) {
            Refuse(read.problem);
            return;
        }
    }
    const NewPictureCheck check = CheckNewPicture(width_->text().toStdString(), height_->text().toStdString(),
                                                  dpi_field_->text().toStdString(), Unit());
    if (check.problem) {
        Refuse(*check.problem);
        return;
    }
    // The same fields passed the check, so Store keeps them in the preset of the tab shown; the
    // pixel size is then computed in the unit on screen and at the checked resolution.
    Store(shown_);
    size_ = {ToPixels(check.preset.w, Unit(), check.preset.dpi), ToPixels(check.preset.h, Unit(), check.preset.dpi)};
    dpi_ = check.preset.dpi;
    QDialog::accept();
}

} // namespace pv
