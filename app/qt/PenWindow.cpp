// The pen window.
#include "PenWindow.h"

#include "DensityProfileDialog.h"
#include "tools/PenKinds.h"
#include "tools/PenVariants.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>

namespace pv {

// A value bar: it shows how far the value lies along its span and follows drags over it.
class PenWindow::Bar : public QWidget {
public:
    // The width is the span plus two, one pixel for the frame on each side; the height is fixed at
    // 14.
    Bar(PenWindow &window, PenControl control) : QWidget(&window), window_(window), control_(control)
    {
        setFixedSize(BarSpan(control) + 2, 14);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xE0, 0xE0, 0xE0));
        // The fill starts inside the frame at x = 1 and is clamped to the span. With a span of
        // 100, an offset of 130 fills 100 pixels and an offset of -5 fills none.
        painter.fillRect(1, 1, std::clamp(BarOffset(window_.pen_, control_), 0, BarSpan(control_)), height() - 2,
                         QColor(0x40, 0x70, 0xC0));
        painter.setPen(Qt::gray);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void mousePressEvent(QMouseEvent *event) override { Drag(event); }
    void mouseMoveEvent(QMouseEvent *event) override { Drag(event); }

private:
    void Drag(QMouseEvent *event)
    {
        // Subtracting 1 removes the frame, then the value is clamped. Pressing at x = 0 gives
        // offset 0, and any point past the right edge gives the full span. Without mouse tracking,
        // move events arrive only while a button is held.
        DragPenControl(window_.pen_, control_, std::clamp(int(event->position().x()) - 1, 0, BarSpan(control_)));
        // Report repaints every bar and label through ShowValues, not just this bar, and puts the
        // text in the window's title.
        window_.Report(PenReportText(window_.pen_, control_, window_.texts_));
    }
    PenWindow &window_;
    PenControl control_;
};

