// The gradation window.
#include "GradationWindow.h"

#include "EntryPreviews.h"
#include "GradationEditor.h"
#include "WindowCommands.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <utility>

namespace pv {

namespace {

// The three preview sizes EntryWindow offers for the list.
constexpr EntryWindow::PreviewSizes kRampSizes{QSize(160, 28), QSize(120, 18), QSize(80, 10)};
// The count box runs from 1 to this.
constexpr int kMaxRepeat = 999;

// By setting value.
const CaptionRow kShapes[] = {{"gradShapeLinear", "線形"}, {"gradShapeAngular", "放射形"}, {"gradShapeCircular", "円形"}};
// As with kShapes, each row's index is the value stored in the settings, because SettingsChanged
// writes the box index straight into them.
const CaptionRow kMirrors[] = {{"gradMirrorPlain", "通常"}, {"gradMirrorBack", "往復"}};
const CaptionRow kWraps[] = {{"gradWrapCount", "回数指定"}, {"gradWrapEndless", "無限"}};
// kAngular is the index of the angular row in kShapes and kWrapCount that of the count row in
// kWraps; ShowCurrent compares the settings against them.
constexpr uint8_t kAngular = 1, kWrapCount = 0;

// Adds one item per row in order, so item index, row index and setting value stay the same.
template <size_t N> QComboBox *ChoiceBox(QWidget *parent, const LanguageTable &texts, const char *name, const CaptionRow (&choices)[N])
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (const CaptionRow &choice : choices)
        AddUiChoice(box, texts, choice.id, choice.caption);
    return box;
}

} // namespace

GradationWindow::GradationWindow(QWidget *parent, CGradMngr &set, const TStroke &pen, CAppProfile &profile,
                                 const LanguageTable &texts)
    : EntryWindow(parent, texts, "gradWindow", "グラデーション", "gradList", kRampSizes,
                  {profile.gradWinPanelVis, profile.gradWinUnitX, profile.gradWinUnitY}),
      set_(set), pen_(pen), profile_(profile)
{
    // Label in column 0 and control across columns 1 and 2. Row 2 differs: the wrap box takes the
    // label's place, followed by the count and then its label.
    auto *form = new QGridLayout(panel_);
    form->setContentsMargins(0, 0, 0, 0);
    const auto labelled = [&](int row, const char *id, const char *caption, QWidget *control) {
        form->addWidget(LabelFor(control, texts, id, caption, MenuKey::Left), row, 0);
        form->addWidget(control, row, 1, 1, 2);
    };
    shape_ = ChoiceBox(panel_, texts, "gradShape", kShapes);
    labelled(0, "gradShape", "種類(&T)", shape_);
    mirror_ = ChoiceBox(panel_, texts, "gradRepeat", kMirrors);
    labelled(1, "gradRepeat", "繰返(&R)", mirror_);
    wrap_ = ChoiceBox(panel_, texts, "gradWrap", kWraps);
    SetUiName(wrap_, texts, "gradWrap", "繰返し方法");
    repeat_ = new QSpinBox(panel_);
    repeat_->setObjectName(QStringLiteral("gradCount"));
    repeat_->setRange(1, kMaxRepeat);
    repeatLabel_ = LabelFor(repeat_, texts, "gradCount", "回(&C)", MenuKey::Left);
    form->addWidget(wrap_, 2, 0);
    form->addWidget(repeat_, 2, 1);
    form->addWidget(repeatLabel_, 2, 2);
    for (QComboBox *box : {shape_, mirror_, wrap_})
        connect(box, &QComboBox::activated, this, [this] { SettingsChanged(); });
    connect(repeat_, &QSpinBox::valueChanged, this, [this] { SettingsChanged(); });

    AddCommand("gradNew", "新規グラデーションの作成(&N)", "buttonNew", "新規", [this] { Edit(-1); });
    edit_ = AddCommand("gradEdit", "グラデーションの編集(&E)...", "buttonEdit", "編集", [this] {
        if (EditableEntry())
            Edit(set_.Current());
    });
    AddCommand("gradDuplicate", "グラデーションの複製(&C)", "buttonDuplicate", "複製", [this] {
        // The copy is selected only if Duplicate gave an index; the list is refreshed either way.
        const int made = set_.Duplicate(set_.Current());
        if (made >= 0)
            set_.Select(made);
        Refresh();
    });
    delete_ = AddCommand("gradDelete", "グラデーションの削除(&D)", "buttonDelete", "削除", [this] {
        if (EditableEntry())
            set_.Delete(set_.Current());
        Refresh();
    });
    FinishCommands();
}

