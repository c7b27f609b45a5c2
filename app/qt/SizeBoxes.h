// The size rows of the paper and layer dialogs: the size the dialog starts from, then width and
// height boxes in pixels filled with it, and, where proportions make sense, "縦横比を保持(&K)":
// while it is checked, a side typed sets the other in the proportions of the starting size.
#pragma once

#include "app/CAppProfile.h"

#include <QObject>

#include <optional>

class QCheckBox;
class QLineEdit;

namespace pv {

class CommandDialog;
class LanguageTable;

// Made on the stack beside its dialog, for as long as the dialog runs.
class SizeBoxes : public QObject {
public:
    SizeBoxes(CommandDialog &dialog, const LanguageTable &texts, PixelSize start, bool offerKeep);
    // Runs the dialog, whose OK checks that each side is 1..maxSide: the size chosen, or nothing
    // when the dialog was cancelled or the size is the one it started from.
    std::optional<PixelSize> Ask(int32_t maxSide);

private:
    // The other box follows a side typed while proportions are kept.
    void Follow(const QLineEdit &typed, QLineEdit &other, int32_t typedStart, int32_t otherStart);

    CommandDialog &dialog_;
    PixelSize start_;
    QLineEdit *width_ = nullptr, *height_ = nullptr;
    QCheckBox *keep_ = nullptr;
};

} // namespace pv
