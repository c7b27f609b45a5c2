// Message boxes for the engine's messages.
#include "DialogMessages.h"

#include "UiText.h"

#include "app/AppSession.h"

#include <QApplication>
#include <QMessageBox>

namespace pv {
// Before Speak provides a language table the text is shown as it came; afterwards the table's
// Message supplies the words. Either way \r becomes \n.
QString DialogMessages::Shown(std::string_view text) const
{
    // The engine's texts break lines with \r.
    return (texts_ ? FromUtf8(texts_->Message(text)) : FromUtf8(text)).replace('\r', '\n');
}

void DialogMessages::Warning(std::string_view text)
{
    // With no table set, the caption falls back to the built-in word.
    const QString caption = texts_ ? UiText(*texts_, "captionWarning", "警告") : QStringLiteral("警告");
    QMessageBox::warning(QApplication::activeWindow(), caption + QStringLiteral(" (%1)").arg(kProductName), Shown(text));
}

void DialogMessages::Information(std::string_view text)
{
    QMessageBox::information(QApplication::activeWindow(), QString::fromUtf8(kProductName), Shown(text));
}

MessageAnswer DialogMessages::Ask(std::string_view text, MessageButtons buttons)
{
    using B = QMessageBox::StandardButton;
    // Any button set other than YesNo or OkCancel gets Yes, No and Cancel.
    const QMessageBox::StandardButtons choice = buttons == MessageButtons::YesNo      ? (B::Yes | B::No)
                                                : buttons == MessageButtons::OkCancel ? (B::Ok | B::Cancel)
                                                                                      : (B::Yes | B::No | B::Cancel);
    switch (QMessageBox::question(QApplication::activeWindow(), QString::fromUtf8(kProductName), Shown(text), choice)) {
    case B::Yes: return MessageAnswer::Yes;
    case B::No: return MessageAnswer::No;
    case B::Ok: return MessageAnswer::Ok;
    // Any answer other than Yes, No or Ok is reported as Cancel.
    default: return MessageAnswer::Cancel;
    }
}

} // namespace pv
