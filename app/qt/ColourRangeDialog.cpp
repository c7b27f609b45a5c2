// The colour-range dialog.
#include "ColourRangeDialog.h"

#include "UiText.h"

#include "document/TPaper.h"

#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <functional>
#include <vector>

namespace pv {

namespace {

// A choice's language-table id and its built-in Japanese text.
struct ChoiceText {
    const char *id, *text;
};
// In the order of the values they stand for.
constexpr ChoiceText kTargets[] = {{"colourRangeTargetLayer", "アクティブレイヤ"}, {"colourRangeTargetShown", "表示画像"}};
// ShowPick indexes these rows by PickMode, and the combo's index is cast back to PickMode, so
// their order decides what each choice does.
constexpr ChoiceText kPickModes[] = {
    {"colourRangePickNew", "新規"}, {"colourRangePickAdd", "追加"}, {"colourRangePickSubtract", "削除"}};
// The combo's index is cast straight to ColourRangeDisplay, and the memory keeps it the same way.
constexpr ChoiceText kDisplays[] = {{"colourRangeGrey", "グレースケール"},
                                    {"colourRangeOverWhite", "カラー（背景 白）"},
                                    {"colourRangeOverBlack", "カラー（背景 黒）"}};

// One item per row, in order, with the row at chosen selected; items are translated through the
// language table.
QComboBox *Choices(QWidget *parent, const LanguageTable &texts, std::span<const ChoiceText> choices, int chosen,
                   const char *objectName)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    for (const ChoiceText &choice : choices)
        box->addItem(UiText(texts, choice.id, choice.text));
    box->setCurrentIndex(chosen);
    return box;
}

// pixels must hold width times height values, row after row; RGB32 ignores the top byte, so the
// pictures draw opaque.
QImage PictureImage(const std::vector<uint32_t> &pixels, int32_t width, int32_t height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int32_t y = 0; y < height; ++y)
        std::copy_n(pixels.data() + size_t(y) * size_t(width), width, reinterpret_cast<uint32_t *>(image.scanLine(y)));
    return image;
}

} // namespace

// A box showing a picture in its middle; a left click on the picture reports the picture point.
class PickBox : public QFrame {
public:
    // The frame style draws a plain border, and the two extra pixels leave room for it around a
    // kBoxSide square.
    PickBox(QWidget *parent, std::function<void(QPoint, Qt::KeyboardModifiers)> picked)
        : QFrame(parent), picked_(std::move(picked))
    {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setFixedSize(ColourRangeDialog::kBoxSide + 2, ColourRangeDialog::kBoxSide + 2);
        setCursor(Qt::PointingHandCursor);
    }
    void Show(QImage picture)
    {
        picture_ = std::move(picture);
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The frame is painted first, then the picture over the middle of it.
        QFrame::paintEvent(event);
        QPainter(this).drawImage(Corner(), picture_);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // The point is sent relative to the picture's corner and can fall outside the picture; the
        // receiver decides what such a point means.
        if (event->button() == Qt::LeftButton)
            picked_(event->position().toPoint() - Corner(), event->modifiers());
    }

private:
    // Centres the picture in the contents: contents of 100×100 and a picture of 100×60 put the
    // corner 20 pixels down.
    QPoint Corner() const
    {
        const QRect inside = contentsRect();
        const QSize margin = inside.size() - picture_.size();
        return inside.topLeft() + QPoint(margin.width() / 2, margin.height() / 2);
    }

    // Both boxes share one receiver, and both pictures come from the same preview at the same
    // size, so a click on either box picks the same pixel.
    std::function<void(QPoint, Qt::KeyboardModifiers)> picked_;
    QImage picture_;
};

