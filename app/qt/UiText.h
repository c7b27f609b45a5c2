// The program's texts as Qt strings: UTF-8 views, the language table's text for an id, and
// texts set on widgets with their ids kept, so that a change of language sets them again.
#pragma once

#include "app/LanguageTable.h"

#include <QString>

#include <string_view>

class QObject;

namespace pv {

inline QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The table's text for id, or the built-in one.
inline QString UiText(const LanguageTable &texts, std::string_view id, std::string_view builtIn)
{
    return FromUtf8(texts.Text(id, builtIn));
}

// The text of id set on a button, label, group box, action, menu or tool window (its title),
// or as its tool tip; RetranslateUi sets it again from the table.
void SetUiText(QObject *object, const LanguageTable &texts, std::string_view id, std::string_view builtIn);
void SetUiToolTip(QObject *object, const LanguageTable &texts, std::string_view id, std::string_view builtIn);
// Every text so kept on root and the objects below it, again from the table.
void RetranslateUi(QObject *root, const LanguageTable &texts);

} // namespace pv
