// Texts that follow the language: each kept on its object as the id and the built-in text.
#include "UiText.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>

namespace pv {

namespace {

// A control named after its caption is named again when the caption changes.
void Rename(QWidget *widget, const QString &caption)
{
    // Only a control that already has an accessible name is renamed; an unnamed one stays unnamed.
    if (widget && !widget->accessibleName().isEmpty())
        widget->setAccessibleName(PlainCaption(caption));
}

void ShowText(QObject *object, const QString &text)
{
    // The order matters: QMenu is a QWidget, so it must be tested before the last case, or its
    // window title would be set instead of its title.
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(object)) {
        label->setText(text);
        Rename(label->buddy(), text);
    } else if (auto *box = qobject_cast<QGroupBox *>(object))
        box->setTitle(text);
    else if (auto *action = qobject_cast<QAction *>(object))
        action->setText(text);
    else if (auto *menu = qobject_cast<QMenu *>(object))
        menu->setTitle(text);
    else if (auto *widget = qobject_cast<QWidget *>(object))
        widget->setWindowTitle(text);
    Rename(qobject_cast<QWidget *>(object), text);
}

void ShowToolTip(QObject *object, const QString &text)
{
    if (auto *action = qobject_cast<QAction *>(object))
        action->setToolTip(text);
    else if (auto *widget = qobject_cast<QWidget *>(object))
        widget->setToolTip(text);
}

// The short text tool buttons show of their action.
void ShowIconText(QObject *object, const QString &text)
{
    // The icon text drops the menu key; each tool button showing the action is renamed with it.
    auto *action = qobject_cast<QAction *>(object);
    action->setIconText(PlainCaption(text));
    for (QObject *shown : action->associatedObjects())
        if (qobject_cast<QToolButton *>(shown))
            Rename(static_cast<QWidget *>(shown), text);
}

// Used for tool-window captions: the menu key is removed before the text is shown.
void ShowCaption(QObject *object, const QString &text) { ShowText(object, PlainCaption(text)); }

// Only the accessible name follows the language; nothing visible changes.
void ShowName(QObject *object, const QString &text) { static_cast<QWidget *>(object)->setAccessibleName(PlainCaption(text)); }

// The kinds of kept text: the properties holding its id and built-in text, and how it shows.
struct KeptKind {
    const char *id;
    const char *builtIn;
    void (*show)(QObject *, const QString &);
};
constexpr KeptKind kText{"pvTextId", "pvTextBuiltIn", ShowText};
constexpr KeptKind kToolTip{"pvTipId", "pvTipBuiltIn", ShowToolTip};
constexpr KeptKind kIconText{"pvIconId", "pvIconBuiltIn", ShowIconText};
constexpr KeptKind kCaption{"pvCaptionId", "pvCaptionBuiltIn", ShowCaption};
constexpr KeptKind kName{"pvNameId", "pvNameBuiltIn", ShowName};
constexpr KeptKind kKinds[] = {kText, kToolTip, kIconText, kCaption, kName};

// A combo box's choices keep theirs as item data.
constexpr int kChoiceIdRole = Qt::UserRole + 100, kChoiceBuiltInRole = Qt::UserRole + 101;

QString Kept(const QVariant &id, const QVariant &builtIn, const LanguageTable &texts)
{
    return UiText(texts, id.toString().toStdString(), builtIn.toString().toStdString());
}

void Keep(QObject *object, const KeptKind &kind, const LanguageTable &texts, std::string_view id, std::string_view builtIn)
{
    // Both are stored as QString properties; their presence marks the object for RetranslateUi.
    object->setProperty(kind.id, FromUtf8(id));
    object->setProperty(kind.builtIn, FromUtf8(builtIn));
    kind.show(object, UiText(texts, id, builtIn));
}

} // namespace

QString PlainCaption(QString caption)
{
    // The pattern matches "(&" and one character before ")". "トーンの編集(&E)..." loses "(&E)", then
    // its "...", and reads "トーンの編集". A lone "&", as in "&Open", goes in the next step.
    static const QRegularExpression menuKey(QStringLiteral("\\(&[^)]\\)"));
    caption.remove(menuKey);
    if (caption.endsWith(QStringLiteral("...")))
        caption.chop(3);
    caption.remove(QLatin1Char('&'));
    return caption.trimmed();
}

void SetUiText(QObject *object, const LanguageTable &texts, std::string_view id, std::string_view builtIn)
{
    Keep(object, kText, texts, id, builtIn);
}

void SetUiToolTip(QObject *object, const LanguageTable &texts, std::string_view id, std::string_view builtIn)
{
    Keep(object, kToolTip, texts, id, builtIn);
}

void SetUiIconText(QAction *action, const LanguageTable &texts, std::string_view id, std::string_view builtIn)
{
    Keep(action, kIconText, texts, id, builtIn);
}

void SetUiCaption(QObject *control, const LanguageTable &texts, std::string_view id, std::string_view builtIn)
{
    Keep(control, kCaption, texts, id, builtIn);
}

void SetUiName(QWidget *widget, const LanguageTable &texts, std::string_view id, std::string_view builtIn)
{
    Keep(widget, kName, texts, id, builtIn);
}

void AddUiChoice(QComboBox *box, const LanguageTable &texts, std::string_view id, std::string_view builtIn)
{
    box->addItem(UiText(texts, id, builtIn));
    // The choice just added is the last item, at count() - 1.
    box->setItemData(box->count() - 1, FromUtf8(id), kChoiceIdRole);
    box->setItemData(box->count() - 1, FromUtf8(builtIn), kChoiceBuiltInRole);
}

// Only the plain text kind counts; a tool tip or name kept alone does not.
bool KeepsUiText(const QObject *object) { return object->property(kText.id).isValid(); }

void RetranslateUi(QObject *root, const LanguageTable &texts)
{
    // findChildren searches all descendants, and root is added at the front, so root is set again
    // too.
    QList<QObject *> objects = root->findChildren<QObject *>();
    objects.prepend(root);
    for (QObject *object : objects) {
        // Each kind is checked on its own, since an object may keep a text, a tool tip and a name
        // at once.
        for (const KeptKind &kind : kKinds)
            if (const QVariant id = object->property(kind.id); id.isValid())
                kind.show(object, Kept(id, object->property(kind.builtIn), texts));
        // Combo box items keep their ids in item data, not properties, so they are set again here
        // by item.
        if (auto *box = qobject_cast<QComboBox *>(object))
            for (int i = 0; i < box->count(); ++i)
                if (const QVariant id = box->itemData(i, kChoiceIdRole); id.isValid())
                    box->setItemText(i, Kept(id, box->itemData(i, kChoiceBuiltInRole), texts));
    }
}

} // namespace pv
