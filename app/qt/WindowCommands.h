// WindowCommands: how the selection, gradation and tone windows and the gradation editor make
// their commands and controls — an action named by its language-table id with the table's
// caption, a short button that runs it, the button that opens the whole menu, and a control's
// accessible name, which is its caption as shown, without the menu key. Every text follows a
// change of language.
#pragma once

#include "UiText.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <utility>

namespace pv {

// A text of the language table: its id and its built-in caption.
struct CaptionRow {
    const char *id;
    const char *caption;
};

template <class Control> Control *Captioned(Control *control, const QString &caption)
{
    control->setAccessibleName(PlainCaption(caption));
    return control;
}

// Whether a label shows its menu key: in a dialog it does; a tool window's keys are the main
// window's menus.
enum class MenuKey { Shown, Left };

// The label naming a control, which takes the caption as its accessible name and the focus
// from the label's menu key.
inline QLabel *LabelFor(QWidget *control, const LanguageTable &texts, const char *id, const char *caption,
                        MenuKey key = MenuKey::Shown)
{
    auto *label = new QLabel(control->parentWidget());
    label->setBuddy(Captioned(control, UiText(texts, id, caption)));
    if (key == MenuKey::Shown)
        SetUiText(label, texts, id, caption);
    else
        SetUiCaption(label, texts, id, caption);
    return label;
}

// An action of the owner, found by its id as object name, that runs `run` when triggered
// (nothing when empty: a switch follows its own toggles).
inline QAction *Command(QWidget *owner, const LanguageTable &texts, const char *id, const char *caption,
                        std::function<void()> run)
{
    auto *action = new QAction(owner);
    action->setObjectName(QString::fromLatin1(id));
    SetUiText(action, texts, id, caption);
    if (run)
        QObject::connect(action, &QAction::triggered, owner, [run = std::move(run)] { run(); });
    return action;
}

// A tool button showing the short caption of that id; its tooltip is the command's whole
// caption.
inline QToolButton *CommandButton(QWidget *parent, QAction *action, const LanguageTable &texts, const char *id,
                                  const char *shortCaption)
{
    auto *button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Captioned(button, UiText(texts, id, shortCaption));
    SetUiIconText(action, texts, id, shortCaption);
    return button;
}

// The button that opens the whole menu.
inline QToolButton *MenuButton(QWidget *parent, const LanguageTable &texts, QMenu *menu)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("menuButton"));
    Captioned(button, UiText(texts, "buttonMenu", "メニュー"));
    SetUiText(button, texts, "buttonMenu", "メニュー");
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}

} // namespace pv
