// The selection window.
#include "SelectionWindow.h"

#include "EngineImage.h"
#include "WindowCommands.h"

#include "canvas/qt/CanvasWindow.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <string>

namespace pv {

using events::PacketId;
using Args = events::IndexPairValuesRecord;

namespace {

// Narrowed to uint16_t to fit the index fields of the mask command records.
uint16_t Current(TPaper &paper) { return uint16_t(paper.Masks().CurrentIndex()); }

struct TransferRow {
    MaskMode mode;
    const char *id;
    const char *caption;
};
// The order of these rows is the order of each transfer submenu.
const TransferRow kTransfers[] = {
    {MaskMode::Add, "selTransferAdd", "転送先に加える(&A)"},
    {MaskMode::Subtract, "selTransferSubtract", "転送先から削除する(&D)"},
    {MaskMode::Intersect, "selTransferIntersect", "転送先に共通部分を作る(&X)"},
    {MaskMode::Replace, "selTransferReplace", "置きかえる(&R)"},
};

// The mask's thumbnail, white where selected, in the middle of a framed black box.
QIcon MaskIcon(const CMaskData &mask)
{
    // The pixmap is the box plus a one-pixel grey frame, black inside, with the thumbnail centred.
    // Example: box 32 and a 32x16 thumbnail draw at (1, 9).
    constexpr int kBox = CMaskData::kThumbnailBox;
    QPixmap shown(kBox + 2, kBox + 2);
    shown.fill(Qt::gray);
    QPainter painter(&shown);
    painter.fillRect(1, 1, kBox, kBox, Qt::black);
    const TTC &thumbnail = mask.Thumbnail();
    if (mask.Image() && thumbnail.IsValid() && thumbnail.Width() > 0 && thumbnail.Height() > 0) {
        QImage image = ImageOf(thumbnail);
        // Only the format tag changes, with no pixel conversion, so the alpha byte is ignored and
        // the thumbnail draws opaque.
        image.reinterpretAsFormat(QImage::Format_RGB32); // grey values without alpha
        painter.drawImage(1 + (kBox - image.width()) / 2, 1 + (kBox - image.height()) / 2, image);
    }
    return QIcon(shown);
}

} // namespace

class SelectionWindow::MaskList : public QListWidget {
public:
    MaskList(QWidget *parent, SelectionWindow &window) : QListWidget(parent), window_(window)
    {
        setDragDropMode(QAbstractItemView::InternalMove);
        setDefaultDropAction(Qt::MoveAction);
        setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
        setIconSize(QSize(CMaskData::kThumbnailBox + 2, CMaskData::kThumbnailBox + 2));
        setContextMenuPolicy(Qt::CustomContextMenu);
    }
    // Fill checks this so it does not rebuild the list while a drag is still running.
    bool Dragging() const { return state() == DraggingState; }

protected:
    void startDrag(Qt::DropActions actions) override
    {
        // The base startDrag returns only after the drag has ended, so this Refresh shows whatever
        // changed during it.
        QListWidget::startDrag(actions);
        window_.Refresh(); // what changed while dragging is shown now
    }