// Every widget is built before the final ChooseSlot, because the Refresh it triggers touches all
// slot, variant, toggle and save buttons.
PenWindow::PenWindow(QWidget *parent, TStroke &pen, SettingsStore &store, std::function<bool()> playing, PenTexts texts)
    : QDockWidget(QString::fromStdString(PenCaption(texts)), parent), pen_(pen), store_(store), texts_(std::move(texts)),
      playing_(std::move(playing))
{
    setObjectName(QStringLiteral("penWindow"));
    // Restored first, so the closing ChooseSlot applies the stored current slot to the pen.
    slots_.Restore(store_);
    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    preview_ = new ProfileCurve(body, pen_.airMap());
    preview_->setObjectName(QStringLiteral("profilePreview"));
    preview_->onDoubleClick = [this] { ChooseProfile(); };
    column->addWidget(preview_);
    auto *slotRow = new QHBoxLayout;
    for (int slot = 0; slot < PenSlots::kSlots; ++slot) {
        auto *button = new QToolButton(body);
        button->setCheckable(true);
        button->setToolTip(QStringLiteral("%1 (%2)").arg(QChar("ASDFG"[slot])));
        connect(button, &QToolButton::clicked, this, [this, slot] { ChooseSlot(slot); });
        slotRow->addWidget(button);
        slotButtons_[size_t(slot)] = button;
    }
    column->addLayout(slotRow);
    auto *variantRow = new QHBoxLayout;
    for (int variant = 0; variant < 5; ++variant) {
        auto *button = new QToolButton(body);
        button->setText(QString::number(variant + 1));
        button->setCheckable(true);
        // Refresh follows so the variant buttons are checked again to match the choice.
        connect(button, &QToolButton::clicked, this, [this, variant] {
            slots_.ChooseVariant(variant, pen_, store_);
            Refresh();
        });
        variantRow->addWidget(button);
        variantButtons_[size_t(variant)] = button;
    }
    auto *save = new QPushButton(body);
    save_ = save;
    connect(save, &QPushButton::clicked, this, [this] {
        // Variants are stored one-based: the third button (index 2) saves as variant 3, matching
        // the +1 in SelectKind's load.
        SavePenVariant(pen_, store_, pen_.kind(), slots_.currentVariant(pen_.kind()) + 1);
        // This title lasts until the next Report or Refresh replaces it.
        setWindowTitle(QString::fromStdString(PenSavedTitle(texts_)));
    });
    variantRow->addWidget(save);
    column->addLayout(variantRow);

    auto *grid = new QGridLayout;
    int row = 0;
    for (PenControl control : {PenControl::MaxRadius, PenControl::MinSize, PenControl::Density, PenControl::Gamma,
                               PenControl::Effect, PenControl::Env, PenControl::Speed}) {
        auto *label = new QLabel(body);
        auto *minus = new QToolButton(body);
        minus->setText(QStringLiteral("-"));
        auto *bar = new Bar(*this, control);
        auto *plus = new QToolButton(body);
        plus->setText(QStringLiteral("+"));
        // A press steps once at once and starts repeat_ after kStepRepeatDelayMs; release stops
        // it. All buttons share one timer, so held_ and heldDirection_ record the one button being
        // held.
        for (auto [button, direction] : {std::pair{minus, -1}, std::pair{plus, 1}}) {
            connect(button, &QToolButton::pressed, this, [this, control, direction = direction] {
                held_ = control, heldDirection_ = direction;
                Step(control, direction, false);
                repeat_.start(kStepRepeatDelayMs);
            });
            connect(button, &QToolButton::released, this, [this] { repeat_.stop(); });
        }
        grid->addWidget(label, row, 0);
        grid->addWidget(minus, row, 1);
        grid->addWidget(bar, row, 2);
        grid->addWidget(plus, row, 3);
        // Each control adds four entries, its label and then the minus, bar and plus widgets.
        // Refresh shows or hides all four together, and ShowValues finds the labels by
        // qobject_cast.
        rows_.push_back({control, label});
        for (QWidget *w : {static_cast<QWidget *>(minus), static_cast<QWidget *>(bar), static_cast<QWidget *>(plus)})
            rows_.push_back({control, w});
        bars_.push_back(bar);
        ++row;
    }
    column->addLayout(grid);
    for (const PenToggle toggle : {PenToggle::PressureSize, PenToggle::PressureOpacity, PenToggle::SmoothEdge, PenToggle::Tone,
                                   PenToggle::Gradation}) {
        auto *box = new QCheckBox(body);
        // Refresh's setChecked emits toggled. Without this guard, each refresh would call the
        // pen's setters with its own values and overwrite the title through Report.
        connect(box, &QCheckBox::toggled, this, [this, toggle = toggle](bool on) {
            if (refreshing_)
                return;
            switch (toggle) {
            case PenToggle::PressureSize: pen_.SetSizeByPressure(on); break;
            case PenToggle::PressureOpacity: pen_.SetOpacityByPressure(on); break;
            case PenToggle::SmoothEdge: pen_.SetSmoothEdge(on); break;
            case PenToggle::Tone: pen_.SetUseTone(on, true); break;
            case PenToggle::Gradation: pen_.SetUseGradation(on, true); break;
            }
            Report(PenReportText(pen_, toggle, on, texts_));
        });
        toggles_.push_back({toggle, box});
        column->addWidget(box);
    }
    column->addStretch();
    setWidget(body);
    fade_.setInterval(kFadeTickMs);
    connect(&fade_, &QTimer::timeout, this, [this] {
        // Opacity follows the time since ChooseSlot restarted fadeClock_, and the timer stops
        // itself once it reaches 0.
        const int opacity = SlotHighlightOpacity(int(fadeClock_.elapsed()));
        preview_->SetHighlight(opacity);
        if (opacity == 0)
            fade_.stop();
    });
    connect(&repeat_, &QTimer::timeout, this, [this] {
        // The first timeout comes after the press's longer delay; every later one uses
        // kStepRepeatMs. The next press restarts with the delay.
        repeat_.setInterval(kStepRepeatMs);
        // held is true only for repeats; the first step from the press passes false.
        Step(held_, heldDirection_, true);
    });
    ChooseSlot(slots_.currentSlot());
}

void PenWindow::ChooseSlot(int slot)
{
    // An empty playing_ counts as not playing.
    slots_.ChooseSlot(slot, pen_, store_, playing_ && playing_());
    Refresh();
    // The clock restarts and the full highlight shows at once, so each slot choice flashes the
    // preview anew and fade_ lowers it tick by tick.
    fadeClock_.start();
    preview_->SetHighlight(SlotHighlightOpacity(0));
    fade_.start();
}

void PenWindow::SelectKind(uint8_t kind)
{
    // When no slot holds the kind, the pen takes the kind's defaults and then the stored variant
    // over them. The slot buttons and the flash are left as they were.
    if (const std::optional<int> slot = slots_.SlotOfKind(kind))
        return ChooseSlot(*slot);
    pen_.ApplyDefaults(kind);
    LoadPenVariant(pen_, store_, kind, slots_.currentVariant(kind) + 1, true);
    Refresh();
}

