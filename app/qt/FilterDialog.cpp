// A filter's dialog.
#include "FilterDialog.h"

#include "UiText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace pv {

FilterDialog::FilterDialog(QWidget *parent, const QString &title, std::vector<FilterControl> controls,
                           std::function<filters::FilterCall()> call, std::function<void()> reset, FilterSession &session,
                           const LanguageTable &texts)
    : QDialog(parent), controls_(std::move(controls)), call_(std::move(call)), reset_(std::move(reset)), session_(session)
{
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    for (FilterControl &control : controls_) {
        const QString label = UiText(texts, control.id, control.label);
        int32_t *value = control.value;
        if (control.checkBox) {
            auto *box = new QCheckBox(label, this);
            connect(box, &QCheckBox::toggled, this, [this, value](bool on) {
                *value = on ? 1 : 0;
                Changed();
            });
            showValues_.push_back([box, value] { box->setChecked(*value != 0); });
            form->addRow(box);
            continue;
        }
        auto *slider = new QSlider(Qt::Horizontal, this);
        slider->setRange(control.range.minimum, control.range.maximum);
        slider->setMinimumWidth(220);
        auto *shown = new QLabel(this);
        shown->setMinimumWidth(70);
        const auto text = control.text ? control.text : [](int32_t v) { return QString::number(v); };
        connect(slider, &QSlider::valueChanged, this, [this, value, shown, text](int v) {
            *value = v;
            shown->setText(text(v));
            Changed();
        });
        showValues_.push_back([slider, shown, value, text] {
            slider->setValue(*value);
            shown->setText(text(*value));
        });
        auto *row = new QHBoxLayout;
        row->addWidget(slider);
        row->addWidget(shown);
        form->addRow(label, row);
    }
    column->addLayout(form);
    preview_ = new QCheckBox(UiText(texts, "filterPreview", "ﾌﾟﾚﾋﾞｭｰ(&P)"), this);
    preview_->setChecked(true);
    connect(preview_, &QCheckBox::toggled, this, [this] { Changed(); });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *resetButton = buttons->addButton(UiText(texts, "filterReset", "ﾘｾｯﾄ"), QDialogButtonBox::ResetRole);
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
    timer_.setSingleShot(true);
    timer_.setInterval(200);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (preview_->isChecked())
            session_.Preview(call_());
        else
            session_.Cancel();
    });
    Refresh();
    timer_.stop(); // the layer is shown unfiltered until a value changes
}

void FilterDialog::Refresh()
{
    for (const auto &show : showValues_)
        show();
}

void FilterDialog::Changed() { timer_.start(); }

void FilterDialog::accept()
{
    timer_.stop();
    applied_ = session_.Commit(call_());
    QDialog::accept();
}

} // namespace pv
