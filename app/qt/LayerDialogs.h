// The active layer's dialogs, each opened over parent for the picture of a canvas window and
// applied on OK as one recorded operation of its paper: a new layer with its name, blend mode,
// opacity and fill; the active layer turned by an angle; the active layer scaled to a size.
// Each does nothing and returns false while the window allows no editing; each returns true
// when the picture changed; Cancel, or OK with nothing to change, changes nothing.
#pragma once

#include "app/LanguageTable.h"

class QWidget;

namespace pv {

class CanvasWindow;

// The new layer goes above the active one, as large as the paper; its name box offers the next
// default name, and a name left empty takes it.
bool NewLayerCommand(QWidget *parent, CanvasWindow &canvas, const LanguageTable &texts);
// Degrees -180..180 to hundredths, clockwise on the screen, about the paper's centre.
bool RotateLayerCommand(QWidget *parent, CanvasWindow &canvas, const LanguageTable &texts);
// The layer's image to width x height pixels (each 1..the largest layer side), proportions kept
// unless unchecked.
bool ScaleLayerCommand(QWidget *parent, CanvasWindow &canvas, const LanguageTable &texts);

} // namespace pv
