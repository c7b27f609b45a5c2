// The program's texts as Qt strings: UTF-8 views, the language table's text for an id, and
// texts set on widgets with their ids kept, so that a change of language sets them again.
#pragma once

#include "app/LanguageTable.h"

#include <QString>

#include <string_view>

class QAction;
class QComboBox;
class QObject;
class QWidget;

namespace pv {

inline QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The table's text for id, or the built-in one.
inline QString UiText(const LanguageTable &texts, std::string_view id, std::string_view builtIn)
{
    return FromUtf8(texts.Text(id, builtIn));
}

// A caption as read aloud: "右側の区間を均等分割(&Q)..." reads "右側の区間を均等分割", "&Open"
// reads "Open".
QString PlainCaption(QString caption);

// The text of id set on a button, label, group box, action, menu or tool window (its title),
// as its tool tip, as an action's short text on tool buttons (read aloud), as a control's accessible name,
// or appended as a choice of a combo box; RetranslateUi sets each again from the table. A
// widget or label's buddy named after its caption is named again with it.
void SetUiText(QObject *object, const LanguageTable &texts, std::string_view id, std::string_view builtIn);
void SetUiToolTip(QObject *object, const LanguageTable &texts, std::string_view id, std::string_view builtIn);
void SetUiIconText(QAction *action, const LanguageTable &texts, std::string_view id, std::string_view builtIn);
// A control's caption in a tool window, shown without its menu key: the tool windows share
// the main window's keyboard, where Alt and a letter opens a menu.
void SetUiCaption(QObject *control, const LanguageTable &texts, std::string_view id, std::string_view builtIn);
void SetUiName(QWidget *widget, const LanguageTable &texts, std::string_view id, std::string_view builtIn);
void AddUiChoice(QComboBox *box, const LanguageTable &texts, std::string_view id, std::string_view builtIn);
// Whether the object's text already follows the language.
bool KeepsUiText(const QObject *object);
// Every text so kept on root and the objects below it, again from the table.
void RetranslateUi(QObject *root, const LanguageTable &texts);

} // namespace pv