    void dropEvent(QDropEvent *event) override
    {
        // Drops from another widget of this application are refused; a drop with no source widget
        // is not.
        if (event->source() && event->source() != this) {
            event->ignore();
            return;
        }
        const QPoint at = event->position().toPoint();
        const QModelIndex index = indexAt(at);
        // With no row under the pointer the drop counts as after the last row; in an empty list
        // that row is -1.
        int row = count() - 1;
        DropPlace place = DropPlace::After; // below the last row
        if (index.isValid()) {
            // The middle half of a row takes the drop; its edges put the mask beside it.
            const QRect r = visualRect(index);
            row = index.row();
            // Example: a row at top 0, height 20 (bottom 19). Below y 5 it drops Before, from 14
            // on After, and between them Onto.
            place = at.y() < r.top() + r.height() / 4       ? DropPlace::Before
                    : at.y() >= r.bottom() - r.height() / 4 ? DropPlace::After
                                                            : DropPlace::Onto;
        }
        // The list moves nothing itself: it shows the masks again from the paper.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        // The base dropEvent is not called, so the view's autoscroll and drag state are reset here
        // by hand.
        stopAutoScroll();
        setState(NoState);
        // Global coordinates, so Dropped can open a menu where the drop happened.
        window_.Dropped(row, place, viewport()->mapToGlobal(at));
    }

private:
    SelectionWindow &window_;
};

SelectionWindow::SelectionWindow(QWidget *parent, const LanguageTable &texts, const std::function<QAction *(ActionId)> &action)
    : QDockWidget(parent), texts_(texts)
{
    setObjectName(QStringLiteral("selectWindow"));
    SetUiText(this, texts, "selectWindow", "選択範囲");
    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    // The switches show the selection's flags; a click runs the main window's command.
    const auto switchBox = [&](const char *id, const char *caption, ActionId command) {
        auto *box = new QCheckBox(body);
        box->setObjectName(QString::fromLatin1(id));
        SetUiCaption(box, texts, id, caption);
        // The action is fetched once, here. The click has already flipped the box, so Refresh
        // shows the flag as the command left it.
        connect(box, &QCheckBox::clicked, this, [this, trigger = action(command)] {
            trigger->trigger();
            Refresh();
        });
        column->addWidget(box);
        return box;
    };
    visible_ = switchBox("selVisible", "選択範囲を表示する(&V)", ActionId::SelectVisible);
    enabled_ = switchBox("selEnable", "選択範囲を有効にする(&E)", ActionId::SelectEnable);
    list_ = new MaskList(body, *this);
    list_->setObjectName(QStringLiteral("selectList"));
    SetUiName(list_, texts, "selectWindow", "選択範囲");
    column->addWidget(list_);

    // The main window's commands, with its rules of when they may run; moving the current
    // mask in the list is the window's own.
    menu_ = new QMenu(this);
    auto *buttons = new QHBoxLayout;
    // Each button and its menu entry share one QAction, so the main window's enabling rules govern
    // both.
    for (const auto &[id, buttonId, buttonCaption] :
         {std::tuple{ActionId::SelectInsert, "buttonNew", "新規"}, std::tuple{ActionId::SelectDuplicate, "buttonDuplicate", "複製"},
          std::tuple{ActionId::SelectRemove, "buttonDelete", "削除"}}) {
        menu_->addAction(action(id));
        buttons->addWidget(CommandButton(body, action(id), texts, buttonId, buttonCaption));
    }
    const auto move = [&](const char *id, const char *caption, int by) {
        QAction *own = Command(this, texts, id, caption, [this, by] {
            // Moves the current mask from its index to the index plus by; Fill disables up_ at the
            // first row and down_ at the last.
            if (canvas_)
                Run(PacketId::MoveSelectionInList, {0, 0, Current(canvas_->Paper()), Current(canvas_->Paper()) + by});
        });
        menu_->addAction(own);
        buttons->addWidget(CommandButton(body, own, texts, id, caption));
        return own;
    };
    up_ = move("selUp", "上へ(&P)", -1);
    down_ = move("selDown", "下へ(&W)", 1);
    menu_->addSeparator();
    for (const ActionId id : {ActionId::SelectInflate, ActionId::SelectDeflate, ActionId::SelectInvert, ActionId::SelectCutOutside})
        menu_->addAction(action(id));
    menu_->addSeparator();
    QMenu *layerMenu = menu_->addMenu(QString());
    SetUiText(layerMenu, texts, "selLayerMenu", "レイヤ(&Y)");
    for (const ActionId id : {ActionId::SelectFromLayerValue, ActionId::SelectFromLayerMask, ActionId::SelectCopyLayerMask})
        layerMenu->addAction(action(id));

    transfer_ = menu_->addMenu(QString());
    SetUiText(transfer_, texts, "selTransfer", "転送(&T)");
    transfer_->setObjectName(QStringLiteral("selTransfer"));
    // Rebuilt on every opening, one submenu per mask other than the current one, titled with that
    // mask's name.
    connect(transfer_, &QMenu::aboutToShow, this, [this] {
        // The old submenus are children of transfer_, so they are deleted explicitly; otherwise
        // they would pile up with each opening.
        for (QMenu *old : transfer_->findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
            delete old;
        transfer_->clear();
        if (!canvas_)
            return;
        const CMaskMngr &masks = canvas_->Paper().Masks();
        for (int32_t i = 0; i < masks.Count(); ++i)
            if (i != masks.CurrentIndex()) {
                QMenu *modes = TransferModes(i, transfer_);
                modes->setTitle(QString::fromStdString(masks.At(i)->name));
                transfer_->addMenu(modes);
            }
    });
    menu_->addSeparator();
    QAction *rename = Command(this, texts, "selRename", "名前の変更(&R)", [this] {
        if (QListWidgetItem *item = list_->currentItem())
            list_->editItem(item);
    });
    menu_->addAction(rename);

    buttons->addWidget(MenuButton(body, texts, menu_));
    buttons->addStretch();
    column->addLayout(buttons);
    setWidget(body);

    // Keys of the list: Delete removes the mask, Ctrl with the arrows moves it.
    const auto key = [this](QKeySequence sequence, QAction *command) {
        // As a widget shortcut it fires only while the list has focus.
        auto *shortcut = new QShortcut(sequence, list_, nullptr, nullptr, Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, command, &QAction::trigger);
    };
    key(QKeySequence::Delete, action(ActionId::SelectRemove));
    key(QKeySequence(Qt::CTRL | Qt::Key_Up), up_);
    key(QKeySequence(Qt::CTRL | Qt::Key_Down), down_);

    connect(list_, &QListWidget::customContextMenuRequested, this,
            [this](QPoint at) { menu_->exec(list_->viewport()->mapToGlobal(at)); });
    // Fill's clear and setCurrentRow emit this signal; filling_ keeps them from running commands,
    // and row -1 comes from a cleared list.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling_ && row >= 0)
            Run(PacketId::SetCurrentSelection, {uint16_t(row), 0, 0, 0});
    });
    // A name that is empty after trimming is not applied, and Refresh then shows the old name
    // again.
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (filling_)
            return;
        const std::string name = item->text().trimmed().toStdString();
        if (CanvasWindow *canvas = Editable(); canvas && !name.empty())
            canvas->Paper().RenameSelection(list_->row(item), name, true);
        Refresh();
    });
    Fill();
}

