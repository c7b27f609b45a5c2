// The engine's messages as dialogs: warnings with the caption "警告 (Pictavella)", information
// with an OK button, questions with the asked buttons, owned by the active window; in the
// language table's words once the table is read.
#pragma once

#include "platform/Messages.h"

#include <QString>

namespace pv {

class LanguageTable;

class DialogMessages : public MessageHost {
public:
    void Speak(const LanguageTable &texts) { texts_ = &texts; }
    void Warning(std::string_view text) override;
    void Information(std::string_view text) override;
    MessageAnswer Ask(std::string_view text, MessageButtons buttons) override;

private:
    QString Shown(std::string_view text) const;

    const LanguageTable *texts_ = nullptr;
};

} // namespace pv
