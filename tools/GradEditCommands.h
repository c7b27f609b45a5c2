// GradEditCommands: the gradation editor's commands as operations on the ramp being edited.
// Each returns false, leaving the ramp as it was, when it cannot be carried out; the editor
// then shows kGradEditFailed. `selected` is the slot of the selected stop.
#pragma once

#include "tools/CColorSlotGroup.h"

#include <string>

namespace pv {

inline constexpr const char *kGradEditFailed = "操作に失敗しました！";

// A click on the track of a ramp that cannot grow adds nothing and says so.
bool RampCanGrow(const CColorSlotGroup &ramp);
// "これ以上色を追加できません！"
std::string CannotAddStopMessage();

enum class Side { Left, Right };

// Inserts a stop at `position` in front of stop `before` with the ramp's own colour and
// opacity there, so the ramp looks the same; returns its slot or -1.
int InsertRampColour(CColorSlotGroup &ramp, int before, int32_t position);
// parts - 1 stops at equal distances between the selected stop and its right neighbour.
bool SplitRight(CColorSlotGroup &ramp, int selected, int parts);
bool MoveToMiddle(CColorSlotGroup &ramp, int selected);
// The selected stop moves onto its neighbour, making a hard edge.
bool JoinWith(CColorSlotGroup &ramp, int selected, Side side);
// The second stop of the selected joined pair moves 100 to the right of the first.
bool Unjoin(CColorSlotGroup &ramp, int selected);
bool CopyFrom(CColorSlotGroup &ramp, int selected, Side side);
bool SwapWith(CColorSlotGroup &ramp, int selected, Side side);
// The ramp reversed end to end.
bool MirrorAll(CColorSlotGroup &ramp);

} // namespace pv
