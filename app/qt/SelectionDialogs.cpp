// The selection's dialogs: grow, shrink and colour range.
#include "SelectionDialogs.h"

#include "ColourRangeDialog.h"
#include "CommandDialog.h"
#include "UiText.h"

#include "canvas/qt/CanvasWindow.h"

#include <QLineEdit>

namespace pv {

// False when editing is not allowed, when there is no current mask or it has no image, on Cancel,
// or when MaskCommand fails.
bool ResizeSelectionCommand(QWidget *parent, CanvasWindow &canvas, const LanguageTable &texts, bool grow,
                            SelectionDialogMemory &memory)
{
    if (!canvas.EditAllowed())
        return false;
    TPaper &paper = canvas.Paper();
    const CMaskData *selection = paper.CurrentMask();
    if (!selection || !selection->Image())
        return false;
    // A reference into memory: grow and shrink each remember their own width, and it is written
    // only on OK.
    int32_t &kept = grow ? memory.growBy : memory.shrinkBy;
    CommandDialog dialog(parent,
                         grow ? UiText(texts, "selectionGrow", "選択範囲を拡張") : UiText(texts, "selectionShrink", "選択範囲を縮小"),
                         paper.Messages());
    QLineEdit *box = dialog.AddBox(UiText(texts, "selectionSteps", "幅(&W)"), QString::number(kept), "selectionSteps",
                                   UiText(texts, "sizeUnit", "ピクセル"));
    box->setMaxLength(kSelectionStepsLength);
    box->setFocus();
    box->selectAll();
    // The check writes through references to box and steps, so it is valid only during exec below.
    int32_t steps = kept;
    dialog.check = [&] { return Keep(ReadSelectionStepsBox(box->text().toStdString()), steps); };
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Stored before the command runs, so the width is remembered even if MaskCommand then fails.
    kept = steps;
    // The current mask index goes in the first field and the width in the third.
    return paper.MaskCommand(grow ? events::PacketId::InflateSelectionBy : events::PacketId::DeflateSelectionBy,
                             {uint16_t(paper.Masks().CurrentIndex()), 0, steps, 0}, true);
}

bool ColourRangeCommand(QWidget *parent, CanvasWindow &canvas, const LanguageTable &texts, uint32_t penColour,
                        SelectionDialogMemory &memory)
{
    if (!canvas.EditAllowed())
        return false;
    TPaper &paper = canvas.Paper();
    // The dialog receives memory itself, so what it keeps for the next opening is decided inside
    // it.
    ColourRangeDialog dialog(parent, paper, texts, penColour, memory);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Shown and limiting painting before its step is recorded, as a selection tool's new selection.
    const uint8_t before = paper.SelectionFlags();
    paper.SetSelectionFlags(UndoPaper::kSelectionVisible | UndoPaper::kSelectionEnabled);
    if (paper.ColorRangeSelect(dialog.Entries(), dialog.Target(), true))
        return true;
    // A failed selection leaves the flags as they were before the dialog.
    paper.SetSelectionFlags(before);
    return false;
}

} // namespace pv
