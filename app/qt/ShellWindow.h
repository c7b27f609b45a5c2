// The main window of a normal instance: the work area holding the canvas windows, the menus
// of the commands built so far, the application's pen, and the files to open — those of the
// command line on its first activation and those a later start hands over.
#pragma once

#include "app/AppSession.h"
#include "tools/TStroke.h"

#include <QMainWindow>
#include <QStringList>

class QMdiArea;

namespace pv {

class CanvasWindow;
class MessageHost;

class ShellWindow : public QMainWindow {
    Q_OBJECT
public:
    ShellWindow(const QString &title, QStringList commandLineFiles, AppSession &session, MessageHost &messages);

    // Opens each file: event files replay in a new canvas window; the other formats come
    // with the file commands.
    void OpenFiles(const QStringList &absolutePaths);
    void BringToFront();
    // A new picture at the first preset's size in a new canvas window.
    CanvasWindow *NewPicture();

protected:
    bool event(QEvent *event) override;

private:
    void BuildMenus();
    CanvasWindow *ActiveCanvas() const;
    void SaveRecording();

    QString title_;
    QStringList pending_;
    bool activated_ = false;
    AppSession &session_;
    MessageHost &messages_;
    TStroke pen_;
    QMdiArea *area_ = nullptr;
    int untitled_ = 0;
};

} // namespace pv
