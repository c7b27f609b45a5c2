// A message host that keeps the messages for the tests to read (questions answered No unless
// told otherwise).
#pragma once

#include "platform/Messages.h"

#include <string>
#include <vector>

namespace pv {

class KeptMessages : public MessageHost {
public:
    void Warning(std::string_view text) override { warnings.emplace_back(text); }
    void Information(std::string_view) override {}
    MessageAnswer Ask(std::string_view text, MessageButtons) override
    {
        questions.emplace_back(text);
        return answer;
    }
    std::vector<std::string> warnings, questions;
    MessageAnswer answer = MessageAnswer::No;
};

} // namespace pv
