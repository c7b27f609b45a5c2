// Opening a picture file into a new paper and saving a paper by the extension of its path, as
// the file commands do them; the windows, dialogs and messages are the caller's.
#pragma once

#include "fileio/FileKinds.h"
#include "document/TPaper.h"

#include "pixkit.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace pv {

struct OpenReport {
    bool opened = false;
    std::string problem; // what to show when it did not open
};

// A picture file of the kind its name was found to be (the native, the older layered and the
// common formats) into a paper just made for it, named after path. A file that is not a
// picture, or whose reader is not built, gives the message that says so.
OpenReport OpenPictureFile(const std::filesystem::path &path, FileClass kind, TPaper &paper, TFlowImage &image,
                           const TStroke &pen);

struct SaveReport {
    bool saved = false;
    bool cancelled = false; // the JPEG options were cancelled: nothing to say
    std::string text;       // on success what was saved; on failure why (empty: the caller's text)
};

// The JPEG options the user chooses, or nothing when the dialog is cancelled.
using JpegAsk = std::function<std::optional<PixkitJpegOptions>()>;

// The paper into path in the format of its extension; a PSD is written in the given save
// version. No picture but the native file carries the grid: the composite is rebuilt without
// it for them and the grid drawn again after.
SaveReport SaveByExtension(TPaper &paper, const std::filesystem::path &path, const JpegAsk &askJpeg, int psdSaveVersion);

// Only the native file keeps everything, so only saving one makes the picture unmodified.
inline bool SaveKeepsEverything(FileClass kind) { return kind == FileClass::Native; }

} // namespace pv