// Previews are drawn from each entry's own slots at the size the list asks for.
QImage GradationWindow::EntryImage(int n, QSize size) const { return RampImage(set_.Entry(n).slots, size); }

QString GradationWindow::EntryText(int n) const { return QString::fromStdString(set_.Entry(n).slots.name); }

// A current entry is needed, and the two-colour entry is never edited or deleted from here.
bool GradationWindow::EditableEntry() const { return set_.Current() >= 0 && set_.Current() != set_.TwoColourIndex(); }

void GradationWindow::Choose(int n)
{
    set_.Select(n);
    ShowCurrent();
}

void GradationWindow::ShowCurrent()
{
    // The earlier flag is restored at the end, so a call from inside SettingsChanged leaves the
    // outer state as it was.
    const bool filling = std::exchange(filling_, true);
    const GradSettings s = set_.CurrentSettings();
    panel_->setEnabled(set_.Current() >= 0);
    shape_->setCurrentIndex(s.shape);
    mirror_->setCurrentIndex(s.mirror);
    wrap_->setCurrentIndex(s.wrap);
    repeat_->setValue(s.repeat);
    // The angular shape repeats by count only; an endless repeat has no count.
    wrap_->setVisible(s.shape != kAngular);
    // Angular: the wrap box is hidden and the count shown. Linear with endless repeat: the wrap
    // box is shown and the count hidden.
    repeat_->setVisible(s.shape == kAngular || s.wrap == kWrapCount);
    // isVisibleTo(panel_) gives the right answer even while the window itself is hidden.
    repeatLabel_->setVisible(repeat_->isVisibleTo(panel_));
    edit_->setEnabled(EditableEntry());
    delete_->setEnabled(EditableEntry());
    filling_ = filling;
}

void GradationWindow::SettingsChanged()
{
    if (filling_ || set_.Current() < 0)
        return;
    set_.SetCurrentSettings({uint8_t(shape_->currentIndex()), uint8_t(mirror_->currentIndex()),
                             uint8_t(wrap_->currentIndex()), repeat_->value()});
    // The two-colour entry's settings are also written to the profile, because the application
    // keeps them.
    if (set_.Current() == set_.TwoColourIndex())
        profile_.SetTwoColourGradation(set_.CurrentSettings());
    // Shown again so the visible controls match the new shape and wrap.
    ShowCurrent();
}

void GradationWindow::Edit(int entry)
{
    // A new ramp is made from the pen's main and second colours, keeping only their low 24 bits,
    // under the name of a default-constructed group.
    const CColorSlotGroup ramp =
        entry < 0 ? CGradObj::TwoColour(SwapRedBlue(pen_.color()) & 0xFFFFFF, CColorSlotGroup{}.name,
                                        SwapRedBlue(pen_.subColor()) & 0xFFFFFF)
                        .slots
                  : set_.Entry(entry).slots;
    GradationEditor editor(this, ramp, messages_, texts_);
    // If the editor is cancelled, the set is left untouched.
    if (editor.exec() != QDialog::Accepted)
        return;
    if (entry < 0) {
        CGradObj made;
        // A new ramp is compacted before it is added and then selected. An edited entry is copied
        // whole and only its slots are replaced, so its other fields stay.
        made.slots = editor.Result().Compact();
        set_.Select(set_.Add(std::move(made)));
    } else {
        CGradObj edited = set_.Entry(entry);
        edited.slots = editor.Result();
        set_.Store(entry, edited);
    }
    Refresh();
}

} // namespace pv
