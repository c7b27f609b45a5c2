// The main window's commands that are neither file nor filter commands: those of the program
// (new pictures and opening, the tool windows, the window arrangement, the settings, help, the
// language, printing) and those of the active canvas window that do more than run one
// operation of its paper (undo and the freeing of its history, the recording, the view).
#include "ShellWindow.h"

#include "UiText.h"

#include "ClipboardBridge.h"
#include "EnvDialog.h"
#include "LayerWindow.h"
#include "OptionWindow.h"
#include "PenWindow.h"
#include "ToolWindow.h"
#include "NewPictureDialog.h"
#include "PicturePrint.h"
#include "ToolWindowPlacement.h"

#include "canvas/qt/CanvasWindow.h"
#include "fileio/ClipboardRecords.h"
#include "platform/DataPaths.h"

#include "pixkit.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace pv {

namespace {

// The texts of the questions and warnings shown by the commands below; kSealQuestion is a printf
// format, and its one %s takes the product name.
constexpr const char *kClearUndoQuestion = "すべての 取り消し/やり直し を破棄してよろしいですか?";
constexpr const char *kSealQuestion = "保護をすると後でｲﾍﾞﾝﾄに追記できなくなります。\rまた %s にｱｯﾌﾟﾛｰﾄﾞする事もできません。\rよろしいですか?";
constexpr const char *kNoHelp = "ヘルプファイルが見つかりません！\r    path = ";
constexpr const char *kPrintFailed = "印刷に失敗しました！";

} // namespace

// Runs a command that needs no canvas and returns true when it is handled here. A command not in
// the switch counts as handled only when its action row shows a tool window or is marked
// unavailable. Every other one returns false.
bool ShellWindow::RunProgramCommand(ActionId id)
{
    switch (id) {
    case ActionId::FileNew: {
        // The clipboard is read only when clipboardPicture_ is set. Otherwise the formats are
        // empty, no DIB unpacks, and clipboardSize stays empty for the dialog.
        const ClipboardFormats offered = clipboardPicture_ ? TakeFromClipboard() : ClipboardFormats{};
        std::optional<PixelSize> clipboardSize;
        // A DIB that unpacks gives the size offered to the dialog, worked out by ClipboardTabSize
        // from its width, height and unpacked clip box.
        if (const std::unique_ptr<TMTC> picture = fileio::UnpackClipboardDib(offered.dib))
            clipboardSize = ClipboardTabSize(picture->Width(), picture->Height(), fileio::UnpackClipBox(offered.clipBox));
        NewPictureDialog dialog(this, session_.profile, session_.texts, clipboardSize);
        if (dialog.exec() == QDialog::Accepted)
            NewPicture(dialog.Size(), dialog.Dpi());
        return true;
    }
    case ActionId::FileOpen: OpenDialog(); return true;
    case ActionId::PasteNew: PasteAsNewPicture(); return true;
    case ActionId::CloseApp: close(); return true;
    case ActionId::FileOpenEvent: {
        const QString path = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                          QStringLiteral("すべてのｲﾍﾞﾝﾄ形式 (*.pe3 *.va3 *.pes)"));
        if (!path.isEmpty())
            OpenFiles({path});
        return true;
    }
    case ActionId::EventWait:
        // The wait switch lives in the profile and is then pushed to every open canvas; a
        // sub-window holding anything other than a CanvasWindow is skipped by the cast.
        session_.profile.eventWait = !session_.profile.eventWait;
        for (QMdiSubWindow *sub : area_->subWindowList())
            if (auto *canvas = dynamic_cast<CanvasWindow *>(sub->widget()))
                canvas->SetWait(session_.profile.eventWait);
        return true;
    case ActionId::WindowCascade: area_->cascadeSubWindows(); return true;
    case ActionId::WindowTileVertical:
    case ActionId::WindowTileHorizontal: area_->tileSubWindows(); return true;
    case ActionId::WindowArrange: ArrangeIcons(); return true;
    case ActionId::WindowMinimizeAll:
        for (QMdiSubWindow *sub : area_->subWindowList())
            sub->showMinimized();
        return true;
    case ActionId::WindowInitAllPos: PlaceToolWindows(); return true;
    case ActionId::OpenHtmlHelp: OpenHelp(); return true;
    case ActionId::WebHomePage:
    case ActionId::WebRegEvent:
        QDesktopServices::openUrl(QUrl(QString::fromUtf8(PV_HOME_PAGE)));
        return true;
    case ActionId::AboutBox: ShowAbout(); return true;
    case ActionId::LangJapanese:
    case ActionId::LangEnglish: SwitchLanguage(id == ActionId::LangEnglish); return true;
    case ActionId::PrinterSetup: PrinterSetup(); return true;
    case ActionId::ShowEnvWindow: ShowSettings(); return true;
    default: break;
    }
    // Commands not in the switch are looked up in the action table; a row whose check follows a
    // shown window opens that tool window.
    const ActionRow &row = ActionOf(id);
    if (row.check == CheckRule::WindowShown) {
        ShowToolWindow(row.toolWindow);
        return true;
    }
    // An unavailable command is taken as handled, with nothing done; the rest return false.
    return row.rule == EnableRule::Unavailable; // nothing to do
}

