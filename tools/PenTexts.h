// Where the pen window's texts come from: the built-in Japanese ones, or those a language
// table gives under the texts' ids. A table's format is used only when it takes the same
// arguments as the built-in one; a table cannot make the formatting read what was not passed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pv {

class PenTexts {
public:
    // lookup(id, builtIn) gives the table's text for id, or builtIn.
    using Lookup = std::function<std::string_view(std::string_view id, std::string_view builtIn)>;

    PenTexts() = default;
    explicit PenTexts(Lookup lookup) : lookup_(std::move(lookup)) {}

    std::string Text(std::string_view id, std::string_view builtIn) const;
    // The format to use for builtIn: the table's when it takes the same arguments.
    std::string Format(std::string_view id, std::string_view builtIn) const;

private:
    Lookup lookup_;
};

} // namespace pv
