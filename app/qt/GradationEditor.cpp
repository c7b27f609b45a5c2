// The gradation editor.
#include "GradationEditor.h"

#include "GradationTrack.h"
#include "WindowCommands.h"

#include "tools/GradEditCommands.h"
#include "tools/PercentTables.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace pv {

namespace {

// run returns whether the edit took place. A false result leads Applied to warn.
struct EditCommand {
    const char *id;
    const char *caption;
    bool (*run)(CColorSlotGroup &ramp, int selected);
};

// The commands between the split and the mirror, which need more than the ramp and the stop.
const EditCommand kEditCommands[] = {
    {"gradToMiddle", "左右の中間点へ移動(&R)", MoveToMiddle},
    {"gradJoinRight", "右と結合(&U)", [](CColorSlotGroup &g, int s) { return JoinWith(g, s, Side::Right); }},
    {"gradJoinLeft", "左と結合(&V)", [](CColorSlotGroup &g, int s) { return JoinWith(g, s, Side::Left); }},
    {"gradUnjoin", "結合解除(&W)", Unjoin},
    {"gradCopyLeft", "左からコピー(&T)", [](CColorSlotGroup &g, int s) { return CopyFrom(g, s, Side::Left); }},
    {"gradCopyRight", "右からコピー(&S)", [](CColorSlotGroup &g, int s) { return CopyFrom(g, s, Side::Right); }},
    {"gradSwapLeft", "左と入れ替え(&Y)", [](CColorSlotGroup &g, int s) { return SwapWith(g, s, Side::Left); }},
    {"gradSwapRight", "右と入れ替え(&X)", [](CColorSlotGroup &g, int s) { return SwapWith(g, s, Side::Right); }},
};

// Bounds of the split's part count in the input dialog.
constexpr int kMinParts = 2, kMaxParts = 16;

} // namespace