bool PenWindow::Key(char key, bool ctrlOrShift)
{
    // Only an unknown key returns without a Refresh; ChooseSlot's own refresh then runs a second
    // time, which is harmless.
    const PenSlots::Key action = PenSlots::ActionForKey(key, ctrlOrShift);
    switch (action.action) {
    case PenSlots::KeyAction::None: return false;
    case PenSlots::KeyAction::ChooseSlot: ChooseSlot(action.slot); break;
    case PenSlots::KeyAction::PreviousVariant: slots_.StepVariant(-1, pen_, store_); break;
    case PenSlots::KeyAction::NextVariant: slots_.StepVariant(1, pen_, store_); break;
    }
    Refresh();
    return true;
}

void PenWindow::Step(PenControl control, int direction, bool held)
{
    StepPenControl(pen_, control, direction, held);
    Report(PenReportText(pen_, control, texts_));
}

void PenWindow::Report(const std::string &text)
{
    ShowValues();
    setWindowTitle(QString::fromStdString(text));
}

void PenWindow::ChooseProfile()
{
    // For kinds that use no profile there is no dialog; ShowValues dims the preview for them.
    if (!ChoosesProfile(pen_))
        return;
    // Heap-allocated and shown without exec, so the finished handler is what frees it, through
    // deleteLater.
    auto *dialog = new DensityProfileDialog(this, pen_.airMap());
    // Whichever way the dialog closes, Esc included, the profile last clicked is taken: it
    // offers no cancel.
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        // The pen changes only if the last-clicked profile differs from its own.
        if (dialog->Selected() != pen_.airMap()) {
            pen_.SetAirMap(dialog->Selected(), true);
            ShowValues();
        }
        dialog->deleteLater();
    });
    dialog->show();
}

void PenWindow::ShowValues()
{
    preview_->SetProfile(pen_.airMap());
    preview_->SetDimmed(!ChoosesProfile(pen_));
    // The hint's carriage returns become newlines so the tooltip breaks its lines.
    preview_->setToolTip(QString::fromStdString(PenPreviewHint(pen_, texts_)).replace(QChar('\r'), QChar('\n')));
    for (auto &[control, widget] : rows_)
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            const std::string hint = PenHintText(pen_, control, texts_);
            // Labels show the hint up to the first '|' (the whole hint if there is none), while
            // Refresh gives the toggles the part after the last '|'. Example: "Size|Radius" labels
            // as "Size".
            label->setText(QString::fromStdString(hint.substr(0, hint.find('|'))));
        }
    for (Bar *bar : bars_)
        bar->update();
}

void PenWindow::Refresh()
{
    // Held for every setChecked below, so the toggles' handlers ignore them.
    refreshing_ = true;
    for (int slot = 0; slot < PenSlots::kSlots; ++slot) {
        QToolButton *button = slotButtons_[size_t(slot)];
        button->setText(QString::fromStdString(PenKindName(slots_.kindInSlot(slot), texts_)));
        button->setChecked(slot == slots_.currentSlot());
    }
    // If the kind's variant lies outside 0..4, no variant button is checked.
    const int variant = slots_.currentVariant(pen_.kind());
    for (int v = 0; v < 5; ++v)
        variantButtons_[size_t(v)]->setChecked(v == variant);
    for (auto &[control, widget] : rows_)
        widget->setVisible(Offered(pen_, control));
    ShowValues();
    // The texts are set here, so that a change of language shows at the next refresh.
    save_->setText(QString::fromStdString(texts_.Text("penSave", "保存")));
    save_->setToolTip(QString::fromStdString(PenSaveHint(texts_)));
    const PenCapabilities caps = pen_.capabilities();
    for (auto &[toggle, box] : toggles_) {
        box->setText(QString::fromStdString(PenToggleText(toggle, texts_)));
        box->setToolTip(QString::fromStdString(PenHintText(toggle, texts_)).section(QChar('|'), -1));
        switch (toggle) {
        // The comma operator runs both calls in one statement: check state from the pen,
        // visibility from the capabilities.
        case PenToggle::PressureSize: box->setChecked(pen_.sizeByPressure()), box->setVisible(caps.sizeByPressure); break;
        case PenToggle::PressureOpacity:
            box->setChecked(pen_.opacityByPressure()), box->setVisible(caps.opacityByPressureToggle);
            break;
        case PenToggle::SmoothEdge: box->setChecked(pen_.smoothEdge()), box->setVisible(caps.smoothEdgeToggle); break;
        case PenToggle::Tone: box->setChecked(pen_.useTone()), box->setVisible(caps.toneAvailable); break;
        case PenToggle::Gradation: box->setChecked(pen_.useGradation()), box->setVisible(caps.gradationAvailable); break;
        }
    }
    refreshing_ = false;
    // Set after the guard is cleared, as the last step, so it replaces any report or saved title.
    setWindowTitle(QString::fromStdString(PenWindowTitle(pen_, texts_)));
}

} // namespace pv
