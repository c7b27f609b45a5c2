// The grow and shrink dialogs' box.
#include "app/SelectionForms.h"

#include "document/TPaper.h"

namespace pv {

BoxValue ReadSelectionStepsBox(std::string_view text)
{
    return ReadNumberBox(text, {"幅", 1, TPaper::kMaxInflateSteps, kEmptyBox});
}

} // namespace pv
