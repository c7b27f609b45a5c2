// A filter's dialog.
#include "FilterDialog.h"

#include "DirectionDial.h"
#include "FilterPartPreview.h"
#include "UiText.h"
#include "ZoomCentreBox.h"

#include "platform/Messages.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QValidator>
#include <QVBoxLayout>

namespace pv {

namespace {

// Lets into the Gaussian blur's box only what its rule accepts.
class GaussianTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Returning Invalid rejects the edit outright, and Intermediate is never returned. So every
    // text on the way to a value, each prefix as typed, must itself pass the rule.
    State validate(QString &text, int &) const override
    {
        return filters::GaussianTextAccepted(text.toStdString()) ? Acceptable : Invalid;
    }
};

// The strength's text as the box shows it, from the filters' own formatting.
QString GaussianText(float strength) { return QString::fromStdString(filters::GaussianStrengthText(strength)); }

} // namespace

// The values live behind the pointers in controls. The lambdas made in AddControl keep those
// pointers and write through them as widgets change.
FilterDialog::FilterDialog(QWidget *parent, const QString &title, std::vector<FilterControl> controls,
                           std::function<filters::FilterCall()> call, std::function<void()> reset, FilterSession &session,
                           const LanguageTable &texts, MessageHost &messages)
    : QDialog(parent), controls_(std::move(controls)), call_(std::move(call)), reset_(std::move(reset)), session_(session),
      messages_(messages)
{
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // The loop runs over the moved member, not the parameter, so the references AddControl
    // receives belong to the dialog.
    for (FilterControl &control : controls_)
        AddControl(control, UiText(texts, control.id, control.label), *form);
    column->addLayout(form);
    preview_ = new QCheckBox(UiText(texts, "filterPreview", "ﾌﾟﾚﾋﾞｭｰ(&P)"), this);
    preview_->setChecked(true);
    // Turning preview off also goes through the timer, whose timeout then cancels the session's
    // preview.
    connect(preview_, &QCheckBox::toggled, this, [this] { Changed(); });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *resetButton = buttons->addButton(UiText(texts, "filterReset", "ﾘｾｯﾄ"), QDialogButtonBox::ResetRole);
    // reset_ brings back the caller's first values. Refresh pushes them into the widgets, and
    // Changed schedules a preview even if no widget's value actually changed.
    connect(resetButton, &QPushButton::clicked, this, [this] {
        reset_();
        Refresh();
        Changed();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(preview_);
    bottom->addWidget(buttons);
    column->addLayout(bottom);
    // Each Changed restarts this single-shot timer, so a burst of changes yields one preview 200
    // ms after the last of them.
    timer_.setSingleShot(true);
    timer_.setInterval(200);
    // Previews with the values as they stand, or cancels to the unfiltered layer. Then every part
    // preview is redrawn to show the result.
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (preview_->isChecked())
            session_.Preview(call_());
        else
            session_.Cancel();
        for (const auto &show : showLayer_)
            show();
    });
    // Refresh's setValue calls fire the widgets' change signals, which call Changed and start the
    // timer. That is why the timer is stopped right after.
    Refresh();
    timer_.stop(); // the layer is shown unfiltered until a value changes
}

