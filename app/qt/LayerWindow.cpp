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
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <string>

namespace pv {

namespace {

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

LayerWindow::LayerWindow(QWidget *parent, const LanguageTable &texts) : QDockWidget(QStringLiteral("レイヤ"), parent)
{
    for (int mode = 0; mode < kLayerModeCount; ++mode)
        modeNames_[size_t(mode)] = UiText(texts, "blend" + std::to_string(mode), LayerParam(mode).name);
    setObjectName(QStringLiteral("layerWindow"));
    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    mode_ = new QComboBox(body);
    for (int position = 0; position < kLayerModeCount; ++position)
        mode_->addItem(modeNames_[size_t(ModeAtPosition(position))], ModeAtPosition(position));
    opacity_ = new QSlider(Qt::Horizontal, body);
    opacity_->setRange(0, 255);
    list_ = new QListWidget(body);
    list_->setIconSize(QSize(35, 35));
    column->addWidget(mode_);
    auto *opacityRow = new QHBoxLayout;
    opacityRow->addWidget(new QLabel(UiText(texts, "layerOpacity", "不透明度"), body));
    opacityRow->addWidget(opacity_);
    column->addLayout(opacityRow);
    column->addWidget(list_);
    auto *buttons = new QGridLayout;
    int placed = 0;
    const auto button = [&](const char *id, const char *caption, auto action) {
        auto *b = new QPushButton(UiText(texts, id, caption), body);
        b->setMinimumWidth(0);
        connect(b, &QPushButton::clicked, this, [this, action] {
            if (CanvasWindow *canvas = Editable())
                action(*canvas, canvas->Paper(), canvas->WorkImage(), canvas->Paper().ActiveLayerIndex());
        });
        buttons->addWidget(b, placed / 3, placed % 3);
        ++placed;
    };
    button("layerNew", "新規", [](CanvasWindow &, TPaper &paper, TFlowImage &image, int32_t active) {
        paper.AddLayer(image, active + 1, paper.Width(), paper.Height(), kNormalMode, 255, true, true);
    });
    button("layerDuplicate", "複製", [](CanvasWindow &, TPaper &paper, TFlowImage &image, int32_t active) { paper.DuplicateLayer(image, active, true); });
    button("layerDelete", "削除", [](CanvasWindow &, TPaper &paper, TFlowImage &image, int32_t active) { paper.DeleteLayer(image, active, true); });
    button("layerUp", "上へ", [](CanvasWindow &, TPaper &paper, TFlowImage &image, int32_t active) {
        paper.MoveLayerInStack(image, active, active + 1, true);
    });
    button("layerDown", "下へ", [](CanvasWindow &, TPaper &paper, TFlowImage &image, int32_t active) {
        paper.MoveLayerInStack(image, active, active - 1, true);
    });
    button("layerMerge", "結合", [](CanvasWindow &, TPaper &paper, TFlowImage &image, int32_t active) {
        paper.MergeDown(image, active, TPaper::kMergeRule, true);
    });
    column->addLayout(buttons);
    setWidget(body);

    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (filling_ || !canvas_ || row < 0)
            return;
        canvas_->Paper().SelectLayer(canvas_->WorkImage(), LayerOfRow(row));
    });
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        CanvasWindow *canvas = filling_ ? nullptr : Editable();
        if (!canvas)
            return Refresh();
        canvas->Paper().SetLayerVisible(LayerOfRow(list_->row(item)), item->checkState() == Qt::Checked, true);
    });
    connect(mode_, &QComboBox::activated, this, [this](int position) {
        if (CanvasWindow *canvas = Editable())
            canvas->Paper().SetLayerBlendMode(canvas->Paper().ActiveLayerIndex(), mode_->itemData(position).toInt(), true);
    });
    connect(opacity_, &QSlider::sliderReleased, this, [this] {
        if (CanvasWindow *canvas = Editable())
            canvas->Paper().SetLayerOpacity(canvas->Paper().ActiveLayerIndex(), uint8_t(opacity_->value()), true);
    });
}

void LayerWindow::ShowCanvas(CanvasWindow *canvas)
{
    canvas_ = canvas;
    Fill();
}

void LayerWindow::Refresh()
{
    if (refreshQueued_)
        return;
    refreshQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        refreshQueued_ = false;
        Fill();
    });
}

CanvasWindow *LayerWindow::Editable() const { return canvas_ && canvas_->EditAllowed() ? canvas_.data() : nullptr; }

int32_t LayerWindow::LayerOfRow(int row) const { return canvas_ ? canvas_->Paper().LastLayerIndex() - row : -1; }

void LayerWindow::Fill()
{
    filling_ = true;
    list_->clear();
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
        list_->setCurrentRow(paper.LastLayerIndex() - paper.ActiveLayerIndex());
        if (const CLayerData *active = paper.ActiveLayer()) {
            mode_->setCurrentIndex(PositionOfMode(active->Mode()));
            opacity_->setValue(active->opacity);
        }
    }
    filling_ = false;
}

} // namespace pv
