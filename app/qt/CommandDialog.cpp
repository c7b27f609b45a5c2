// The frame of a command's dialog.
#include "CommandDialog.h"

#include "platform/Messages.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pv {

CommandDialog::CommandDialog(QWidget *parent, const QString &title, MessageHost &messages)
    : QDialog(parent), messages_(messages)
{
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);
    form_ = new QFormLayout;
    column->addLayout(form_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Making OK the default button is what lets Enter accept the dialog.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CommandDialog::AddRow(const QString &label, QWidget *buddy, QWidget *field)
{
    auto *caption = new QLabel(label, this);
    caption->setBuddy(buddy);
    // When no separate field is given, the buddy itself fills the row; AddBox passes a wrapper
    // holding the box and its unit, while the label's accelerator still focuses the box.
    form_->addRow(caption, field ? field : buddy);
}

QLineEdit *CommandDialog::AddBox(const QString &label, const QString &text, const char *objectName, const QString &unit)
{
    auto *box = new QLineEdit(text, this);
    box->setObjectName(QString::fromLatin1(objectName));
    auto *row = new QWidget(this);
    auto *line = new QHBoxLayout(row);
    // Zero margins keep a wrapped box lined up with the plain fields in other rows.
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(box);
    line->addWidget(new QLabel(unit, row));
    AddRow(label, box, row);
    return box;
}

// OK and Enter both arrive here. Without a check, OK always closes; with one, a returned message
// is shown as a warning and the dialog stays open.
void CommandDialog::accept()
{
    if (check)
        if (const std::optional<std::string> problem = check()) {
            messages_.Warning(*problem);
            return;
        }
    QDialog::accept();
}

} // namespace pv
