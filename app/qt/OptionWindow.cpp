// The tool option window.
#include "OptionWindow.h"

#include "UiText.h"

#include "document/TPaper.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace pv {

OptionWindow::OptionWindow(QWidget *parent, CModeMngr &modes, CAppProfile &settings, const LanguageTable &texts,
                           std::function<void()> chosen)
    : QDockWidget(QStringLiteral("ﾂｰﾙｵﾌﾟｼｮﾝ"), parent), modes_(modes), settings_(settings), texts_(texts),
      chosen_(std::move(chosen))
{
    setObjectName(QStringLiteral("optionWindow"));
    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);

    subModes_ = new QWidget(body);
    subModeRow_ = new QHBoxLayout(subModes_);
    subModeRow_->setContentsMargins(0, 0, 0, 0);
    subModeRow_->setSpacing(2);
    subModeButtons_ = new QButtonGroup(this);
    // Button ids are sub-mode codes, so a click sets that sub-mode within the current group, runs
    // chosen_ and then Refresh to mark the new button.
    connect(subModeButtons_, &QButtonGroup::idClicked, this, [this](int subMode) {
        modes_.SetTool(modes_.Group(), subMode);
        chosen_();
        Refresh();
    });
    column->addWidget(subModes_);

    seedFill_ = new QWidget(body);
    auto *form = new QFormLayout(seedFill_);
    form->setContentsMargins(0, 0, 0, 0);
    range_ = new QSpinBox(seedFill_);
    range_->setRange(SeedFillOptions::kMinRange, SeedFillOptions::kMaxRange);
    // A typed value outside kMinRange..kMaxRange snaps to the nearer bound instead of being
    // rejected.
    range_->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    target_ = new QComboBox(seedFill_);
    // Two empty items whose texts Retranslate sets: index 0 under optionTargetLayer, index 1 under
    // optionTargetShown.
    target_->addItems({QString(), QString()});
    antiAlias_ = new QCheckBox(seedFill_);
    SetUiCaption(antiAlias_, texts, "optionAntiAlias", "ｱﾝﾁｴｲﾘｱｽ(&A)");
    auto *rangeLabel = new QLabel(seedFill_);
    SetUiCaption(rangeLabel, texts, "optionRange", "範囲(&R)");
    rangeLabel->setBuddy(range_);
    auto *targetLabel = new QLabel(seedFill_);
    SetUiCaption(targetLabel, texts, "optionTarget", "対象(&T)");
    targetLabel->setBuddy(target_);
    form->addRow(rangeLabel, range_);
    form->addRow(targetLabel, target_);
    form->addRow(antiAlias_);
    // Every edit writes all three values back through KeepSeedFill.
    connect(range_, &QSpinBox::valueChanged, this, [this] { KeepSeedFill(); });
    connect(target_, &QComboBox::currentIndexChanged, this, [this] { KeepSeedFill(); });
    connect(antiAlias_, &QCheckBox::toggled, this, [this] { KeepSeedFill(); });
    column->addWidget(seedFill_);

    // The tools' lines line up their figures.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto *lines = new QHBoxLayout;
    auto *text = new QVBoxLayout;
    first_ = new QLabel(body);
    second_ = new QLabel(body);
    for (QLabel *line : {first_, second_}) {
        line->setFont(fixed);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text->addWidget(line);
    }
    swatch_ = new QLabel(body);
    swatch_->setFixedSize(24, 24);
    swatch_->setAccessibleName(QStringLiteral("swatch"));
    lines->addLayout(text, 1);
    lines->addWidget(swatch_);
    column->addLayout(lines);
    column->addStretch(1);
    setWidget(body);
    // As tall as its fullest tool needs, so the windows below do not jump as tools change.
    ShowSubModes(10);
    ShowTexts({"", "", 0});
    body->setMinimumHeight(body->sizeHint().height());
    ShowTexts({});
    Retranslate();
}

