// The layer window.
#include "LayerWindow.h"

#include "EngineImage.h"
#include "UiText.h"

#include "canvas/qt/CanvasWindow.h"
#include "raster/SLayerParam.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <string>

namespace pv {

namespace {

// Returns an empty icon when the thumbnail is invalid or has no area. Otherwise it draws the
// thumbnail at (1,1) in a pixmap two pixels larger each way, so a one-pixel gray border surrounds
// it; a 33 x 33 thumbnail, for example, gives a 35 x 35 pixmap, the list's icon size.
QIcon ThumbnailOf(const CLayerData &layer)
{
    const TMTC &t = layer.Thumbnail();
    if (!t.IsValid() || t.Width() <= 0 || t.Height() <= 0)
        return {};
    const QImage image = ImageOf(t);
    // Over white inside a thin frame, so that a transparent layer still shows its place.
    QPixmap shown(t.Width() + 2, t.Height() + 2);
    shown.fill(Qt::gray);
    QPainter painter(&shown);
    painter.fillRect(1, 1, t.Width(), t.Height(), Qt::white);
    painter.drawImage(1, 1, image);
    return QIcon(shown);
}

} // namespace

LayerWindow::LayerWindow(QWidget *parent, const LanguageTable &texts, const std::function<QAction *(ActionId)> &action)
    : QDockWidget(QStringLiteral("レイヤ"), parent)
{
    setObjectName(QStringLiteral("layerWindow"));
    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    mode_ = new QComboBox(body);
    // Each combo entry carries, as item data, the mode code for its position, so handlers read the
    // code through itemData rather than using the position itself; the texts stay empty until
    // Retranslate fills them.
    for (int position = 0; position < kLayerModeCount; ++position)
        mode_->addItem(QString(), ModeAtPosition(position));
    opacity_ = new QSlider(Qt::Horizontal, body);
    // 0..255, the range of the uint8_t that the release handler writes.
    opacity_->setRange(0, 255);
    list_ = new QListWidget(body);
    list_->setIconSize(QSize(35, 35));
    column->addWidget(mode_);
    auto *opacityRow = new QHBoxLayout;
    auto *opacityLabel = new QLabel(body);
    SetUiText(opacityLabel, texts, "layerOpacity", "不透明度");
    opacityRow->addWidget(opacityLabel);
    opacityRow->addWidget(opacity_);
    column->addLayout(opacityRow);
    column->addWidget(list_);
    auto *buttons = new QGridLayout;
    int placed = 0;
    // Places buttons three to a row in call order: the fourth button (placed 3) goes to row 1,
    // column 0.
    const auto place = [&](QPushButton *b) {
        b->setMinimumWidth(0);
        buttons->addWidget(b, placed / 3, placed % 3);
        ++placed;
    };
    // The buttons of the commands in the main window's table run those commands, with their
    // questions; moving a layer in the stack is the window's own.
    const auto command = [&](const char *id, const char *caption, ActionId command) {
        auto *b = new QPushButton(body);
        SetUiText(b, texts, id, caption);
        // The main window's action is looked up once, when the button is made, and captured; a
        // click triggers it, so the command runs exactly as it does from the main window.
        connect(b, &QPushButton::clicked, this, [trigger = action(command)] { trigger->trigger(); });
        place(b);
    };
    const auto move = [&](const char *id, const char *caption, int32_t by) {
        auto *b = new QPushButton(body);
        SetUiText(b, texts, id, caption);
        // Acts only while Editable returns a canvas. The layerUp button adds 1 because higher
        // indices sit nearer the top of the list, which shows the last index first.
        connect(b, &QPushButton::clicked, this, [this, by] {
            if (CanvasWindow *canvas = Editable()) {
                TPaper &paper = canvas->Paper();
                paper.MoveLayerInStack(canvas->WorkImage(), paper.ActiveLayerIndex(), paper.ActiveLayerIndex() + by, true);
            }
        });
        place(b);
    };
    command("layerNew", "新規", ActionId::CreateLayerStd);
    command("layerDuplicate", "複製", ActionId::LayerDuplicate);
    command("layerDelete", "削除", ActionId::DeleteCurLayer);
    move("layerUp", "上へ", 1);
    move("layerDown", "下へ", -1);
    command("layerMerge", "結合", ActionId::LayerBindBelow);
    // Every other layer command of the table, in its order.
    auto *more = new QPushButton(body);
    SetUiText(more, texts, "layerMore", "その他");
    auto *menu = new QMenu(more);
    // Only Layer rows that belong to no menu are added, in the table's order, keeping the table's
    // separators.
    for (const ActionRow &row : Actions())
        if (row.category == ActionCategory::Layer && row.menu == MenuId::None) {
            if (row.separatorBefore)
                menu->addSeparator();
            menu->addAction(action(row.id));
        }
    more->setMenu(menu);
    place(more);
    column->addLayout(buttons);
    setWidget(body);
    // Retranslate ends with Fill, so the blend names and the list are ready before the window
    // shows.
    Retranslate(texts);

    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Clearing and refilling the list also emits currentRowChanged, and filling_ stops those
        // rows from re-selecting layers. Row -1 comes from an empty list. Selecting needs only a
        // canvas, not Editable.
        if (filling_ || !canvas_ || row < 0)
            return;
        canvas_->Paper().SelectLayer(canvas_->WorkImage(), LayerOfRow(row));
    });
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        // A check that cannot be applied now, during Fill or while editing is not allowed, asks
        // for a later Refresh instead, whose Fill sets the box back from the layer's visible flag.
        CanvasWindow *canvas = filling_ ? nullptr : Editable();
        if (!canvas)
            return Refresh();
        canvas->Paper().SetLayerVisible(LayerOfRow(list_->row(item)), item->checkState() == Qt::Checked, true);
    });
    // activated is emitted only for the user's choice, not for setCurrentIndex in Fill, so filling
    // never writes a blend mode back.
    connect(mode_, &QComboBox::activated, this, [this](int position) {
        if (CanvasWindow *canvas = Editable())
            canvas->Paper().SetLayerBlendMode(canvas->Paper().ActiveLayerIndex(), mode_->itemData(position).toInt(), true);
    });
    // The opacity is written on release, so a drag makes one change instead of one per step;
    // setValue in Fill emits no release.
    connect(opacity_, &QSlider::sliderReleased, this, [this] {
        if (CanvasWindow *canvas = Editable())
            canvas->Paper().SetLayerOpacity(canvas->Paper().ActiveLayerIndex(), uint8_t(opacity_->value()), true);
    });
}