// Edits are made on the track's ramp. Result returns it with the name from the box, and the
// caller's ramp is not touched through this dialog.
GradationEditor::GradationEditor(QWidget *parent, const CColorSlotGroup &ramp, MessageHost &messages,
                                 const LanguageTable &texts)
    : QDialog(parent), messages_(messages), texts_(texts)
{
    setWindowTitle(UiText(texts, "gradEditor", "グラデーションエディタ"));
    auto *column = new QVBoxLayout(this);

    name_ = new QLineEdit(QString::fromStdString(ramp.name), this);
    name_->setObjectName(QStringLiteral("gradName"));
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(LabelFor(name_, texts, "gradName", "名前(&N)"));
    nameRow->addWidget(name_);
    column->addLayout(nameRow);

    track_ = new GradationTrack(this, ramp);
    Captioned(track_, windowTitle());
    column->addWidget(track_);

    zoom_ = new QComboBox(this);
    zoom_->setObjectName(QStringLiteral("gradZoom"));
    for (const int zoom : GradTrackScale::kZooms)
        zoom_->addItem(QStringLiteral("x %1").arg(zoom));
    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->setObjectName(QStringLiteral("gradScroll"));
    auto *zoomRow = new QHBoxLayout;
    zoomRow->addWidget(LabelFor(zoom_, texts, "gradZoom", "倍率(&Z)"));
    zoomRow->addWidget(zoom_);
    zoomRow->addWidget(Captioned(scroll_, UiText(texts, "gradVisibleRange", "表示範囲")), 1);
    column->addLayout(zoomRow);
    range_ = new QLabel(this);
    range_->setObjectName(QStringLiteral("gradVisibleRange"));
    column->addWidget(range_);

    auto *stopBox = new QGroupBox(UiText(texts, "gradSelectedStop", "選択中の制御点"), this);
    auto *stopRow = new QHBoxLayout(stopBox);
    colour_ = new QToolButton(stopBox);
    colour_->setObjectName(QStringLiteral("gradStopColour"));
    colour_->setText(UiText(texts, "gradStopColour", "色(&C)"));
    colour_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Captioned(colour_, colour_->text());
    opacity_ = new QSpinBox(stopBox);
    opacity_->setObjectName(QStringLiteral("gradStopOpacity"));
    opacity_->setRange(0, 100);
    opacity_->setSuffix(QStringLiteral(" %"));
    position_ = new QLabel(stopBox);
    position_->setObjectName(QStringLiteral("gradStopPosition"));
    stopRow->addWidget(colour_);
    stopRow->addWidget(LabelFor(opacity_, texts, "gradStopOpacity", "不透明度(&A)"));
    stopRow->addWidget(opacity_);
    stopRow->addWidget(LabelFor(position_, texts, "gradStopPosition", "位置"));
    stopRow->addWidget(position_, 1);
    column->addWidget(stopBox);

    menu_ = new QMenu(this);
    menu_->addAction(Command(this, texts, "gradSplitRight", "右側の区間を均等分割(&Q)...", [this] { SplitRight(); }));
    for (const EditCommand &command : kEditCommands)
        menu_->addAction(Command(this, texts, command.id, command.caption,
                                 [this, &command] { Applied(command.run(track_->Ramp(), track_->Selected())); }));
    menu_->addAction(Command(this, texts, "gradMirror", "全て左右反転(&Z)", [this] { MirrorAll(); }));
    auto *create = new QPushButton(UiText(texts, "gradCreate", "作成"), this);
    create->setObjectName(QStringLiteral("gradCreate"));
    // The default button takes Enter.
    create->setDefault(true);
    auto *cancel = new QPushButton(UiText(texts, "gradCancel", "ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("gradCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(MenuButton(this, texts, menu_));
    buttons->addStretch();
    buttons->addWidget(Captioned(create, create->text()));
    buttons->addWidget(Captioned(cancel, cancel->text()));
    column->addLayout(buttons);

    connect(create, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(colour_, &QToolButton::clicked, this, [this] { ChooseColour(); });
    // ShowStop sets this box's value while showing_ is true. Without the guard, merely showing a
    // stop whose opacity is off (shown as 100) would switch its opacity on.
    connect(opacity_, &QSpinBox::valueChanged, this, [this](int percent) {
        if (showing_)
            return;
        ColorStop &stop = track_->Ramp().Stop(track_->Selected());
        // Any opacity the user sets turns the stop's opacity on.
        stop.alpha = PercentToByte(percent);
        stop.alphaEnabled = 1;
        track_->RampChanged();
    });
    // activated fires only on the user's choice, not on programmatic changes.
    connect(zoom_, &QComboBox::activated, this, [this](int choice) {
        // The middle of the view stays where it is.
        const GradTrackScale &scale = track_->Scale();
        const int zoom = GradTrackScale::kZooms[size_t(choice)];
        const int64_t middle = scale.PositionAt(scale.left + scale.width / 2);
        // The view's middle position times the new full width (width × zoom), over kOne, gives its
        // pixel offset; half the width is subtracted. Example: middle at half of kOne, width 400,
        // zoom 2 gives 400 − 200 = 200. The product is formed in 64 bits.
        track_->SetView(zoom, int32_t(middle * scale.width * zoom / GradTrackScale::kOne - scale.width / 2));
    });
    // ShowStop resets the range and value while showing_ is true. The guard keeps those changes
    // from moving the view again.
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) {
        if (!showing_)
            track_->SetView(track_->Scale().zoom, value);
    });
    // Any change in the track refreshes the stop's row, the scroll bar and the range label.
    track_->changed = [this] { ShowStop(); };
    track_->menuAsked = [this](QPoint screen) { menu_->exec(screen); };
    track_->refused = [this](const std::string &message) { messages_.Warning(message); };
    track_->setFocus();
    ShowStop();
}

CColorSlotGroup GradationEditor::Result() const
{
    CColorSlotGroup ramp = track_->Ramp();
    ramp.name = name_->text().toStdString();
    return ramp;
}

void GradationEditor::Applied(bool done)
{
    // A refused edit only warns: the ramp was not changed, so the track is not redrawn.
    if (!done)
        return messages_.Warning(kGradEditFailed);
    track_->RampChanged();
}

void GradationEditor::SplitRight()
{
    bool ok = false;
    // Starts at 2 and allows 2 to 16 in steps of 1. The prompt shows the range, e.g. "[2-16]".
    // Cancel leaves ok false and nothing is split.
    const int parts = QInputDialog::getInt(
        this, UiText(texts_, "gradSplit", "均等分割"),
        UiText(texts_, "gradSplitParts", "分割数(&D)") + QStringLiteral(" [%1-%2]").arg(kMinParts).arg(kMaxParts),
        kMinParts, kMinParts, kMaxParts, 1, &ok);
    if (ok)
        Applied(pv::SplitRight(track_->Ramp(), track_->Selected(), parts));
}

void GradationEditor::MirrorAll()
{
    CColorSlotGroup &ramp = track_->Ramp();
    // The same stop stays selected: the k-th counting stop becomes the k-th from the end.
    int order = 0;
    // Counts the counting stops before the selected one. The walk ends at the selected stop or
    // when NextCounting gives a negative index.
    for (int k = ramp.First(); k >= 0 && k != track_->Selected(); k = ramp.NextCounting(k))
        ++order;
    // Counted before mirroring. Example: with 5 stops and order 3, the mirrored selection is 5 − 1
    // − 3 = 1.
    const int stops = ramp.CountingStops();
    const bool done = pv::MirrorAll(ramp);
    // The selection moves only if the mirror was done.
    if (done)
        track_->Select(stops - 1 - order);
    Applied(done);
}

void GradationEditor::ChooseColour()
{
    ColorStop &stop = track_->Ramp().Stop(track_->Selected());
    // The stop keeps red and blue the other way round from QColor, so they are swapped both ways.
    // The alpha byte is forced opaque for the dialog.
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(SwapRedBlue(stop.colour) | 0xFF000000), this,
                                                 PlainCaption(colour_->text()));
    // Cancel gives an invalid colour, and the stop keeps its colour.
    if (!chosen.isValid())
        return;
    // Only the low 24 bits of the chosen colour are kept, and the top byte is set to 0xFF.
    stop.colour = (SwapRedBlue(chosen.rgb()) & 0xFFFFFF) | 0xFF000000;
    track_->RampChanged();
}

