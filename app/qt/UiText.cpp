// Texts that follow the language: each kept on its object as the id and the built-in text.
#include "UiText.h"

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

namespace pv {

namespace {

constexpr const char *kTextId = "pvTextId", *kTextBuiltIn = "pvTextBuiltIn";
constexpr const char *kTipId = "pvTipId", *kTipBuiltIn = "pvTipBuiltIn";

void ShowText(QObject *object, const QString &text)
{
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(object))
        label->setText(text);
    else if (auto *box = qobject_cast<QGroupBox *>(object))
        box->setTitle(text);
    else if (auto *action = qobject_cast<QAction *>(object))
        action->setText(text);
    else if (auto *menu = qobject_cast<QMenu *>(object))
        menu->setTitle(text);
    else if (auto *widget = qobject_cast<QWidget *>(object))
        widget->setWindowTitle(text);
}

void ShowToolTip(QObject *object, const QString &text)
{
    if (auto *action = qobject_cast<QAction *>(object))
        action->setToolTip(text);
    else if (auto *widget = qobject_cast<QWidget *>(object))
        widget->setToolTip(text);
}

QString Kept(const QObject *object, const LanguageTable &texts, const char *id, const char *builtIn)
{
    return UiText(texts, object->property(id).toString().toStdString(), object->property(builtIn).toString().toStdString());
}

} // namespace

void SetUiText(QObject *object, const LanguageTable &texts, std::string_view id, std::string_view builtIn)
{
    object->setProperty(kTextId, FromUtf8(id));
    object->setProperty(kTextBuiltIn, FromUtf8(builtIn));
    ShowText(object, UiText(texts, id, builtIn));
}

void SetUiToolTip(QObject *object, const LanguageTable &texts, std::string_view id, std::string_view builtIn)
{
    object->setProperty(kTipId, FromUtf8(id));
    object->setProperty(kTipBuiltIn, FromUtf8(builtIn));
    ShowToolTip(object, UiText(texts, id, builtIn));
}

void RetranslateUi(QObject *root, const LanguageTable &texts)
{
    QList<QObject *> objects = root->findChildren<QObject *>();
    objects.prepend(root);
    for (QObject *object : objects) {
        if (object->property(kTextId).isValid())
            ShowText(object, Kept(object, texts, kTextId, kTextBuiltIn));
        if (object->property(kTipId).isValid())
            ShowToolTip(object, Kept(object, texts, kTipId, kTipBuiltIn));
    }
}

} // namespace pv