void LayerWindow::Retranslate(const LanguageTable &texts)
{
    for (int mode = 0; mode < kLayerModeCount; ++mode)
        modeNames_[size_t(mode)] = UiText(texts, "blend" + std::to_string(mode), LayerParam(mode).name);
    for (int position = 0; position < kLayerModeCount; ++position)
        mode_->setItemText(position, modeNames_[size_t(ModeAtPosition(position))]);
    // Refills the list because the tooltips hold modeNames_.
    Fill();
}

void LayerWindow::ShowCanvas(CanvasWindow *canvas)
{
    canvas_ = canvas;
    Fill();
}

// Fill is deferred through refill_ rather than run at once.
void LayerWindow::Refresh() { refill_.Ask(); }

// canvas_ is a QPointer, so a destroyed canvas reads as null here.
CanvasWindow *LayerWindow::Editable() const { return canvas_ && canvas_->EditAllowed() ? canvas_.data() : nullptr; }

// Rows run top layer first: with last index 4, row 0 is layer 4 and row 4 is layer 0. Returns -1
// without a canvas.
int32_t LayerWindow::LayerOfRow(int row) const { return canvas_ ? canvas_->Paper().LastLayerIndex() - row : -1; }

void LayerWindow::Fill()
{
    filling_ = true;
    list_->clear();
    // With no canvas the window is disabled and the list left empty.
    setEnabled(canvas_ != nullptr);
    if (canvas_) {
        const TPaper &paper = canvas_->Paper();
        for (int32_t i = paper.LastLayerIndex(); i >= 0; --i) {
            const CLayerData &layer = *paper.LayerAt(i);
            auto *item = new QListWidgetItem(ThumbnailOf(layer), QString::fromStdString(layer.name), list_);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(layer.visible ? Qt::Checked : Qt::Unchecked);
            item->setToolTip(QStringLiteral("%1  %2").arg(modeNames_[size_t(layer.Mode())]).arg(layer.opacity));
        }
        // The inverse of LayerOfRow; with filling_ set, the currentRowChanged this causes selects
        // nothing.
        list_->setCurrentRow(paper.LastLayerIndex() - paper.ActiveLayerIndex());
        // Without an active layer, the combo and slider keep their previous values.
        if (const CLayerData *active = paper.ActiveLayer()) {
            mode_->setCurrentIndex(PositionOfMode(active->Mode()));
            opacity_->setValue(active->opacity);
        }
    }
    filling_ = false;
}

} // namespace pv
