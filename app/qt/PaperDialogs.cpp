// The paper's dialogs: canvas size, resampling and resolution.
#include "PaperDialogs.h"

#include "CommandDialog.h"
#include "SizeBoxes.h"
#include "UiText.h"

#include "app/PaperForms.h"
#include "canvas/qt/CanvasWindow.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLineEdit>
#include <QToolButton>

namespace pv {
namespace {

// Copy every layer attribute into the resized layers, not only the name.
constexpr int kKeepLayerAttributes = 1;

// The grid of nine buttons that place the old picture in the new canvas; the chosen one is
// filled.
class AnchorGrid : public QWidget {
public:
    // Builds nine checkable buttons in one exclusive group, three rows by three columns. Each
    // button's group id is the anchor value AnchorAt gives for its row and column, so Anchor() can
    // return the checked id directly.
    explicit AnchorGrid(QWidget *parent) : QWidget(parent)
    {
        auto *grid = new QGridLayout(this);
        grid->setSpacing(2);
        grid->setContentsMargins(0, 0, 0, 0);
        group_.setExclusive(true);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                const int anchor = AnchorAt(row, column);
                auto *button = new QToolButton(this);
                button->setObjectName(QStringLiteral("anchor%1").arg(anchor));
                button->setCheckable(true);
                button->setFixedSize(28, 28);
                grid->addWidget(button, row, column);
                group_.addButton(button, anchor);
            }
        // This is connected before the centre is checked below. That setChecked emits idToggled,
        // so the centre gets its mark at once; checked first, the grid would open with no button
        // filled.
        connect(&group_, &QButtonGroup::idToggled, this, [this](int, bool) { ShowChoice(); });
        group_.button(kCentreAnchor)->setChecked(true);
    }
    // The group is exclusive and the centre is checked at construction, so clicks always leave one
    // button checked. This therefore returns one of the AnchorAt ids, never QButtonGroup's -1.
    int Anchor() const { return group_.checkedId(); }
    // Read when the dialog row is built, so this is the centre button then; a later choice does
    // not change what AddRow was given.
    QWidget *Chosen() const { return group_.checkedButton(); }

private:
    // Each click emits idToggled twice, once for the button unchecked and once for the one
    // checked. Rewriting all buttons each time makes both calls end in the same state.
    void ShowChoice()
    {
        for (QAbstractButton *button : group_.buttons())
            button->setText(button->isChecked() ? QStringLiteral("■") : QString());
    }

    // A plain member, not a widget child, so it lives exactly as long as the grid; the buttons
    // themselves are children of this widget.
    QButtonGroup group_;
};

} // namespace

// False when editing is not allowed, when Ask gives no size, or when ResizeCanvas reports failure.
bool ResizePaperCommand(QWidget *parent, CanvasWindow &canvas, const LanguageTable &texts)
{
    if (!canvas.EditAllowed())
        return false;
    TPaper &paper = canvas.Paper();
    CommandDialog dialog(parent, UiText(texts, "paperSize", "用紙サイズの変更"), paper.Messages());
    // The final flag is false here and true in ResamplePaperCommand; that is the only difference
    // in how the two dialogs build their size boxes.
    SizeBoxes sizes(dialog, texts, {paper.Width(), paper.Height()}, false);
    // Parented to the dialog, so it is freed with the stack-held dialog when this function
    // returns.
    auto *anchors = new AnchorGrid(&dialog);
    dialog.AddRow(UiText(texts, "paperSizeAnchor", "基準位置(&A)"), anchors->Chosen(), anchors);
    const std::optional<PixelSize> size = sizes.Ask(TPaper::kMaxCanvasSide);
    // ResizeCanvas runs only when Ask produced a size; the anchor is read after the dialog closed,
    // so the last choice is used.
    return size && paper.ResizeCanvas(canvas.WorkImage(), size->width, size->height, anchors->Anchor(),
                                      kKeepLayerAttributes, true);
}

bool ResamplePaperCommand(QWidget *parent, CanvasWindow &canvas, const LanguageTable &texts)
{
    if (!canvas.EditAllowed())
        return false;
    TPaper &paper = canvas.Paper();
    CommandDialog dialog(parent, UiText(texts, "paperResample", "画像サイズの変更"), paper.Messages());
    SizeBoxes sizes(dialog, texts, {paper.Width(), paper.Height()}, true);
    const std::optional<PixelSize> size = sizes.Ask(TPaper::kMaxCanvasSide);
    // As in ResizePaperCommand, ResampleImage runs only when a size came back.
    return size && paper.ResampleImage(canvas.WorkImage(), size->width, size->height, kResampleOption, false, true);
}

bool PaperDpiCommand(QWidget *parent, CanvasWindow &canvas, const LanguageTable &texts)
{
    if (!canvas.EditAllowed())
        return false;
    TPaper &paper = canvas.Paper();
    // now can differ from paper.resolution, so accepting the dialog unedited can still change the
    // paper.
    const int32_t now = OfferedResolution(paper.resolution);
    CommandDialog dialog(parent, UiText(texts, "paperDpi", "解像度の変更"), paper.Messages());
    QLineEdit *box = dialog.AddBox(UiText(texts, "paperDpiBox", "解像度(&R)"), QString::number(now), "paperDpi",
                                   UiText(texts, "paperDpiUnit", "pixels/inch"));
    int32_t dpi = now;
    // The lambda captures box and dpi by reference, so it must not outlive this call. dpi starts
    // as now, so an accept that never changes it applies the offered value.
    dialog.check = [&] { return Keep(ReadResolutionBox(box->text().toStdString()), dpi); };
    // Checked in order: accepted, then differing, then set. Example: resolution 0 offered as 72
    // and accepted unchanged gives dpi 72, which is not 0, so SetResolution(72) runs; an accepted
    // value equal to the current one returns false and leaves the picture unmarked.
    if (dialog.exec() != QDialog::Accepted || dpi == paper.resolution || !paper.SetResolution(dpi))
        return false;
    paper.SetModified(true); // the resolution is saved with the picture
    return true;
}

} // namespace pv
