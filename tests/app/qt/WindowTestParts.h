// What the tool-window tests share: a command triggered by its id with the refresh it asks for
// shown, and the answer to a modal dialog.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace pv::test {

// The window's command of that id run, and what it queued shown.
inline void Trigger(QWidget &window, const char *id)
{
    QAction *action = window.findChild<QAction *>(QString::fromLatin1(id));
    ASSERT_NE(nullptr, action) << id;
    action->trigger();
    QApplication::processEvents();
}

// Runs open and answers the modal dialog of that type it shows; a dialog the answer leaves
// open is cancelled, so that a failing check cannot keep the test waiting. False when no such
// dialog showed.
template <class Dialog>
bool AnswerDialog(const std::function<void()> &open, const std::function<void(Dialog &)> &answer)
{
    QObject polling; // ends the polls with this call
    bool answered = false;
    std::function<void()> poll = [&] {
        auto *dialog = dynamic_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(10, &polling, poll);
            return;
        }
        answered = true;
        answer(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    };
    QTimer::singleShot(0, &polling, poll);
    open();
    QApplication::processEvents();
    return answered;
}

} // namespace pv::test
