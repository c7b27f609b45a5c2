// The pen window's texts.
#include "tools/PenTexts.h"

#include "platform/FormatCheck.h"

namespace pv {

// Without a lookup, the built-in text is returned as is.
std::string PenTexts::Text(std::string_view id, std::string_view builtIn) const
{
    return std::string(lookup_ ? lookup_(id, builtIn) : builtIn);
}

std::string PenTexts::Format(std::string_view id, std::string_view builtIn) const
{
    const std::string text = Text(id, builtIn);
    // A table text that SameConversions rejects is dropped in favour of the built-in format.
    return SameConversions(text, builtIn) ? text : std::string(builtIn);
}

} // namespace pv