void SelectionWindow::ShowCanvas(CanvasWindow *canvas)
{
    canvas_ = canvas;
    Fill();
}

void SelectionWindow::Refresh() { refill_.Ask(); }

// Null when there is no canvas, when the window is gone, or when editing is not allowed.
CanvasWindow *SelectionWindow::Editable() const { return canvas_ && canvas_->EditAllowed() ? canvas_.data() : nullptr; }

// Refresh runs even when nothing was editable, so the list drops any row or order change the user
// made and shows the paper's state again.
void SelectionWindow::Run(PacketId id, const Args &args)
{
    if (CanvasWindow *canvas = Editable())
        canvas->Paper().MaskCommand(id, args, true);
    Refresh();
}

// Builds one submenu offering each kTransfers mode for combining with the target mask.
QMenu *SelectionWindow::TransferModes(int32_t target, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("selTransferTo%1").arg(target));
    for (const TransferRow &row : kTransfers)
        menu->addAction(Command(menu, texts_, row.id, row.caption, [this, target, mode = row.mode] {
            if (canvas_)
                Run(PacketId::CombineSelections, {uint16_t(target), Current(canvas_->Paper()), int32_t(mode), 0});
        }));
    return menu;
}

void SelectionWindow::Dropped(int row, DropPlace place, QPoint screen)
{
    CanvasWindow *canvas = Editable();
    const CMaskMngr *masks = canvas ? &canvas->Paper().Masks() : nullptr;
    // Without an editable canvas the default MaskDrop is used.
    const MaskDrop drop = masks ? DropOf(masks->CurrentIndex(), row, place, masks->Count()) : MaskDrop{};
    if (drop.kind == MaskDrop::Move)
        return Run(PacketId::MoveSelectionInList, {0, 0, masks->CurrentIndex(), drop.index});
    if (drop.kind == MaskDrop::Combine) {
        // Asked once the drop is over, so that the drag's own loop has ended.
        QTimer::singleShot(0, this, [this, target = drop.index, screen] {
            QMenu *modes = TransferModes(target, this);
            modes->exec(screen);
            // exec blocks until the menu closes, so the menu is deleted right after.
            delete modes;
        });
    }
    Refresh();
}

void SelectionWindow::Fill()
{
    if (list_->Dragging())
        return; // the drag's end shows them
    // Held through the rebuild so the list's signals do not run commands.
    filling_ = true;
    list_->clear();
    // With no canvas the whole body is disabled, switches and buttons included.
    widget()->setEnabled(canvas_ != nullptr);
    if (canvas_) {
        TPaper &paper = canvas_->Paper();
        const CMaskMngr &masks = paper.Masks();
        for (int32_t i = 0; i < masks.Count(); ++i) {
            auto *item = new QListWidgetItem(MaskIcon(*masks.At(i)), QString::fromStdString(masks.At(i)->name), list_);
            item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
        }
        list_->setCurrentRow(masks.CurrentIndex());
        visible_->setChecked(paper.SelectionFlags() & TPaper::kSelectionVisible);
        enabled_->setChecked(paper.SelectionFlags() & TPaper::kSelectionEnabled);
        up_->setEnabled(masks.CurrentIndex() > 0);
        down_->setEnabled(masks.CurrentIndex() + 1 < masks.Count());
        const CMaskData *current = paper.CurrentMask();
        // Transfer needs another mask to transfer to and a current mask that is present.
        transfer_->menuAction()->setEnabled(masks.Count() > 1 && current && current->IsPresent());
    }
    filling_ = false;
}

} // namespace pv
