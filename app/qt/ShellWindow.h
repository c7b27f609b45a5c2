// The main window of a normal instance: the work area holding the canvas windows, the tool
// windows, the menus built from the command table (captions from the language table when one
// is loaded), the recent files, the application's pen and tool modes, and the files to open —
// those of the command line on its first activation, those a later start hands over and those
// dropped on it. Its layout is restored from the settings and kept in them when it closes.
#pragma once

#include "app/ActionTable.h"
#include "app/AppSession.h"
#include "app/RecentFiles.h"
#include "app/SelectionForms.h"
#include "canvas/CModeMngr.h"
#include "canvas/DocumentCommands.h"
#include "canvas/DocumentNames.h"
#include "filters/FilterDialogs.h"
#include "tools/CColorMngr.h"
#include "tools/CGradMngr.h"
#include "tools/CToneMngr.h"
#include "tools/TStroke.h"
#include "tools/TabletState.h"

#include <QMainWindow>
#include <QStringList>
#include <QTimer>

#include <map>
#include <memory>
#include <vector>

class QAction;
class QPrinter;
class QLabel;
class QMdiArea;
class QMenu;

namespace pv {

class CanvasWindow;
class ColourSliders;
class ColourWindow;
class GradationWindow;
class SelectionWindow;
class TextWindow;
class ToneWindow;
class TabletBridge;
class LayerWindow;
class PaletteWindow;
class PenWindow;
class PreviewWindow;
class MessageHost;
class OptionWindow;
class ToolWindow;
struct CanvasContext;
struct ToolWindowSlot;

class ShellWindow : public QMainWindow, public FileCommandHost {
    Q_OBJECT
public:
    ShellWindow(const QString &title, QStringList commandLineFiles, AppSession &session, MessageHost &messages);
    ~ShellWindow() override;

    // Opens each file: event files replay in a new canvas window, pictures open in one.
    void OpenFiles(const QStringList &absolutePaths);
    void BringToFront();
    // A new picture of the size (by default the first preset's) in a new canvas window.
    CanvasWindow *NewPicture();
    CanvasWindow *NewPicture(PixelSize size, int32_t dpi);
    // Shows the window where and as large as it was left.
    void ShowAsKept();
    // The text the language table gives for id, or the built-in one.
    QString Text(const char *id, const char *builtIn) const;

protected:
    bool event(QEvent *event) override;
    // A double click on the empty work area opens a file.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Every command of the table as an action of this window (its shortcut works anywhere in
    // it), then the menus that show them.
    void BuildActions();
    void BuildMenus();
    QAction *Action(ActionId id) const { return actions_.at(id); }
    // What each command does.
    void Run(ActionId id);
    // Enables and checks the actions by the state of the program and its active canvas window.
    void UpdateActions();
    ActionState CurrentState() const;
    // The tool windows where the program first puts them, all shown.
    void PlaceToolWindows();
    CanvasWindow *ActiveCanvas() const;
    void AddCanvas(CanvasWindow *canvas, QSize size);
    void SaveRecording(CanvasWindow &canvas, bool sealed = false);
    CanvasContext Context();
    // Every canvas window hears that the tool changed; the tool windows show it.
    void ToolChosen();
    // The tool windows with their client ids and their fields in the settings.
    std::vector<ToolWindowSlot> ToolWindows();
    // The window showing the file: one that shows it already (after asking whether to discard
    // its changes and read it again), or a new one; null when it does not open.
    // explain: say why a file does not open (a drop says it in its own words).
    CanvasWindow *OpenByName(const QString &absolutePath, bool explain = true);
    void RefreshRecentMenu();
    void Remember(const QString &path);

    // ---- the file and clipboard commands (ShellFileCommands.cpp)
    void RunFileCommand(ActionId id, CanvasWindow *canvas);
    void OpenDialog();
    void PasteAsNewPicture();
    // ---- the filter commands (ShellFilterCommands.cpp); false for an action of no filter
    bool RunFilterCommand(ActionId id, CanvasWindow &canvas);
    // ---- the commands of the program and of its windows (ShellCommands.cpp); false for one
    // that is not theirs
    bool RunProgramCommand(ActionId id);
    bool RunCanvasCommand(ActionId id, CanvasWindow &canvas);
    void ClearUndo(CanvasWindow &canvas);
    void SaveSealedRecording(CanvasWindow &canvas);
    void FitWindowToPicture(CanvasWindow &canvas);
    void ArrangeIcons();
    void OpenHelp();
    void ShowAbout();
    QPrinter &Printer();
    void PrinterSetup();
    void Print(CanvasWindow &canvas);
    void ShowToolWindow(int id);
    // The language of the menus and the windows, at once.
    void SwitchLanguage(bool english);
    // The settings dialog; what it changed applies to the open pictures at once.
    void ShowSettings();
    // ---- the commands that open a dialog on the active picture (ShellDialogCommands.cpp)
    bool RunDialogCommand(ActionId id, CanvasWindow &canvas);

    // FileCommandHost
    MessageHost &Messages() override { return messages_; }
    std::optional<std::string> ChooseSavePath(SaveDialogKind kind, const std::string &folder,
                                              const std::string &name) override;
    std::optional<PixkitJpegOptions> AskJpegOptions() override;
    std::string FolderOr(const std::string &kept) override;
    void Saved(const std::string &path) override;
    void ShowStatus(const std::string &text) override;

    QString title_;
    QStringList pending_;
    bool activated_ = false;
    bool layoutRestored_ = false;
    AppSession &session_;
    MessageHost &messages_;
    TStroke pen_;
    CColorMngr colours_{pen_};
    CModeMngr modes_;
    CGradMngr gradations_;
    CToneMngr tones_; // what the pens of every picture screen with
    RecentFiles recent_;
    WindowNameCounter names_;
    filters::FilterDialogMemory filterMemory_;
    SelectionDialogMemory selectionMemory_;
    // Whether the clipboard holds a picture, kept as the clipboard changes: asking it on every
    // idle tick would go to the program that owns it each time.
    bool clipboardPicture_ = false;
    QMenu *recentMenu_ = nullptr;
    QMenu *contextMenu_ = nullptr; // over the canvas
    ToolWindow *tools_ = nullptr;
    OptionWindow *options_ = nullptr;
    QLabel *pointer_ = nullptr; // the pointer's paper pixel, in the status bar
    QMdiArea *area_ = nullptr;
    LayerWindow *layers_ = nullptr;
    PenWindow *penWindow_ = nullptr;
    ColourWindow *colourWindow_ = nullptr;
    ColourSliders *rgbWindow_ = nullptr;
    ColourSliders *hsvWindow_ = nullptr;
    SelectionWindow *selections_ = nullptr;
    GradationWindow *gradationWindow_ = nullptr;
    ToneWindow *toneWindow_ = nullptr;
    TextWindow *textWindow_ = nullptr;
    PreviewWindow *preview_ = nullptr;
    PaletteWindow *palette_ = nullptr;
    std::unique_ptr<QPrinter> printer_; // made when first asked for, kept for its settings
    bool printerPresent_ = false;       // asked again each time the file menu opens
    std::unique_ptr<TabletBridge> tabletBridge_;
    std::unique_ptr<TabletState> tablet_;
    std::map<ActionId, QAction *> actions_;
    QTimer idle_; // the update handlers run while the interface is idle
};

} // namespace pv