// The picks start from the pen colour and the range remembered last; memory is held by reference
// and written only when OK is accepted.
ColourRangeDialog::ColourRangeDialog(QWidget *parent, const TPaper &paper, const LanguageTable &texts,
                                     uint32_t penColour, SelectionDialogMemory &memory)
    : CommandDialog(parent, UiText(texts, "colourRange", "色域選択"), paper.Messages()), paper_(paper), texts_(texts),
      penColour_(penColour), memory_(memory), picks_(penColour, memory.colourRangeRange)
{
    // Both boxes report their clicks to Picked.
    const auto picked = [this](QPoint at, Qt::KeyboardModifiers keys) { Picked(at, keys); };
    auto *boxes = new QWidget(this);
    auto *grid = new QGridLayout(boxes);
    grid->setContentsMargins(0, 0, 0, 0);
    source_ = new PickBox(boxes, picked);
    source_->setObjectName(QStringLiteral("colourRangeSource"));
    result_ = new PickBox(boxes, picked);
    result_->setObjectName(QStringLiteral("colourRangeResult"));
    grid->addWidget(new QLabel(UiText(texts, "colourRangeSource", "元画像"), boxes), 0, 0);
    grid->addWidget(new QLabel(UiText(texts, "colourRangeResult", "選択範囲"), boxes), 0, 1);
    grid->addWidget(source_, 1, 0);
    grid->addWidget(result_, 1, 1);
    Form().addRow(boxes);

    auto *pickRow = new QWidget(this);
    auto *pickLine = new QHBoxLayout(pickRow);
    pickLine->setContentsMargins(0, 0, 0, 0);
    pickedColour_ = new QLabel(pickRow);
    pickedColour_->setObjectName(QStringLiteral("colourRangePicked"));
    pickedColour_->setFixedSize(40, 20);
    pickedColour_->setFrameStyle(QFrame::Box | QFrame::Plain);
    pickedColour_->setAutoFillBackground(true);
    pickedMode_ = new QLabel(pickRow);
    pickedMode_->setObjectName(QStringLiteral("colourRangePickedMode"));
    pickLine->addWidget(pickedColour_);
    pickLine->addWidget(pickedMode_);
    pickLine->addStretch();
    Form().addRow(UiText(texts, "colourRangePicked", "選択中の色"), pickRow);

    // Target and display come back from memory, but the pick mode always starts as New.
    target_ = Choices(this, texts, kTargets, int(memory.colourRangeTarget), "colourRangeTarget");
    AddRow(UiText(texts, "colourRangeTarget", "対象(&T)"), target_);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("colourRangeSlider"));
    // 0..255 is exactly the range a uint8_t holds.
    slider_->setRange(0, 255);
    slider_->setValue(picks_.Range());
    rangeBox_ = new QLineEdit(QString::number(picks_.Range()), this);
    rangeBox_->setObjectName(QStringLiteral("colourRangeBox"));
    // Three characters are enough for "255".
    rangeBox_->setMaxLength(3);
    // Wide enough for four digits plus a 12-pixel margin.
    rangeBox_->setFixedWidth(rangeBox_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    auto *rangeRow = new QWidget(this);
    auto *rangeLine = new QHBoxLayout(rangeRow);
    rangeLine->setContentsMargins(0, 0, 0, 0);
    rangeLine->addWidget(slider_);
    rangeLine->addWidget(rangeBox_);
    AddRow(UiText(texts, "colourRangeRange", "適用範囲（&R）"), slider_, rangeRow);
    pickMode_ = Choices(this, texts, kPickModes, int(PickMode::New), "colourRangePickMode");
    AddRow(UiText(texts, "colourRangePick", "色選択（&S）"), pickMode_);
    display_ = Choices(this, texts, kDisplays, int(memory.colourRangeDisplay), "colourRangeDisplay");
    AddRow(UiText(texts, "colourRangeDisplay", "選択範囲の表示(&P)"), display_);
    auto *reset = new QPushButton(UiText(texts, "colourRangeReset", "ﾘｾｯﾄ"), this);
    reset->setObjectName(QStringLiteral("colourRangeReset"));
    reset->setAutoDefault(false);
    Form().addRow(reset);

    connect(target_, &QComboBox::currentIndexChanged, this, [this] { TargetChanged(); });
    // setText does not raise textEdited, so moving the slider never loops back through the box's
    // handler.
    connect(slider_, &QSlider::valueChanged, this, [this](int range) {
        rangeBox_->setText(QString::number(range));
        RangeChanged(uint8_t(range));
    });
    // The slider follows a typed range once it reads; OK says what is wrong with one that does not.
    connect(rangeBox_, &QLineEdit::textEdited, this, [this](const QString &typed) {
        uint8_t range = 0;
        // A text that does not read, such as one being typed, leaves the slider and picks as they
        // were.
        if (CheckColorRangeText(typed.toStdString(), range))
            return;
        // Blocked so the slider's own handler does not rewrite the text being typed or recompute a
        // second time.
        const QSignalBlocker quiet(slider_);
        slider_->setValue(range);
        RangeChanged(range);
    });
    connect(pickMode_, &QComboBox::currentIndexChanged, this, [this](int mode) { picks_.SetMode(PickMode(mode)); });
    connect(display_, &QComboBox::currentIndexChanged, this, [this] { ShowResult(); });
    connect(reset, &QPushButton::clicked, this, [this] { Reset(); });
    // Installs Check as the dialog's check; the text it returns is the problem reported.
    check = [this] { return Check(); };
    // TargetChanged makes the preview, which every handler above dereferences, so it must run
    // before the dialog takes any input.
    ShowPick(penColour, PickMode::New);
    TargetChanged();
}

