// The program's texts as Qt strings: UTF-8 views, and the language table's text for an id.
#pragma once

#include "app/LanguageTable.h"

#include <QString>

#include <string_view>

namespace pv {

inline QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The table's text for id, or the built-in one.
inline QString UiText(const LanguageTable &texts, std::string_view id, std::string_view builtIn)
{
    return FromUtf8(texts.Text(id, builtIn));
}

} // namespace pv
