// The tone window.
#include "ToneWindow.h"

#include "EntryPreviews.h"
#include "ToneDialog.h"
#include "WindowCommands.h"

#include "tools/GradEditCommands.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QSpinBox>

#include <utility>

namespace pv {

namespace {

// Handed to EntryWindow as the preview sizes to choose from, largest first: 64, 48 and 32 pixels
// square.
constexpr EntryWindow::PreviewSizes kToneSizes{QSize(64, 64), QSize(48, 48), QSize(32, 32)};
// Upper bounds of the option spin boxes; each range starts at 0, so offsets run 0 to 100 and the
// scale 0 to 200 %.
constexpr int kMaxOffset = 100, kMaxScale = 200;

// Null both for no entry and for a plain pattern; the downcast is made only once the kind says
// kGenerated.
const CPat8Tone *Generated(const CPat8 *entry)
{
    return entry && entry->kind == CPatObj::kGenerated ? static_cast<const CPat8Tone *>(entry) : nullptr;
}

} // namespace

ToneWindow::ToneWindow(QWidget *parent, CToneMngr &tones, CAppProfile &profile, const LanguageTable &texts)
    : EntryWindow(parent, texts, "toneWindow", "トーン", "toneList", kToneSizes,
                  {profile.toneWinPanelVis, profile.toneWinUnitX, profile.toneWinUnitY}),
      tones_(tones)
{
    auto *form = new QFormLayout(panel_);
    form->setContentsMargins(0, 0, 0, 0);
    // Each box ranges from 0 to maximum and gets a label whose menu key is left off
    // (MenuKey::Left). Each change goes to OptionsChanged, which ignores changes made while
    // ShowCurrent fills the panel.
    const auto spin = [&](const char *id, const char *caption, int maximum) {
        auto *box = new QSpinBox(panel_);
        box->setObjectName(QString::fromLatin1(id));
        box->setRange(0, maximum);
        form->addRow(LabelFor(box, texts, id, caption, MenuKey::Left), box);
        connect(box, &QSpinBox::valueChanged, this, [this] { OptionsChanged(); });
        return box;
    };
    offsetX_ = spin("toneOffsetX", "オフセット X(&X)", kMaxOffset);
    offsetY_ = spin("toneOffsetY", "オフセット Y(&Y)", kMaxOffset);
    scale_ = spin("toneScale", "倍率(&S)", kMaxScale);
    scale_->setSuffix(QStringLiteral(" %"));
    invert_ = new QCheckBox(panel_);
    invert_->setObjectName(QStringLiteral("toneInverted"));
    // Captioned gives the box an accessible name first, so the Rename in SetUiCaption renames it
    // along with its text on each change of language.
    form->addRow(Captioned(invert_, UiText(texts, "toneInverted", "反転(&I)")));
    SetUiCaption(invert_, texts, "toneInverted", "反転(&I)");
    // clicked is used because it fires on the user's click only, not on the setChecked that
    // ShowCurrent makes.
    connect(invert_, &QCheckBox::clicked, this, [this] { OptionsChanged(); });

    AddCommand("toneNew", "新規トーンの作成(&N)", "buttonNew", "新規", [this] { Edit(-1); });
    // edit_ is kept so ShowCurrent can enable it only for a generated tone; the command checks
    // again, in case it runs for a plain pattern.
    edit_ = AddCommand("toneEdit", "トーンの編集(&E)...", "buttonEdit", "編集", [this] {
        if (Generated(tones_.Entry(tones_.Current())))
            Edit(tones_.Current());
    });
    AddCommand("toneDuplicate", "トーンの複製(&C)", "buttonDuplicate", "複製", [this] {
        // A negative result means no copy was made, so nothing is selected; the list is refreshed
        // in either case.
        const int32_t made = tones_.Duplicate(tones_.Current());
        if (made >= 0)
            tones_.Select(made);
        Changed();
    });
    AddCommand("toneDelete", "トーンの削除(&D)", "buttonDelete", "削除", [this] {
        tones_.Delete(tones_.Current());
        Changed();
    });
    AddCommand("toneInvert", "トーンの反転(&N)", "buttonInvert", "反転", [this] {
        if (const CPat8 *entry = tones_.Entry(tones_.Current()))
            tones_.SetOptions(entry->offsetX, entry->offsetY, entry->scale, !entry->invert);
        Changed();
    });
    FinishCommands();
}

// What the tone covers as it screens: a plain pattern at its offset; a generated tone by its
// preview, since the list's tones share one maker.
QImage ToneWindow::EntryImage(int n, QSize size) const
{
    // n must index an existing entry: it is dereferenced without a check.
    const CPat8 &entry = *tones_.Entry(n);
    if (const CPat8Tone *tone = Generated(&entry))
        return ToneImage(size, [tone](int32_t x, int32_t y) {
            const TChannel &tile = tone->Preview();
            // The preview tile repeats across the image: with a tile 8 wide, x = 13 reads column
            // 5. An inverted tone turns 200 into 55.
            const uint8_t v = tile.At(x % tile.Width(), y % tile.Height());
            return tone->invert ? uint8_t(255 - v) : v;
        });
    return ToneImage(size, [&entry](int32_t x, int32_t y) { return entry.Value(x, y); });
}

// A generated tone by its values (under its name when it has one), a plain pattern by its
// name or else its size.
QString ToneWindow::EntryText(int n) const
{
    const CPat8 &entry = *tones_.Entry(n);
    const CPat8Tone *tone = Generated(&entry);
    const QString values = tone ? QString::fromStdString(ToneDisplayText(tone->Attr()))
                                : QStringLiteral("%1 x %2").arg(entry.width).arg(entry.height);
    // A named entry shows its name on the first line and its values on the second.
    return entry.name.empty() ? values : QString::fromStdString(entry.name) + QLatin1Char('\n') + values;
}

void ToneWindow::Choose(int n)
{
    tones_.Select(n);
    ShowCurrent();
    if (toneChanged)
        toneChanged();
}

void ToneWindow::Changed()
{
    Refresh();
    if (toneChanged)
        toneChanged();
}

void ToneWindow::ShowCurrent()
{
    // The earlier value of filling_ is saved and restored, not just cleared, so a nested call
    // leaves the outer one still filling. While it is set, the setValue calls below reach
    // OptionsChanged and return there instead of writing the shown values back through SetOptions.
    const bool filling = std::exchange(filling_, true);
    const CPat8 *entry = tones_.Entry(tones_.Current());
    // With no current tone the panel is disabled and shows 0, 0, 100 % and unchecked.
    panel_->setEnabled(entry != nullptr);
    offsetX_->setValue(entry ? entry->offsetX : 0);
    offsetY_->setValue(entry ? entry->offsetY : 0);
    scale_->setValue(entry ? entry->scale : 100);
    invert_->setChecked(entry && entry->invert);
    edit_->setEnabled(Generated(entry) != nullptr);
    filling_ = filling;
}

void ToneWindow::OptionsChanged()
{
    if (filling_)
        return;
    tones_.SetOptions(offsetX_->value(), offsetY_->value(), scale_->value(), invert_->isChecked());
    Changed();
}

void ToneWindow::Edit(int32_t index)
{
    const CPat8Tone *tone = Generated(tones_.Entry(index));
    // A generated tone opens on its own values; a new tone, or index -1, opens on the values last
    // accepted.
    ToneDialog dialog(this, tone ? tone->Attr() : lastAttr_, lastAutoName_, messages_, texts_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // These are kept even after an edit, so the next new tone starts from the edited values.
    lastAttr_ = dialog.Attr();
    lastAutoName_ = dialog.AutoName();
    // For an edit the index stays as it is and its values are replaced. A new tone is added and
    // then selected, and a negative index from AddTone counts as failure. Either failure shows the
    // warning, and the list is refreshed all the same.
    const int32_t made = tone ? index : tones_.AddTone(lastAttr_);
    const bool done = made >= 0 && (tone ? tones_.ReplaceAttr(index, lastAttr_, true) : tones_.Select(made));
    if (!done)
        messages_.Warning(kGradEditFailed);
    Changed();
}

} // namespace pv
