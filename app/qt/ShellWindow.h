// The main window of a normal instance: the work area holding the canvas windows, the menus
// built from the command table, the application's pen, and the files to open — those of the
// command line on its first activation and those a later start hands over.
#pragma once

#include "app/ActionTable.h"
#include "app/AppSession.h"
#include "tools/CColorMngr.h"
#include "tools/TStroke.h"
#include "tools/TabletState.h"

#include <QMainWindow>
#include <QStringList>
#include <QTimer>

#include <map>
#include <memory>

class QAction;
class QMdiArea;

namespace pv {

class CanvasWindow;
class ColourWindow;
class TabletBridge;
class LayerWindow;
class PenWindow;
class PreviewWindow;
class MessageHost;

class ShellWindow : public QMainWindow {
    Q_OBJECT
public:
    ShellWindow(const QString &title, QStringList commandLineFiles, AppSession &session, MessageHost &messages);
    ~ShellWindow() override;

    // Opens each file: event files replay in a new canvas window; the other formats come
    // with the file commands.
    void OpenFiles(const QStringList &absolutePaths);
    void BringToFront();
    // A new picture at the first preset's size in a new canvas window.
    CanvasWindow *NewPicture();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildMenus();
    // What each command does.
    void Run(ActionId id);
    // Enables and checks the actions by the state of the active canvas window.
    void UpdateActions();
    CanvasWindow *ActiveCanvas() const;
    void AddCanvas(CanvasWindow *canvas, QSize size);
    void SaveRecording(CanvasWindow &canvas);

    QString title_;
    QStringList pending_;
    bool activated_ = false;
    AppSession &session_;
    MessageHost &messages_;
    TStroke pen_;
    CColorMngr colours_{pen_};
    QMdiArea *area_ = nullptr;
    LayerWindow *layers_ = nullptr;
    PenWindow *penWindow_ = nullptr;
    ColourWindow *colourWindow_ = nullptr;
    PreviewWindow *preview_ = nullptr;
    std::unique_ptr<TabletBridge> tabletBridge_;
    std::unique_ptr<TabletState> tablet_;
    int untitled_ = 0;
    std::map<ActionId, QAction *> actions_;
    QTimer idle_; // the update handlers run while the interface is idle
};

} // namespace pv
