// Small helpers of the document tests: the messages the engine shows, kept for inspection,
// and the serials of a layer stack in order.
#pragma once

#include "document/CLayerMngr.h"
#include "platform/Messages.h"
#include "raster/SLayerParam.h"

#include <string>
#include <vector>

namespace pv::test {

class RecordedMessages : public MessageHost {
public:
    void Warning(std::string_view text) override { warnings.emplace_back(text); }
    void Information(std::string_view) override {}
    MessageAnswer Ask(std::string_view text, MessageButtons) override
    {
        questions.emplace_back(text);
        return answer;
    }
    std::vector<std::string> warnings, questions;
    MessageAnswer answer = MessageAnswer::Cancel; // to every question
};

inline std::vector<int32_t> Serials(const CLayerMngr &m)
{
    std::vector<int32_t> s;
    for (int32_t i = 0; i < m.Count(); ++i)
        s.push_back(m.At(i)->serial);
    return s;
}

} // namespace pv::test
