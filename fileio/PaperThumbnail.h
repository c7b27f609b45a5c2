// The thumbnail of a picture for file browsers and the open dialogs: the paper's composite,
// without the grid, scaled to 256 along the longer side, opaque, scrambled (form 2).
#pragma once

#include "document/TPaper.h"
#include "events/EventFile.h"

namespace pv::fileio {

// A shown grid is taken off the composite for the thumbnail and drawn again after it.
events::EventThumbnail PaperThumbnail(TPaper &paper);

} // namespace pv::fileio
