// The system clipboard through QClipboard: a copy goes out as an ordinary PNG picture for other
// programs and as the exact bytes of its formats (the packed DIB, so alpha survives, the layer
// record, the clip box) under this program's own MIME types; a paste takes those bytes back,
// or the picture another program put there (PNG, BMP, JPEG) as a 32-bit DIB.
#pragma once

#include "canvas/ClipboardCommands.h"

namespace pv {

void PutOnClipboard(const ClipboardFormats &copy);
// What the clipboard offers; no DIB when it holds no picture.
ClipboardFormats TakeFromClipboard();
bool ClipboardHasPicture();

} // namespace pv
