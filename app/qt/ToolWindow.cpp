// The tool window.
#include "ToolWindow.h"

#include "UiText.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QToolButton>

#include <string>

namespace pv {

ToolWindow::ToolWindow(QWidget *parent, CModeMngr &modes, const LanguageTable &texts, std::function<void()> chosen)
    : QDockWidget(QStringLiteral("ツール"), parent), modes_(modes)
{
    setObjectName(QStringLiteral("toolWindow"));
    auto *body = new QWidget(this);
    auto *grid = new QGridLayout(body);
    grid->setSpacing(2);
    grid->setContentsMargins(4, 4, 4, 4);
    auto *group = new QButtonGroup(this);
    // The buttons fill two columns in tool order: tool 5 goes to row 2, column 1.
    for (int tool = 0; tool < kToolCount; ++tool) {
        auto *button = new QToolButton(body);
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The button's id is its tool number, which idClicked passes to SelectTool.
        group->addButton(button, tool);
        grid->addWidget(button, tool / 2, tool % 2);
        buttons_[size_t(tool)] = button;
    }
    connect(group, &QButtonGroup::idClicked, this, [this, chosen = std::move(chosen)](int tool) {
        modes_.SelectTool(tool);
        // Refresh presses the button of whatever tool CModeMngr now reports as current.
        Refresh();
        chosen();
    });
    // A stretch row below the last row of buttons keeps them at the top; with 21 tools, rows 0 to
    // 10 hold buttons and row 11 stretches.
    grid->setRowStretch(kToolCount / 2 + 1, 1);
    setWidget(body);
    Retranslate(texts);
    Refresh();
}

void ToolWindow::Retranslate(const LanguageTable &texts)
{
    for (int tool = 0; tool < kToolCount; ++tool) {
        // The id is "tool" followed by the number; SplitToolText yields the caption and hint from
        // the table's text or the built-in hint text.
        const ToolCaption text = SplitToolText(texts.Text("tool" + std::to_string(tool), kTools[size_t(tool)].hintText));
        QToolButton *button = buttons_[size_t(tool)];
        button->setText(FromUtf8(text.caption));
        button->setToolTip(FromUtf8(text.hint));
        button->setStatusTip(button->toolTip());
    }
}

void ToolWindow::Refresh()
{
    const int current = modes_.CurrentTool();
    // An out-of-range tool leaves the buttons as they are. Checking a button in the exclusive
    // group unchecks the one pressed before.
    if (current >= 0 && current < kToolCount && !buttons_[size_t(current)]->isChecked())
        buttons_[size_t(current)]->setChecked(true);
}

} // namespace pv