void FilterDialog::AddControl(FilterControl &control, const QString &label, QFormLayout &form)
{
    int32_t *value = control.value;
    // With no text function given, the value's plain number is shown.
    const auto text = control.text ? control.text : [](int32_t v) { return QString::number(v); };
    // The value's text beside a slider or dial.
    const auto shownText = [&] {
        // The minimum width keeps the row from jumping as the value's text changes length.
        auto *shown = new QLabel(this);
        shown->setMinimumWidth(70);
        return shown;
    };
    // The label's key gives the focus to buddy.
    const auto addRow = [&](std::initializer_list<QWidget *> widgets, QWidget *buddy) {
        auto *row = new QHBoxLayout;
        for (QWidget *widget : widgets)
            row->addWidget(widget);
        row->addStretch();
        auto *caption = new QLabel(label, this);
        caption->setBuddy(buddy);
        form.addRow(caption, row);
    };
    switch (control.kind) {
    case ControlKind::Slider: {
        auto *slider = new QSlider(Qt::Horizontal, this);
        slider->setRange(control.range.minimum, control.range.maximum);
        slider->setMinimumWidth(220);
        QLabel *shown = shownText();
        // The slider writes the caller's value directly, updates its text and schedules a preview.
        connect(slider, &QSlider::valueChanged, this, [this, value, shown, text](int v) {
            *value = v;
            shown->setText(text(v));
            Changed();
        });
        showValues_.push_back([slider, shown, value, text] {
            slider->setValue(*value);
            shown->setText(text(*value));
        });
        addRow({slider, shown}, slider);
        return;
    }
    case ControlKind::SpinBox: {
        auto *spin = new QSpinBox(this);
        spin->setRange(control.range.minimum, control.range.maximum);
        connect(spin, &QSpinBox::valueChanged, this, [this, value](int v) {
            *value = v;
            Changed();
        });
        // setValue with the same value emits nothing, so Refresh only triggers a preview for spin
        // boxes whose value differs.
        showValues_.push_back([spin, value] { spin->setValue(*value); });
        addRow({spin}, spin);
        return;
    }
    case ControlKind::Direction: {
        auto *dial = new DirectionDial(this);
        QLabel *shown = shownText();
        connect(dial, &DirectionDial::Turned, this, [this, value, shown, text](int degrees) {
            *value = degrees;
            shown->setText(text(degrees));
            Changed();
        });
        showValues_.push_back([dial, shown, value, text] {
            dial->SetDegrees(*value);
            // The text comes from the dial's own reading after it is set, not from *value.
            shown->setText(text(dial->Degrees()));
        });
        addRow({dial, shown}, dial);
        return;
    }
    case ControlKind::GaussianStrength: {
        float *strength = control.strength;
        auto *slider = new QSlider(Qt::Horizontal, this);
        slider->setRange(filters::kGaussianSlider.minimum, filters::kGaussianSlider.maximum);
        slider->setMinimumWidth(220);
        auto *box = new QLineEdit(this);
        box->setMaxLength(4);
        box->setValidator(new GaussianTextValidator(box));
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00.00")) + 16);
        // Dragging the slider sets the strength from its position and rewrites the box's text to
        // match.
        connect(slider, &QSlider::valueChanged, this, [this, strength, box](int position) {
            *strength = filters::GaussianStrengthAt(position);
            box->setText(GaussianText(*strength));
            Changed();
        });
        // The slider follows what is typed once it reads; OK says what is wrong with it.
        connect(box, &QLineEdit::textEdited, this, [this, strength, slider](const QString &typed) {
            const std::optional<float> read = filters::CheckGaussianStrength(typed.toStdString()).strength;
            if (!read)
                return;
            *strength = *read;
            // Blocking the slider's signal stops its handler from overwriting what the user is
            // typing with the formatted strength.
            const QSignalBlocker quiet(slider);
            slider->setValue(filters::GaussianSliderPosition(*read));
            Changed();
        });
        showValues_.push_back([strength, slider, box] {
            // Without the blocker, the slider's handler would round the strength to a slider step.
            // The box then shows the exact strength.
            const QSignalBlocker quiet(slider);
            slider->setValue(filters::GaussianSliderPosition(*strength));
            box->setText(GaussianText(*strength));
        });
        // Runs on OK. Text that does not read as a strength gives a warning, moves focus to the
        // box and keeps the dialog open. Text that reads is stored as the strength.
        checks_.push_back([this, strength, box] {
            const filters::GaussianCheck check = filters::CheckGaussianStrength(box->text().toStdString());
            if (!check.strength) {
                messages_.Warning(check.message);
                box->setFocus();
                return false;
            }
            *strength = *check.strength;
            return true;
        });
        addRow({slider, box}, box);
        return;
    }
    case ControlKind::CentreBox: {
        // The box writes the clicked point straight into the caller's point and only reports the
        // move.
        auto *box = new ZoomCentreBox(*control.image, *control.point, this);
        connect(box, &ZoomCentreBox::Moved, this, [this] { Changed(); });
        // There is no value to set: the box is just redrawn from the point it already shares.
        showValues_.push_back([box] { box->update(); });
        addRow({box}, box);
        return;
    }
    case ControlKind::PartPreview: {
        auto *part = new FilterPartPreview(*control.image, *control.source, this);
        // Kept in showLayer_ rather than showValues_, so it is redrawn after each preview has
        // filtered the layer.
        showLayer_.push_back([part] { part->update(); });
        addRow({part}, part);
        return;
    }
    case ControlKind::CheckBox: {
        // The check box carries the label itself, so its row has no separate caption.
        auto *box = new QCheckBox(label, this);
        connect(box, &QCheckBox::toggled, this, [this, value](bool on) {
            *value = on ? 1 : 0;
            Changed();
        });
        showValues_.push_back([box, value] { box->setChecked(*value != 0); });
        form.addRow(box);
        return;
    }
    }
}

void FilterDialog::Refresh()
{
    for (const auto &show : showValues_)
        show();
}

// Restarts the 200 ms wait rather than previewing at once.
void FilterDialog::Changed() { timer_.start(); }

// The checks run in order and the first that fails stops OK. The timer is stopped so no pending
// preview runs after the commit.
void FilterDialog::accept()
{
    for (const auto &check : checks_)
        if (!check())
            return;
    timer_.stop();
    // The session applies the filter for good with the current values. Its result is what Applied
    // reports.
    applied_ = session_.Commit(call_());
    QDialog::accept();
}

} // namespace pv