ColorRangeTarget ColourRangeDialog::Target() const { return ColorRangeTarget(target_->currentIndex()); }

// A new target means a new source picture, so the preview is rebuilt and the coverage is
// recomputed from every entry.
void ColourRangeDialog::TargetChanged()
{
    preview_.emplace(paper_, Target(), kBoxSide);
    preview_->Recompute(picks_.Entries());
    ShowSource();
    ShowResult();
}

// The range affects every entry, so the whole coverage is recomputed rather than applying one
// entry.
void ColourRangeDialog::RangeChanged(uint8_t range)
{
    picks_.SetRange(range);
    preview_->Recompute(picks_.Entries());
    ShowResult();
}

void ColourRangeDialog::Picked(QPoint at, Qt::KeyboardModifiers keys)
{
    // A click outside the picture finds no pixel and is ignored.
    const std::optional<uint32_t> pixel = preview_->PixelAt(at.x(), at.y());
    if (!pixel)
        return;
    // Shift and Control are passed on for the picks to decide how the click adds to or takes from
    // the selection.
    const SPickOutcome outcome = picks_.Pick(*pixel, keys & Qt::ShiftModifier, keys & Qt::ControlModifier);
    switch (outcome.result) {
    case PickResult::Ignored: return;
    // A refused pick is warned of and changes nothing.
    case PickResult::Refused: paper_.Messages().Warning(outcome.message); return;
    case PickResult::Restarted:
        // A restart replaces every entry, so the coverage is rebuilt from the start and the
        // display shows New.
        preview_->Recompute(picks_.Entries());
        ShowPick(*pixel, PickMode::New);
        break;
    case PickResult::Appended:
        // The entries before it gave the coverage shown; the new one applies over it.
        preview_->Apply(picks_.Entries().back());
        // The entry's add flag, not the combo, says whether the new colour added or took away.
        ShowPick(*pixel, picks_.Entries().back().add ? PickMode::Add : PickMode::Subtract);
        break;
    }
    ShowResult();
}

// Returns to the pen colour alone; the blockers keep the combo and slider handlers from calling
// SetMode and RangeChanged while the controls are set back.
void ColourRangeDialog::Reset()
{
    picks_.Reset(penColour_);
    {
        const QSignalBlocker quietMode(pickMode_), quietSlider(slider_);
        pickMode_->setCurrentIndex(int(picks_.Mode()));
        slider_->setValue(picks_.Range());
    }
    // Set outside the blockers: setText raises no textEdited, so the box needs none.
    rangeBox_->setText(QString::number(picks_.Range()));
    preview_->Recompute(picks_.Entries());
    ShowPick(penColour_, PickMode::New);
    ShowResult();
}

void ColourRangeDialog::ShowPick(uint32_t colour, PickMode mode)
{
    QPalette palette = pickedColour_->palette();
    // The top byte of the colour may be 0, so it is made opaque before it is shown.
    palette.setColor(QPalette::Window, QColor::fromRgb(colour | 0xFF000000));
    pickedColour_->setPalette(palette);
    const ChoiceText &name = kPickModes[int(mode)];
    pickedMode_->setText(UiText(texts_, "colourRangePickedMode", "選択モード：") + UiText(texts_, name.id, name.text));
}

void ColourRangeDialog::ShowSource()
{
    source_->Show(PictureImage(preview_->SourcePicture(), preview_->Width(), preview_->Height()));
}

void ColourRangeDialog::ShowResult()
{
    const auto display = ColourRangeDisplay(display_->currentIndex());
    result_->Show(PictureImage(preview_->CoveragePicture(display), preview_->Width(), preview_->Height()));
}

// Memory is written only once the range box reads, so a refused OK leaves it as it was and puts
// the focus on the box.
std::optional<std::string> ColourRangeDialog::Check()
{
    uint8_t range = 0;
    if (std::optional<std::string> problem = CheckColorRangeText(rangeBox_->text().toStdString(), range)) {
        rangeBox_->setFocus();
        return problem;
    }
    // The box's text decides the range even when the slider last showed another value.
    picks_.SetRange(range);
    memory_.colourRangeTarget = Target();
    memory_.colourRangeRange = range;
    memory_.colourRangeDisplay = ColourRangeDisplay(display_->currentIndex());
    return std::nullopt;
}

} // namespace pv
