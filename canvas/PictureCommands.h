// The commands of the command table that change the active picture through one operation of
// its paper — the whole picture's flips and turns, the paper colour, the selection and the
// mask list, new layers by kind, merging, showing and hiding, the layer masks, a layer's flips
// and quarter turns — toolkit-free, so that the menus, the layer and selection windows, the
// canvas's keys and the tests go through the same rules. Each is recorded, and asks or warns
// through the paper's messages.
#pragma once

#include "app/ActionTable.h"
#include "document/TPaper.h"

namespace pv {

inline constexpr const char *kDeleteWithoutUndo = "ｱﾝﾄﾞｩ出来ませんが、よろしいですか？";

// Whether the command is one of these.
bool IsPictureCommand(ActionId id);
// Runs it on the active layer and the current selection with record; false when it is none of
// these, when the picture has nothing it could work on (the selection commands that grow,
// shrink, cut or copy need a selection with an image) or when it changed nothing. Whether the
// picture may be edited now is the caller's to ask first.
bool RunPictureCommand(ActionId id, TPaper &paper, TFlowImage &image, const TStroke &pen);

} // namespace pv
