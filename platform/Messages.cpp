// The stderr message host.
#include "platform/Messages.h"

#include <cstdio>

namespace pv {
namespace {

void Print(const char *kind, std::string_view text)
{
    // The precision bounds the output, so the string_view need not end in a null byte.
    std::fprintf(stderr, "pictavella3 %s: %.*s\n", kind, static_cast<int>(text.size()), text.data());
}

} // namespace

void StderrMessages::Warning(std::string_view text) { Print("warning", text); }
void StderrMessages::Information(std::string_view text) { Print("information", text); }

MessageAnswer StderrMessages::Ask(std::string_view text, MessageButtons buttons)
{
    Print("question", text);
    // Never waits for input: a YesNo question gets No, any other button set gets Cancel.
    return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Cancel;
}

MessageHost &StandardErrorMessages()
{
    // Built once, on the first call.
    static StderrMessages host;
    return host;
}

} // namespace pv
