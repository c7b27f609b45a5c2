// The size rows of the paper and layer dialogs.
#include "SizeBoxes.h"

#include "CommandDialog.h"
#include "UiText.h"

#include "app/DialogNumbers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace pv {

// Rows go into the dialog's form in this order: the starting size, the width box, the height box,
// then the keep box when offerKeep is set. Follow is connected only in that case, so it never
// meets a null keep_.
SizeBoxes::SizeBoxes(CommandDialog &dialog, const LanguageTable &texts, PixelSize start, bool offerKeep)
    : dialog_(dialog), start_(start)
{
    dialog.Form().addRow(new QLabel(
        UiText(texts, "sizeNow", "現在のサイズ: %1 × %2").arg(start.width).arg(start.height), &dialog));
    const QString unit = UiText(texts, "sizeUnit", "ピクセル");
    width_ = dialog.AddBox(UiText(texts, "sizeWidth", "幅(&W)"), QString::number(start.width), "sizeWidth", unit);
    height_ = dialog.AddBox(UiText(texts, "sizeHeight", "高さ(&H)"), QString::number(start.height), "sizeHeight", unit);
    if (offerKeep) {
        keep_ = new QCheckBox(UiText(texts, "sizeKeepProportions", "縦横比を保持(&K)"), &dialog);
        keep_->setObjectName(QStringLiteral("keepProportions"));
        keep_->setChecked(true);
        dialog.Form().addRow(keep_);
        // textEdited comes only from the user's typing, not from setText, so the box Follow writes
        // into does not fire back and the two boxes never chase each other.
        connect(width_, &QLineEdit::textEdited, this,
                [this] { Follow(*width_, *height_, start_.width, start_.height); });
        connect(height_, &QLineEdit::textEdited, this,
                [this] { Follow(*height_, *width_, start_.height, start_.width); });
    }
    // Width starts focused and selected, so typing replaces its number at once.
    width_->setFocus();
    width_->selectAll();
}

void SizeBoxes::Follow(const QLineEdit &typed, QLineEdit &other, int32_t typedStart, int32_t otherStart)
{
    if (!keep_->isChecked() || typedStart < 1)
        return;
    // Only a side that reads as a size moves the other; OK says what is wrong with one that does not.
    const BoxValue side = ReadNumberBox(typed.text().toStdString(), {"", 1, INT32_MAX});
    if (side.value)
        other.setText(QString::number(ProportionalSide(*side.value, typedStart, otherStart)));
}

std::optional<PixelSize> SizeBoxes::Ask(int32_t maxSide)
{
    PixelSize size = start_;
    // The check runs when OK is pressed. Keep is given size, which is captured by reference and
    // lives only until Ask returns.
    dialog_.check = [&] {
        return Keep(ReadSizeBoxes(width_->text().toStdString(), height_->text().toStdString(), maxSide), size);
    };
    // An unchanged size counts as no change: starting at 640 × 480 and pressing OK on 640 × 480
    // gives nothing, just as a cancel does.
    if (dialog_.exec() != QDialog::Accepted || (size.width == start_.width && size.height == start_.height))
        return std::nullopt;
    return size;
}

} // namespace pv
