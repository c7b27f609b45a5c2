// A paper for the readers' fuzz targets: made as a window makes one, on one thread, its
// messages dropped.
#pragma once

#include "document/PaperHost.h"
#include "document/TPaper.h"

#include <memory>

namespace pv::fuzz {

class Quiet : public MessageHost {
public:
    void Warning(std::string_view) override {}
    void Information(std::string_view) override {}
    MessageAnswer Ask(std::string_view, MessageButtons) override { return MessageAnswer::No; }
};

struct FuzzPaper {
    Quiet messages;
    HeadlessPaperHost host{messages, 1};
    TStroke pen;
    TFlowImage image;
    std::unique_ptr<TPaper> paper = TPaper::CreatePaper(host, 4, pen);
};

} // namespace pv::fuzz
