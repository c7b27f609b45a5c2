// The shared part of the gradation and tone windows.
#include "EntryWindow.h"

#include "WindowCommands.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

namespace pv {

namespace {

// In the order of the windows' sizes.
const CaptionRow kSizeRows[] = {
    {"previewLarge", "大きいサイズ(&L)"},
    {"previewStandard", "標準のサイズ(&M)"},
    {"previewSmall", "小さいサイズ(&S)"},
};
// Index of the standard size in kSizeRows and in PreviewSizes (large, standard, small). It is used
// when the kept width and height match none of the three sizes.
constexpr size_t kStandardSize = 1;

} // namespace

// Only size_ is chosen here. The list stays empty until the subclass calls FinishCommands, which
// reaches Fill through SetPreviewSize.
EntryWindow::EntryWindow(QWidget *parent, const LanguageTable &texts, const char *id, const char *title,
                         const char *listName, const PreviewSizes &sizes, KeptView kept)
    : QDockWidget(parent), texts_(texts), sizes_(sizes), kept_(kept)
{
    SetUiText(this, texts, id, title);
    setObjectName(QString::fromLatin1(id));
    messages_.Speak(texts);
    // A size the settings do not know of is the standard one.
    const auto keptSize = std::find(sizes_.begin(), sizes_.end(), QSize(kept_.unitWidth, kept_.unitHeight));
    // Example: if the settings hold the small size's width and height, find stops at index 2, so
    // size_ is 2. A pair matching no entry leaves find at end(), so size_ is 1.
    size_ = keptSize == sizes_.end() ? kStandardSize : size_t(keptSize - sizes_.begin());

    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    panel_ = new QWidget(body);
    // kept_ holds references into the settings, so the panel starts as it was left, and the toggle
    // below writes straight back.
    panel_->setVisible(kept_.panelShown);
    column->addWidget(panel_);
    list_ = new QListWidget(body);
    list_->setObjectName(QString::fromLatin1(listName));
    SetUiName(list_, texts, id, title);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(list_, 1);
    buttons_ = new QHBoxLayout;
    column->addLayout(buttons_);
    setWidget(body);
    menu_ = new QMenu(this);

    connect(list_, &QListWidget::customContextMenuRequested, this,
            [this](QPoint at) { menu_->exec(list_->viewport()->mapToGlobal(at)); });
    // clear() and setCurrentRow() inside Fill emit currentRowChanged. The filling_ guard keeps
    // those rows, and the -1 an emptied list reports, from reaching Choose as if the user had
    // picked them.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling_ && row >= 0)
            Choose(row);
    });
    // Double click or Enter does nothing until the subclass sets edit_.
    connect(list_, &QListWidget::itemActivated, this, [this] {
        if (edit_)
            edit_->trigger();
    });
}

// The same QAction sits in both the menu and the button, so enabling, disabling or triggering it
// affects both.
QAction *EntryWindow::AddCommand(const char *id, const char *caption, const char *buttonId, const char *buttonCaption,
                                 std::function<void()> run)
{
    QAction *action = Command(this, texts_, id, caption, std::move(run));
    menu_->addAction(action);
    buttons_->addWidget(CommandButton(widget(), action, texts_, buttonId, buttonCaption));
    return action;
}

void EntryWindow::FinishCommands()
{
    menu_->addSeparator();
    // No run function is given: the switch works only through its toggled signal below.
    QAction *panel = Command(this, texts_, "optionPanel", "オプションパネルの表示(&P)", {});
    panel->setCheckable(true);
    panel->setChecked(kept_.panelShown);
    connect(panel, &QAction::toggled, this, [this](bool shown) {
        panel_->setVisible(shown);
        kept_.panelShown = shown;
    });
    menu_->addAction(panel);
    menu_->addSeparator();
    // A QActionGroup is exclusive by default, so checking one size unchecks the other two.
    auto *group = new QActionGroup(menu_);
    for (size_t size = 0; size < kSizeCount; ++size) {
        sizeActions_[size] = Command(this, texts_, kSizeRows[size].id, kSizeRows[size].caption, [this, size] { SetPreviewSize(size); });
        sizeActions_[size]->setCheckable(true);
        group->addAction(sizeActions_[size]);
        menu_->addAction(sizeActions_[size]);
    }
    buttons_->addWidget(MenuButton(widget(), texts_, menu_));
    buttons_->addStretch();
    // Must come after the loop, because SetPreviewSize checks sizeActions_[size], and those
    // pointers stay null until the loop fills them.
    SetPreviewSize(size_);
}

// Writes the chosen width and height back through kept_ into the settings, then rebuilds every
// preview at the new size.
void EntryWindow::SetPreviewSize(size_t size)
{
    size_ = size;
    sizeActions_[size]->setChecked(true);
    kept_.unitWidth = sizes_[size].width();
    kept_.unitHeight = sizes_[size].height();
    Fill();
}

// Every item and icon is rebuilt from the subclass's entries. ShowCurrent runs while filling_ is
// still true, so the subclass can tell its own control updates from the user's.
void EntryWindow::Fill()
{
    filling_ = true;
    list_->clear();
    list_->setIconSize(sizes_[size_]);
    for (int n = 0; n < EntryCount(); ++n)
        new QListWidgetItem(QIcon(QPixmap::fromImage(EntryImage(n, sizes_[size_]))), EntryText(n), list_);
    list_->setCurrentRow(CurrentEntry());
    ShowCurrent();
    filling_ = false;
}

} // namespace pv
