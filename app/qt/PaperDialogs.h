// The paper's dialogs, each opened over parent for the picture of a canvas window and applied
// on OK as one recorded operation of its paper: the canvas size with the place the old picture
// takes in it, the whole picture resampled to a new size, and the resolution in dots per inch.
// Each does nothing and returns false while the window allows no editing; each returns true
// when the picture changed; Cancel, or OK with the values the picture already has, changes
// nothing.
#pragma once

#include "app/LanguageTable.h"

class QWidget;

namespace pv {

class CanvasWindow;

// Width and height 1..10,000 pixels, and the anchor chosen on a 3 x 3 grid (the centre at first).
bool ResizePaperCommand(QWidget *parent, CanvasWindow &canvas, const LanguageTable &texts);
// Width and height 1..10,000 pixels, proportions kept unless unchecked; every layer and mask is
// resampled.
bool ResamplePaperCommand(QWidget *parent, CanvasWindow &canvas, const LanguageTable &texts);
// 72..600 pixels per inch (72 offered when the picture has none). The resolution is not part of
// the recording; the picture is marked as changed so that it is saved.
bool PaperDpiCommand(QWidget *parent, CanvasWindow &canvas, const LanguageTable &texts);

} // namespace pv