void GradationEditor::ShowStop()
{
    // Held true until the end, so the setValue calls below do not feed back into the stop or the
    // view.
    showing_ = true;
    const ColorStop &stop = track_->Ramp().Stop(track_->Selected());
    QPixmap swatch(24, 14);
    swatch.fill(QColor::fromRgb(SwapRedBlue(stop.colour) | 0xFF000000));
    colour_->setIcon(QIcon(swatch));
    // A stop with opacity off shows as 100 %.
    opacity_->setValue(stop.alphaEnabled ? ByteToPercent(stop.alpha) : 100);
    position_->setText(QString::fromStdString(PositionPercent(stop.position)) + QStringLiteral(" %"));
    const GradTrackScale &scale = track_->Scale();
    // The range and page step come from the track's scale, so the thumb's length stands for the
    // visible width.
    scroll_->setRange(0, scale.ScrollMaximum());
    scroll_->setPageStep(scale.width);
    scroll_->setValue(scale.scroll);
    range_->setText(QStringLiteral("%1 : %2 % - %3 %")
                        .arg(UiText(texts_, "gradVisibleRange", "表示範囲"),
                             QString::fromStdString(PositionPercent(scale.FirstVisible())),
                             QString::fromStdString(PositionPercent(scale.LastVisible()))));
    showing_ = false;
}

} // namespace pv
