// The frame of a command's dialog: its rows in a form, OK and Cancel below it (Enter is OK,
// Escape cancels). OK closes the dialog only when the dialog's check passes; a check that fails
// says why through the picture's messages and leaves the dialog open with nothing changed.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QFormLayout;
class QLineEdit;
class QWidget;

namespace pv {

class MessageHost;

class CommandDialog : public QDialog {
public:
    CommandDialog(QWidget *parent, const QString &title, MessageHost &messages);

    QFormLayout &Form() const { return *form_; }
    // A row of the form: its label (with its accelerator key) gives the focus to buddy.
    void AddRow(const QString &label, QWidget *buddy, QWidget *field = nullptr);

    // A row holding a line box with its text and, after it, the unit the box counts in.
    QLineEdit *AddBox(const QString &label, const QString &text, const char *objectName, const QString &unit);

    // What OK checks: the message that keeps the dialog open, or nothing.
    std::function<std::optional<std::string>()> check;
    void accept() override;

private:
    MessageHost &messages_;
    QFormLayout *form_ = nullptr;
};

} // namespace pv
