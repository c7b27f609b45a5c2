// The message boxes the engine shows, as an interface. The application owns the host and hands
// it to what it runs: the desktop shell shows dialogs; a paper reaches its window's host;
// headless runs and tests use the stderr host, which prints the text and gives the safe answer
// (No, Cancel).
#pragma once

#include <string_view>

namespace pv {

enum class MessageButtons { YesNo, OkCancel, YesNoCancel };
enum class MessageAnswer { Yes, No, Ok, Cancel };

class MessageHost {
public:
    virtual ~MessageHost() = default;
    virtual void Warning(std::string_view text) = 0;
    virtual void Information(std::string_view text) = 0;
    virtual MessageAnswer Ask(std::string_view text, MessageButtons buttons) = 0;
};

// The host without a window: the text to stderr, the safe answer.
class StderrMessages final : public MessageHost {
public:
    void Warning(std::string_view text) override;
    void Information(std::string_view text) override;
    MessageAnswer Ask(std::string_view text, MessageButtons buttons) override;
};

// A stderr host for whatever has no window to speak through. It keeps nothing, so one serves
// every paper and thread.
MessageHost &StandardErrorMessages();

} // namespace pv
