// The selection's dialogs, each opened over parent for the picture of a canvas window and applied
// on OK as one recorded operation of its paper: growing or shrinking the selection by a number of
// pixels ("選択範囲を拡張", "選択範囲を縮小"), and a new selection from picked colours ("色域選択").
// Each does nothing and returns false while the window allows no editing; each returns true when
// the picture changed; Cancel changes nothing. What the dialogs keep for their next opening lives
// in the caller's memory.
#pragma once

#include "app/LanguageTable.h"
#include "app/SelectionForms.h"

#include <cstdint>

class QWidget;

namespace pv {

class CanvasWindow;

// By 1..32 pixels (the amount confirmed last at first); only while the selection holds an image.
bool ResizeSelectionCommand(QWidget *parent, CanvasWindow &canvas, const LanguageTable &texts, bool grow,
                            SelectionDialogMemory &memory);
// The colours picked from the active layer or the displayed image, starting with the pen's
// colour (pixel form), previewed as they are picked; the new selection replaces the current one
// and is shown and enabled, as a selection tool's is. A result that selects nothing changes
// nothing.
bool ColourRangeCommand(QWidget *parent, CanvasWindow &canvas, const LanguageTable &texts, uint32_t penColour,
                        SelectionDialogMemory &memory);

} // namespace pv
