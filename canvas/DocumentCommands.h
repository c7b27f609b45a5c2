// The save commands of a picture's window, toolkit-free: save as, the overwrite save with its
// question, the dated bitmap and the layer export, with what each says and what it changes
// (the window's file name, the modified flag, the recent files). The window and the shell's
// dialogs are reached through two small interfaces, so that the desktop program and the tests
// drive the same rules.
#pragma once

#include "app/CAppProfile.h"
#include "document/TPaper.h"
#include "platform/Messages.h"

#include "pixkit.h"

#include <optional>
#include <string>

namespace pv {

// What the file commands need of a canvas window.
class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;
    virtual TPaper &Paper() = 0;
    // The file the picture was opened from or last saved to; empty for a new picture.
    virtual std::string DocumentPath() const = 0;
    virtual void SetDocumentPath(const std::string &path) = 0;
    virtual bool Modified() const = 0;
    virtual void SetModified(bool modified) = 0;
    // No stroke open and no replay playing.
    virtual bool EditAllowed() const = 0;
    virtual void UpdateTitle() = 0;
    // The composite changed under the window (a save draws the grid again).
    virtual void Repaint() = 0;
    // The wait cursor while a file is written.
    virtual void BeginWait() = 0;
    virtual void EndWait() = 0;
};

enum class SaveDialogKind {
    Picture, // the native file, PSD, BMP, JPEG, PNG
    Layer,   // PNG, BMP
};

// What the file commands need of the shell.
class FileCommandHost {
public:
    virtual ~FileCommandHost() = default;
    virtual MessageHost &Messages() = 0;
    // The save dialog in folder with name proposed: the full path chosen (with its extension),
    // or nothing when cancelled.
    virtual std::optional<std::string> ChooseSavePath(SaveDialogKind kind, const std::string &folder,
                                                      const std::string &name) = 0;
    // The JPEG options dialog: the writer's options, or nothing when cancelled.
    virtual std::optional<PixkitJpegOptions> AskJpegOptions() = 0;
    // The folder kept in the settings when it exists, else the user's home.
    virtual std::string FolderOr(const std::string &kept) = 0;
    // A file was written: it goes to the top of the recent files.
    virtual void Saved(const std::string &path) = 0;
    virtual void ShowStatus(const std::string &text) = 0;
};

// Saves by the path's extension; with messages it says what happened. Only the native file
// clears the modified flag. True when written.
bool SaveDocument(DocumentWindow &window, FileCommandHost &host, const std::string &path, bool showMessages,
                  int psdSaveVersion);
// The save dialog, then the save; the folder is kept, and on success the path becomes the
// window's file name and the paper's name. True when written.
bool SaveDocumentAs(DocumentWindow &window, FileCommandHost &host, CAppProfile &profile);
// Over the window's own file, after the question unless the settings switch it off; a window
// without a file goes to save as.
void OverwriteSave(DocumentWindow &window, FileCommandHost &host, CAppProfile &profile);
// The composite as a BMP named after the date in the save folder.
void SaveDatedBitmap(DocumentWindow &window, FileCommandHost &host, const CAppProfile &profile, int year, int month,
                     int day);
// The active layer's whole image as PNG or BMP.
void SaveActiveLayer(DocumentWindow &window, FileCommandHost &host, CAppProfile &profile);

} // namespace pv