// Runs a command on the active canvas. Any id not listed goes on to RunDialogCommand, and its
// false is returned unchanged.
bool ShellWindow::RunCanvasCommand(ActionId id, CanvasWindow &canvas)
{
    switch (id) {
    case ActionId::FileClose:
        // Closes the area's current sub-window, which is found from the area rather than from
        // canvas.
        if (QMdiSubWindow *sub = area_->currentSubWindow())
            sub->close();
        return true;
    case ActionId::EditUndo: canvas.Undo(); return true;
    case ActionId::EditRedo: canvas.Redo(); return true;
    case ActionId::EditUndoClear: ClearUndo(canvas); return true;
    case ActionId::FileSaveEvent: SaveRecording(canvas); return true;
    case ActionId::FileSaveEventGuard: SaveSealedRecording(canvas); return true;
    // The callback given to StopRecording saves the recording through SaveRecording and holds
    // canvas by reference.
    case ActionId::EventRecStop: canvas.StopRecording([this, &canvas] { SaveRecording(canvas); }); return true;
    case ActionId::EventPlayPause: canvas.SetPaused(true); return true;
    case ActionId::EventPlayResume: canvas.SetPaused(false); return true;
    case ActionId::EventPlayStop: canvas.StopPlayback(); return true;
    case ActionId::ViewZoomIn: canvas.ZoomAtCentre(true); return true;
    case ActionId::ViewZoomOut: canvas.ZoomAtCentre(false); return true;
    case ActionId::ViewZoomCancel: canvas.ZoomCancel(); return true;
    case ActionId::WindowSizeFit: FitWindowToPicture(canvas); return true;
    // A quarter of a right angle each step; a full turn is upright again.
    case ActionId::ViewRotateLeft: canvas.Rotate(std::fmod(canvas.Degrees() + 360 - 22.5f, 360.0f)); return true;
    // From 0, a left step gives fmod(337.5, 360) = 337.5, and a right step from there gives
    // fmod(360, 360) = 0, so the angle stays in [0, 360).
    case ActionId::ViewRotateRight: canvas.Rotate(std::fmod(canvas.Degrees() + 22.5f, 360.0f)); return true;
    case ActionId::ViewRotateCancel: canvas.Rotate(0); return true;
    case ActionId::ViewAntiAlias: canvas.SetSmooth(!canvas.Smooth()); return true;
    case ActionId::ShowGrid:
        // Flips the grid's visibility and always passes the profile's current grid width and
        // height along with it.
        canvas.SetGrid(!canvas.Paper().gridVisible, session_.profile.gridW, session_.profile.gridH);
        return true;
    case ActionId::PrintOut: Print(canvas); return true;
    default: return RunDialogCommand(id, canvas);
    }
}

void ShellWindow::ClearUndo(CanvasWindow &canvas)
{
    // Not while a stroke or a replay runs: their steps would lose what they stand on.
    if (!canvas.EditAllowed())
        return;
    if (messages_.Ask(kClearUndoQuestion, MessageButtons::YesNo) == MessageAnswer::Yes)
        canvas.Paper().ClearUndo();
}

void ShellWindow::SaveSealedRecording(CanvasWindow &canvas)
{
    // Nothing is asked or saved while the picture may not be edited.
    if (!canvas.EditAllowed())
        return;
    // snprintf cuts the question at 511 characters rather than writing past the buffer.
    char question[512];
    std::snprintf(question, sizeof question, kSealQuestion, kProductName);
    if (messages_.Ask(question, MessageButtons::YesNo) == MessageAnswer::Yes)
        SaveRecording(canvas, true);
}

