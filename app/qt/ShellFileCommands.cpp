// The main window's file and clipboard commands: the open dialog, the save dialogs and the JPEG
// options for the save commands, copy, cut and the pastes through the system clipboard.
#include "ShellWindow.h"

#include "ClipboardBridge.h"
#include "JpegOptionsDialog.h"

#include "canvas/qt/CanvasWindow.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStatusBar>

#include <algorithm>

namespace pv {
namespace {

// The position of each filter in this list, counted from 1, is what profile.pictLoadExtIdx keeps.
const QString kOpenFilters = QStringLiteral(
    "image files (*.pci *.wpb *.bmp *.jpg *.png *.psd);;Pictavella paper image (*.pci);;Pictavella 1.1 image "
    "(*.wpb);;Windows bitmap (*.bmp);;JPEG format (*.jpg);;PNG format (*.png);;PSD format (*.psd);;all files (*)");
const QString kSaveFilters = QStringLiteral("Pictavella paper image (*.pci);;Photoshop format (*.psd);;Windows bitmap "
                                            "(*.bmp);;JPEG format (*.jpg);;PNG format (*.png)");
const QString kLayerFilters = QStringLiteral("PNG format (*.png);;Windows bitmap (*.bmp)");

// The chosen name, with the chosen filter's extension when it was typed without one.
QString WithExtension(const QString &path, const QString &filter)
{
    // A name that already has any suffix is kept as typed, even one that differs from the
    // filter's.
    if (!QFileInfo(path).suffix().isEmpty())
        return path;
    const qsizetype star = filter.indexOf(QStringLiteral("*."));
    // For "JPEG format (*.jpg)" the text after the star and before ")" is ".jpg", so "photo"
    // becomes "photo.jpg". A filter without "*." leaves the name unchanged.
    return star < 0 ? path : path + filter.mid(star + 1, filter.indexOf(QLatin1Char(')'), star) - star - 1);
}

} // namespace

void ShellWindow::RunFileCommand(ActionId id, CanvasWindow *canvas)
{
    // canvas must not be null, since it is dereferenced before the command is even looked at.
    TPaper &paper = canvas->Paper();
    CAppProfile &profile = session_.profile;
    switch (id) {
    case ActionId::FileReopen: OpenByName(QString::fromStdString(canvas->DocumentPath())); break;
    case ActionId::FileSave: OverwriteSave(*canvas, *this, profile); break;
    case ActionId::FileSaveAs: SaveDocumentAs(*canvas, *this, profile); break;
    case ActionId::SaveAutoBmp: {
        const QDate today = QDate::currentDate();
        SaveDatedBitmap(*canvas, *this, profile, today.year(), today.month(), today.day());
        break;
    }
    case ActionId::LayerSave: SaveActiveLayer(*canvas, *this, profile); break;
    case ActionId::EditCopy:
        if (const std::optional<ClipboardFormats> copy = CopyComposite(paper))
            PutOnClipboard(*copy);
        // Only the composite copy repaints the canvas, and it does so whether or not a copy was
        // made.
        canvas->Repaint();
        break;
    case ActionId::EditCopyLayer:
        if (const std::optional<ClipboardFormats> copy = CopyActiveLayer(paper))
            PutOnClipboard(*copy);
        break;
    case ActionId::EditCut:
        if (const std::optional<ClipboardFormats> copy = CutSelectedPart(paper, canvas->WorkImage()))
            PutOnClipboard(*copy);
        break;
    // Both pastes read the system clipboard again each time they run.
    case ActionId::LayerPasteNew: PasteAsNewLayer(paper, canvas->WorkImage(), TakeFromClipboard()); break;
    case ActionId::LayerPaste: PasteIntoActiveLayer(paper, canvas->WorkImage(), TakeFromClipboard()); break;
    default: break;
    }
}

void ShellWindow::OpenDialog()
{
    CAppProfile &profile = session_.profile;
    const QStringList filters = kOpenFilters.split(QStringLiteral(";;"));
    // The kept index counts from 1 and is clamped into the list: 0 gives the first filter, and 20
    // gives the eighth, "all files".
    QString filter = filters.value(std::clamp(profile.pictLoadExtIdx, 1, int(filters.size())) - 1);
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString::fromStdString(FolderOr(profile.loadPath)),
                                                      kOpenFilters, &filter);
    if (path.isEmpty())
        return;
    // indexOf gives -1 for a filter not in the list, which stores 0; the clamp above turns that
    // back into the first filter next time.
    profile.pictLoadExtIdx = int(filters.indexOf(filter)) + 1;
    // The folder is remembered only after a file was chosen; a cancel keeps the old one.
    profile.loadPath = QFileInfo(path).absolutePath().toStdString();
    OpenByName(QFileInfo(path).absoluteFilePath());
}

std::optional<std::string> ShellWindow::ChooseSavePath(SaveDialogKind kind, const std::string &folder, const std::string &name)
{
    const QString &filters = kind == SaveDialogKind::Layer ? kLayerFilters : kSaveFilters;
    // The dialog always starts on the first filter of its list.
    QString filter = filters.section(QStringLiteral(";;"), 0, 0);
    const QString path = QFileDialog::getSaveFileName(this, QString(), QDir(QString::fromStdString(folder)).filePath(QString::fromStdString(name)),
                                                      filters, &filter);
    if (path.isEmpty())
        return std::nullopt;
    // A cancel gives nullopt; otherwise the result is an absolute path, with the filter's
    // extension added when none was typed.
    return QFileInfo(WithExtension(path, filter)).absoluteFilePath().toStdString();
}

std::optional<PixkitJpegOptions> ShellWindow::AskJpegOptions()
{
    // The save shows the wait cursor; the dialog is answered with the ordinary one.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    JpegOptionsDialog dialog(this, session_.profile, session_.texts);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // The cursor is restored whether or not the dialog was accepted; a cancel gives nullopt.
    QGuiApplication::restoreOverrideCursor();
    return chosen ? std::optional(JpegRecord(dialog.Choice(), session_.profile)) : std::nullopt;
}

std::string ShellWindow::FolderOr(const std::string &kept)
{
    const QString folder = QString::fromStdString(kept);
    // The home folder is used when the kept path is empty or is not an existing directory.
    return (!folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath()).toStdString();
}

void ShellWindow::Saved(const std::string &path) { Remember(QString::fromStdString(path)); }

void ShellWindow::ShowStatus(const std::string &text) { statusBar()->showMessage(QString::fromStdString(session_.texts.Message(text))); }

void ShellWindow::PasteAsNewPicture()
{
    CanvasWindow *canvas = CanvasWindow::PastedPicture(names_.Paste(), TakeFromClipboard(), Context());
    // A failed paste gives null and adds no window. A picture that was made gets a window 40 wider
    // and 60 taller than its paper.
    if (canvas)
        AddCanvas(canvas, QSize(canvas->Paper().Width() + 40, canvas->Paper().Height() + 60));
}

} // namespace pv
