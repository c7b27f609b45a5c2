// The main window.
#include "ShellWindow.h"

#include "canvas/qt/CanvasWindow.h"
#include "platform/Log.h"
#include "tools/PenKinds.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>

namespace pv {

ShellWindow::ShellWindow(const QString &title, QStringList commandLineFiles, AppSession &session, MessageHost &messages)
    : title_(title), pending_(std::move(commandLineFiles)), session_(session), messages_(messages)
{
    setWindowTitle(title_);
    resize(1024, 768);
    pen_.ApplyDefaults(kPenPencil);
    pen_.SetMaxRadius(4);
    area_ = new QMdiArea(this);
    area_->setBackground(QColor(0x60, 0x60, 0x60));
    setCentralWidget(area_);
    BuildMenus();
}

void ShellWindow::BuildMenus()
{
    const auto add = [this](QMenu *menu, const char *caption, const QKeySequence &keys, auto handler) {
        QAction *action = menu->addAction(QString::fromUtf8(caption));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    add(file, "新規作成(&N)...", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { NewPicture(); });
    add(file, "閉じる(&C)", QKeySequence(Qt::CTRL | Qt::Key_F4), [this] { area_->closeActiveSubWindow(); });
    file->addSeparator();
    add(file, "終了(&X)", QKeySequence::Quit, [this] { close(); });
    QMenu *edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    add(edit, "取り消し(&Z)", QKeySequence(Qt::CTRL | Qt::Key_Z), [this] {
        if (CanvasWindow *canvas = ActiveCanvas())
            canvas->Undo();
    });
    add(edit, "やり直し(&R)", QKeySequence(Qt::CTRL | Qt::Key_Y), [this] {
        if (CanvasWindow *canvas = ActiveCanvas())
            canvas->Redo();
    });
    QMenu *events = menuBar()->addMenu(QStringLiteral("イベント(&N)"));
    add(events, "イベントファイルの保存(&S)...", QKeySequence(Qt::CTRL | Qt::Key_E), [this] { SaveRecording(); });
    QMenu *view = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    add(view, "拡大表示(&I)", QKeySequence(Qt::Key_F5), [this] {
        if (CanvasWindow *canvas = ActiveCanvas())
            canvas->ZoomAtCentre(true);
    });
    add(view, "縮小表示(&O)", QKeySequence(Qt::Key_F6), [this] {
        if (CanvasWindow *canvas = ActiveCanvas())
            canvas->ZoomAtCentre(false);
    });
}

CanvasWindow *ShellWindow::ActiveCanvas() const
{
    QMdiSubWindow *sub = area_->activeSubWindow();
    return sub ? dynamic_cast<CanvasWindow *>(sub->widget()) : nullptr;
}

CanvasWindow *ShellWindow::NewPicture()
{
    const PaperPreset &preset = session_.profile.paper[0];
    const PixelSize size = PresetPixels(preset);
    const QString name = QStringLiteral("Untitled%1").arg(++untitled_);
    CanvasWindow *canvas = CanvasWindow::NewPicture(name, size.width, size.height, preset.dpi, pen_, messages_,
                                                    ChooseThreadCount(session_.profile.threads));
    if (!canvas) {
        messages_.Warning("新規ｳｲﾝﾄﾞｳの作成に失敗しました！");
        return nullptr;
    }
    QMdiSubWindow *sub = area_->addSubWindow(canvas);
    sub->resize(std::min(size.width + 40, area_->width()), std::min(size.height + 60, area_->height()));
    canvas->show();
    canvas->setFocus();
    return canvas;
}

void ShellWindow::SaveRecording()
{
    CanvasWindow *canvas = ActiveCanvas();
    if (!canvas || !canvas->EditAllowed())
        return;
    const QString path = QFileDialog::getSaveFileName(this, QString(), QString::fromStdString(canvas->Paper().name) + ".pe3",
                                                      QStringLiteral("Pictavella3 イベント形式 (*.pe3)"));
    if (!path.isEmpty() && canvas->SaveRecording(path))
        statusBar()->showMessage(path);
}

bool ShellWindow::event(QEvent *event)
{
    // A window manager may never activate a new window, so showing counts as well.
    const bool first = event->type() == QEvent::WindowActivate || event->type() == QEvent::Show;
    if (first && !activated_) {
        activated_ = true;
        setWindowTitle(title_);
        QStringList files;
        for (const QString &file : std::exchange(pending_, {}))
            files << QFileInfo(file).absoluteFilePath();
        OpenFiles(files);
    }
    return QMainWindow::event(event);
}

void ShellWindow::OpenFiles(const QStringList &absolutePaths)
{
    for (const QString &path : absolutePaths) {
        LogText("asked to open " + path.toStdString() + "\n");
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix != "pe3" && suffix != "va3" && suffix != "pes") {
            messages_.Warning(path.toStdString() + " は未対応の形式です");
            continue;
        }
        CanvasWindow *canvas = CanvasWindow::PlayRecording(path, pen_, messages_, ChooseThreadCount(session_.profile.threads));
        if (!canvas)
            continue;
        QMdiSubWindow *sub = area_->addSubWindow(canvas);
        sub->resize(area_->width() * 3 / 4, area_->height() * 3 / 4);
        canvas->show();
        statusBar()->showMessage(path);
    }
}

void ShellWindow::BringToFront()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

} // namespace pv
