// ToolWindow: the tools as a tool window — one button for each of the 21 tools, the one in
// effect pressed; a button makes its tool current for every canvas window. The language table
// may give a tool's "caption|hint" text under "tool0".."tool20".
#pragma once

#include "app/LanguageTable.h"
#include "canvas/CModeMngr.h"

#include <QDockWidget>

#include <array>
#include <functional>

class QToolButton;

namespace pv {

class ToolWindow : public QDockWidget {
public:
    // chosen runs after a button has changed the tool.
    ToolWindow(QWidget *parent, CModeMngr &modes, const LanguageTable &texts, std::function<void()> chosen);
    // Shows the tool in effect, which a modifier key may have lent.
    void Refresh();
    // The captions and hints in the table's language.
    void Retranslate(const LanguageTable &texts);

private:
    CModeMngr &modes_;
    std::array<QToolButton *, kToolCount> buttons_{};
};

} // namespace pv
