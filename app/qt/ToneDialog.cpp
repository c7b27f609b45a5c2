// The tone dialog.
#include "ToneDialog.h"

#include "EntryPreviews.h"
#include "WindowCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pv {

namespace {

// In the order of the dialog's fields.
const CaptionRow kFieldRows[] = {
    {"toneDpi", "&DPI"}, {"toneLines", "線数(&L)"}, {"toneDensity", "濃さ(&P)"}, {"toneAngle", "角度(&R)"}, {"toneSoftness", "ぼかし(&B)"},
};
// By dot shape.
const char *const kShapeNames[kToneShapeCount] = {"円(網点)", "円(単純)", "円(コサイン)", "線", "線(X)",
                                                  "線(Y)", "スクエア", "クロス", "ダイヤモンド", "菱形"};
// This is the side of the square preview in pixels. The label is 2 larger to leave one pixel on
// each side for its box frame.
constexpr int kPreviewSide = 128;

} // namespace

// values_ holds the last number taken for each field, in Field order. The float settings are cut
// toward zero, so 60.7 lines start as 60.
ToneDialog::ToneDialog(QWidget *parent, const SToneAttr &start, bool autoName, MessageHost &messages,
                       const LanguageTable &texts)
    : QDialog(parent), messages_(messages), texts_(texts),
      values_{int32_t(start.resolution), int32_t(start.lines), int32_t(start.density), int32_t(start.angle), start.softness}
{
    setWindowTitle(UiText(texts, "toneDialog", "トーンパターン作成"));
    auto *form = new QFormLayout;
    // Each control is named by its id and gets a label from LabelFor with that id and caption.
    const auto row = [&](const char *id, const char *caption, QWidget *control) {
        control->setObjectName(QString::fromLatin1(id));
        form->addRow(LabelFor(control, texts, id, caption), control);
    };
    name_ = new QLineEdit(QString::fromStdString(start.name), this);
    row("toneName", "名前(&N)", name_);
    autoName_ = new QCheckBox(UiText(texts, "toneAutoName", "名前の自動生成(&A)"), this);
    autoName_->setObjectName(QStringLiteral("toneAutoName"));
    autoName_->setChecked(autoName);
    form->addRow(Captioned(autoName_, autoName_->text()));
    shape_ = new QComboBox(this);
    // Combo item i is shape i, so Attr can take currentIndex as the shape.
    for (int shape = 0; shape < kToneShapeCount; ++shape)
        shape_->addItem(UiText(texts, "toneShape" + std::to_string(shape), kShapeNames[shape]));
    shape_->setCurrentIndex(start.shape);
    row("toneShape", "種類(&T)", shape_);
    // boxes_, values_ and kFieldRows share the Field order, and Attr, RangeOf and the
    // constructor's values_ list rely on it.
    for (int field = 0; field < kFieldCount; ++field) {
        boxes_[size_t(field)] = new QLineEdit(QString::number(values_[size_t(field)]), this);
        boxes_[size_t(field)]->setAlignment(Qt::AlignRight);
        row(kFieldRows[field].id, kFieldRows[field].caption, boxes_[size_t(field)]);
        // The pitch row sits right under the lines box.
        if (field == kLines) {
            pitch_ = new QLabel(this);
            pitch_->setObjectName(QStringLiteral("tonePitch"));
            form->addRow(pitch_);
        }
        // A value is checked as it is typed, with creating false, and then the name, pitch and
        // preview follow.
        connect(boxes_[size_t(field)], &QLineEdit::textEdited, this, [this, field] {
            Check(Field(field), false);
            ShowValues();
        });
    }
    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("tonePreview"));
    preview_->setFixedSize(kPreviewSide + 2, kPreviewSide + 2);
    preview_->setFrameShape(QFrame::Box);
    auto *fields = new QHBoxLayout;
    fields->addLayout(form);
    fields->addWidget(preview_, 0, Qt::AlignTop);

    auto *create = new QPushButton(UiText(texts, "toneCreate", "作成(&B)"), this);
    create->setObjectName(QStringLiteral("toneCreate"));
    create->setDefault(true);
    auto *cancel = new QPushButton(UiText(texts, "toneCancel", "ｷｬﾝｾﾙ(&C)"), this);
    cancel->setObjectName(QStringLiteral("toneCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Captioned(create, create->text()));
    buttons->addWidget(Captioned(cancel, cancel->text()));
    auto *column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addLayout(buttons);

    // Create goes through the accept below, which checks every field before closing.
    connect(create, &QPushButton::clicked, this, &ToneDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // activated comes from the user's choice only, not from setCurrentIndex.
    connect(shape_, &QComboBox::activated, this, [this] { ShowValues(); });
    connect(autoName_, &QCheckBox::toggled, this, [this] { ShowValues(); });
    ShowValues();
}

// The numbers come from values_, the last ones taken, not from the boxes; only the name is read
// from its box.
SToneAttr ToneDialog::Attr() const
{
    SToneAttr attr;
    attr.shape = shape_->currentIndex();
    attr.resolution = float(values_[kResolution]);
    attr.lines = float(values_[kLines]);
    attr.density = float(values_[kDensity]);
    attr.angle = float(values_[kAngle]);
    attr.softness = values_[kSoftness];
    attr.name = name_->text().toStdString();
    return attr;
}

bool ToneDialog::AutoName() const { return autoName_->isChecked(); }

ToneFieldRange ToneDialog::RangeOf(Field field) const
{
    switch (field) {
    case kResolution: return ToneResolutionRange();
    // The lines range depends on the resolution held now, so accept, going in field order, takes
    // the resolution before the lines it bounds.
    case kLines: return ToneLinesRange(values_[kResolution]);
    case kDensity: return ToneDensityRange();
    case kAngle: return ToneAngleRange();
    default: return ToneSoftnessRange();
    }
}

bool ToneDialog::Check(Field field, bool creating)
{
    QLineEdit *box = boxes_[size_t(field)];
    const ToneFieldCheck check = CheckToneField(box->text().trimmed().toStdString(), RangeOf(field), values_[size_t(field)], creating);
    // The value returned is stored even when a message comes, but the box is rewritten to it only
    // then.
    values_[size_t(field)] = check.value;
    if (!check.message.empty()) {
        box->setText(QString::number(check.value));
        messages_.Warning(check.message);
    }
    // This is false when the check asks for the dialog to stay open.
    return !check.keepOpen;
}

void ToneDialog::accept()
{
    // The first field that fails stops the loop: it gets the focus with its text selected, and the
    // fields after it are not checked.
    for (int field = 0; field < kFieldCount; ++field)
        if (!Check(Field(field), true)) {
            ShowValues();
            boxes_[size_t(field)]->setFocus();
            boxes_[size_t(field)]->selectAll();
            return;
        }
    // ShowValues runs before closing so that an automatic name matches the final values.
    ShowValues();
    QDialog::accept();
}

void ToneDialog::ShowValues()
{
    // While the name is made automatically, the box is read-only and is rewritten on each call.
    name_->setReadOnly(autoName_->isChecked());
    SToneAttr attr = Attr();
    if (autoName_->isChecked()) {
        name_->setText(QString::fromStdString(ToneDisplayText(attr)));
        // attr.name takes the text back from the box, so the attributes used below carry the name
        // shown.
        attr.name = name_->text().toStdString();
    }
    pitch_->setText(FromUtf8(texts_.Message(TonePitchLabel(attr.resolution, attr.lines))));
    // Values that make no tone yet (a pitch out of range while typing) show an empty preview.
    const bool made = previewTone_.Create(attr, nullptr);
    // Each preview pixel asks the tone for its value at x, y; when no tone was made, every pixel
    // is 0.
    preview_->setPixmap(QPixmap::fromImage(ToneImage(QSize(kPreviewSide, kPreviewSide), [&](int32_t x, int32_t y) {
        return made ? previewTone_.Value(x, y) : uint8_t(0);
    })));
}

} // namespace pv