void ShellWindow::FitWindowToPicture(CanvasWindow &canvas)
{
    QMdiSubWindow *sub = area_->currentSubWindow();
    // Works on the area's current sub-window; a minimised one is left as it is.
    if (!sub || sub->isMinimized())
        return;
    if (sub->isMaximized())
        sub->showNormal();
    // The picture at its zoom, with the frame around the view, within the work area.
    const float zoom = canvas.Paper().view.ZoomFactor();
    const QSize picture(int(std::ceil(float(canvas.Paper().Width()) * zoom)), int(std::ceil(float(canvas.Paper().Height()) * zoom)));
    // The frame is the difference between the sub-window's size and its viewport's, so the
    // viewport ends up as large as the zoomed picture.
    const QSize frame = sub->size() - canvas.viewport()->size();
    // For example, an 800×600 paper at zoom 1.5 gives 1200×900; with a 20×40 frame the window asks
    // for 1220×940 and is cut down to the work area's size if that is smaller.
    sub->resize((picture + frame).boundedTo(area_->size()));
    canvas.CentreOnPaper();
}

void ShellWindow::ArrangeIcons()
{
    // The minimised windows in a row along the bottom of the work area.
    int x = 0;
    // For example, three minimised windows 160 wide go to x = 0, 160 and 320, each with its bottom
    // edge on the viewport's bottom. Windows that are not minimised are neither moved nor counted.
    for (QMdiSubWindow *sub : area_->subWindowList())
        if (sub->isMinimized()) {
            sub->move(x, area_->viewport()->height() - sub->height());
            x += sub->width();
        }
}

void ShellWindow::OpenHelp()
{
    const std::filesystem::path help = DataFolder() / "help" / "index.html";
    // When the file is missing, the warning ends with the path that was looked for.
    if (!std::filesystem::exists(help)) {
        messages_.Warning(kNoHelp + help.string());
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(help.string())));
}

void ShellWindow::ShowAbout()
{
    // The version holds two numbers: the upper 16 bits, then the lower 16 padded to two digits, so
    // 0x00030005 shows as 3.05.
    const uint32_t pixkit = gdllGetVersion();
    const QString text = QStringLiteral("%1\n\n%2 %3\npixkit %4.%5\nQt %6")
                             .arg(title_, QStringLiteral("Pictavella3"), QStringLiteral(PV_VERSION_STRING))
                             .arg(pixkit >> 16)
                             .arg(pixkit & 0xFFFF, 2, 10, QLatin1Char('0'))
                             .arg(QString::fromLatin1(qVersion()));
    QMessageBox::about(this, Text("aboutTitle", "バージョン情報"), text);
}

void ShellWindow::ShowToolWindow(int id)
{
    // Shows and raises the first tool window whose id matches; an unknown id does nothing.
    for (const ToolWindowSlot &slot : ToolWindows())
        if (slot.id == id) {
            slot.window->show();
            slot.window->raise();
            return;
        }
}

QPrinter &ShellWindow::Printer()
{
    // One printer is made on first use and kept, so the page setup chosen in PrinterSetup is what
    // Print starts from.
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void ShellWindow::PrinterSetup()
{
    QPageSetupDialog dialog(&Printer(), this);
    dialog.exec();
}

void ShellWindow::Print(CanvasWindow &canvas)
{
    QPrintDialog dialog(&Printer(), this);
    // The warning shows only when the print dialog was accepted and PrintPicture returned false; a
    // cancelled dialog prints nothing and says nothing.
    if (dialog.exec() == QDialog::Accepted && !PrintPicture(canvas.Paper().Composite(), Printer()))
        messages_.Warning(kPrintFailed);
}

void ShellWindow::SwitchLanguage(bool english)
{
    // Nothing changes when the language is already the one asked for or when the session refuses
    // the switch. Otherwise the main window and each tool window take the new texts.
    if (english == session_.English() || !session_.UseEnglish(english))
        return;
    RetranslateUi(this, session_.texts);
    tools_->Retranslate(session_.texts);
    layers_->Retranslate(session_.texts);
    options_->Retranslate();
    penWindow_->Refresh();
}

void ShellWindow::ShowSettings()
{
    EnvDialog dialog(this, session_.profile, session_.texts, messages_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The grid and the undo count of the open pictures follow at once.
    const CAppProfile &p = session_.profile;
    // Each canvas keeps its own grid visibility but takes the new grid size and undo count.
    for (QMdiSubWindow *sub : area_->subWindowList())
        if (auto *canvas = dynamic_cast<CanvasWindow *>(sub->widget())) {
            canvas->SetGrid(canvas->Paper().gridVisible, p.gridW, p.gridH);
            canvas->Paper().SetUndoCount(p.undoMax);
        }
}

} // namespace pv