void OptionWindow::Retranslate()
{
    target_->setItemText(0, UiText(texts_, "optionTargetLayer", "ｱｸﾃｨﾌﾞﾚｲﾔ"));
    target_->setItemText(1, UiText(texts_, "optionTargetShown", "表示画像"));
    // -2 matches no tool, so Refresh rebuilds the buttons with the new names.
    shownTool_ = -2; // the sub-mode buttons are made again
    Refresh();
}

void OptionWindow::Refresh()
{
    const int tool = modes_.CurrentTool();
    const ToolMode mode = modes_.Current();
    // The range, target and anti-aliasing controls show only for the fill group's flood fill or
    // magic wand.
    const bool seedFill = mode.group == tool_group::kFill && (mode.subMode == sub_mode::kFloodFill || mode.subMode == sub_mode::kMagicWand);
    const bool wand = mode.subMode == sub_mode::kMagicWand;
    if (tool != shownTool_)
        ShowSubModes(tool);
    if (QAbstractButton *button = subModeButtons_->button(mode.subMode); button && !button->isChecked())
        button->setChecked(true);
    // Settings are reloaded only when the panel was hidden or switches between bucket and wand, so
    // values edited while it shows are not overwritten.
    if (seedFill && (seedFill_->isHidden() || wand != shownWand_))
        ShowSeedFill(wand);
    seedFill_->setVisible(seedFill);
}

void OptionWindow::ShowSubModes(int tool)
{
    shownTool_ = tool;
    // Old buttons are removed and deleted before the new set is made.
    for (QAbstractButton *button : subModeButtons_->buttons()) {
        subModeButtons_->removeButton(button);
        delete button;
    }
    const std::vector<int32_t> offered = SubModesOfTool(tool);
    // The group comes from kTools for a tool that offers sub-modes; when it offers none the loop
    // makes no buttons and the row is hidden.
    const uint8_t group = offered.empty() ? modes_.Group() : kTools[size_t(tool)].group;
    for (const int32_t subMode : offered) {
        const ToolMode mode{group, subMode};
        // Sub-modes without a name get no button.
        if (SubModeName(mode).empty())
            continue;
        auto *button = new QToolButton(subModes_);
        button->setText(UiText(texts_, SubModeNameId(mode), SubModeName(mode)));
        button->setCheckable(true);
        button->setAutoRaise(true);
        subModeButtons_->addButton(button, subMode);
        subModeRow_->addWidget(button);
    }
    subModes_->setVisible(!subModeButtons_->buttons().isEmpty());
}

void OptionWindow::ShowSeedFill(bool wand)
{
    shownWand_ = wand;
    // refreshing_ keeps the setters' signals from writing half-loaded values back through
    // KeepSeedFill. A target of 1 selects index 1; any other value selects 0.
    refreshing_ = true;
    range_->setValue(wand ? settings_.wandLimit : settings_.fillLimit);
    target_->setCurrentIndex((wand ? settings_.wandTarget : settings_.fillTarget) == 1 ? 1 : 0);
    antiAlias_->setChecked(wand ? settings_.wandAntiAlias : settings_.fillAntiAlias);
    refreshing_ = false;
}

void OptionWindow::KeepSeedFill()
{
    if (refreshing_)
        return;
    (shownWand_ ? settings_.wandLimit : settings_.fillLimit) = range_->value();
    (shownWand_ ? settings_.wandTarget : settings_.fillTarget) = target_->currentIndex();
    (shownWand_ ? settings_.wandAntiAlias : settings_.fillAntiAlias) = antiAlias_->isChecked();
}

void OptionWindow::ShowTexts(const OptionTexts &texts)
{
    first_->setText(FromUtf8(texts.first));
    second_->setText(FromUtf8(texts.second));
    if (texts.swatch)
        swatch_->setStyleSheet(QStringLiteral("background-color: #%1; border: 1px solid black;")
                                   .arg(*texts.swatch & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    else
        swatch_->setStyleSheet(QString());
    swatch_->setVisible(texts.swatch.has_value());
}

} // namespace pv
