// Whether a printf format from outside (a language table) may stand in for one of the
// program's own: it must take exactly the same arguments, or the formatting would read what
// was never passed.
#pragma once

#include <string_view>

namespace pv {

// The same conversions (argument-taking stars, length modifiers and conversion letters) in
// the same order; flags, widths, precisions and "%%" may differ. A format that ends inside a
// conversion or uses %n matches nothing.
bool SameConversions(std::string_view format, std::string_view reference);

} // namespace pv
