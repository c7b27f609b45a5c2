// One start of the desktop program in a test: the session over the settings in a folder,
// the main window shown; the end closes the window and saves the settings as the program does.
#pragma once

#include "ShellWindow.h"

#include "../KeptMessages.h"

#include "app/SystemInfo.h"
#include "canvas/qt/CanvasWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <memory>
#include <string_view>

namespace pv {

// One start of the program over the settings in a folder: the session begun, the main window
// shown; the end closes the window and saves the settings as the program does.
struct Start {
    explicit Start(const QTemporaryDir &folder, std::string_view texts = {})
        : session(SessionFiles{folder.filePath("settings").toStdString(), folder.filePath("older").toStdString(),
                               folder.path().toStdString(), folder.path().toStdString()},
                  messages)
    {
        EXPECT_TRUE(session.Begin(GatherSystemInfo()));
        std::string problem;
        if (!texts.empty()) {
            EXPECT_TRUE(session.texts.Parse(texts, problem)) << problem;
        }
        window = std::make_unique<ShellWindow>(QStringLiteral("test"), QStringList{}, session, messages);
        window->ShowAsKept();
        QApplication::setActiveWindow(window.get()); // as the window manager does
        QApplication::processEvents();
    }
    void End()
    {
        EXPECT_TRUE(window->close());
        session.End();
    }
    // The canvas window in the work area (CanvasWindow has no meta-object of its own, so
    // findChild would take any scroll area for one).
    CanvasWindow *Canvas() const
    {
        for (QMdiSubWindow *sub : window->findChildren<QMdiSubWindow *>())
            if (auto *canvas = dynamic_cast<CanvasWindow *>(sub->widget()))
                return canvas;
        return nullptr;
    }
    template <class T = QDockWidget>
    T *Dock(const char *name) const { return window->findChild<T *>(QString::fromLatin1(name)); }
    KeptMessages messages;
    AppSession session;
    std::unique_ptr<ShellWindow> window;
};

} // namespace pv
