// The colour window.
#include "ColourWindow.h"

#include "UiText.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace pv {

namespace {

QColor ColorOf(uint32_t pixel) { return QColor::fromRgb(QRgb(pixel | 0xFF000000u)); }

uint32_t PixelOf(const QColor &colour) { return uint32_t(colour.rgb()) & 0x00FFFFFFu; }

void Paint(QToolButton *swatch, uint32_t pixel)
{
    swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(ColorOf(pixel).name()));
}

} // namespace

ColourWindow::ColourWindow(QWidget *parent, CColorMngr &colours, const LanguageTable &texts) : QDockWidget(QStringLiteral("カラー"), parent), colours_(colours)
{
    setObjectName(QStringLiteral("colourWindow"));
    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    auto *swatches = new QHBoxLayout;
    main_ = new QToolButton(body);
    main_->setFixedSize(40, 40);
    SetUiToolTip(main_, texts, "colourMain", "描画色");
    second_ = new QToolButton(body);
    second_->setFixedSize(28, 28);
    SetUiToolTip(second_, texts, "colourSecond", "第二色");
    auto *exchange = new QToolButton(body);
    exchange->setText(QStringLiteral("⇄"));
    SetUiToolTip(exchange, texts, "colourExchange", "描画色と第二色の入れ替え (X)");
    swatches->addWidget(main_);
    swatches->addWidget(second_);
    swatches->addWidget(exchange);
    swatches->addStretch();
    column->addLayout(swatches);
    auto *grid = new QGridLayout;
    const char *names[] = {"R", "G", "B", "H", "S", "V"};
    for (int i = 0; i < 6; ++i) {
        auto *slider = new QSlider(Qt::Horizontal, body);
        slider->setRange(0, i == 3 ? 359 : 255);
        grid->addWidget(new QLabel(QString::fromLatin1(names[i]), body), i, 0);
        grid->addWidget(slider, i, 1);
        if (i < 3) {
            rgb_[size_t(i)] = slider;
            connect(slider, &QSlider::valueChanged, this, [this] { FromRgbSliders(); });
        } else {
            hsv_[size_t(i - 3)] = slider;
            connect(slider, &QSlider::valueChanged, this, [this] { FromHsvSliders(); });
        }
    }
    column->addLayout(grid);
    column->addStretch();
    setWidget(body);
    connect(main_, &QToolButton::clicked, this, [this] { Choose(CColorMngr::kColor); });
    connect(second_, &QToolButton::clicked, this, [this] { Choose(CColorMngr::kSubColor); });
    connect(exchange, &QToolButton::clicked, this, [this] { colours_.Exchange(); });
    Refresh();
}

void ColourWindow::Choose(CColorMngr::Which which)
{
    const uint32_t now = which == CColorMngr::kColor ? colours_.color() : colours_.subColor();
    const QColor chosen = QColorDialog::getColor(ColorOf(now), this);
    if (chosen.isValid())
        colours_.Set(which, PixelOf(chosen));
}

void ColourWindow::FromRgbSliders()
{
    if (!refreshing_)
        colours_.Set(CColorMngr::kColor, PixelOf(QColor(rgb_[0]->value(), rgb_[1]->value(), rgb_[2]->value())));
}

void ColourWindow::FromHsvSliders()
{
    if (!refreshing_)
        colours_.Set(CColorMngr::kColor, PixelOf(QColor::fromHsv(hsv_[0]->value(), hsv_[1]->value(), hsv_[2]->value())));
}

void ColourWindow::Refresh()
{
    refreshing_ = true;
    const QColor colour = ColorOf(colours_.color());
    Paint(main_, colours_.color());
    Paint(second_, colours_.subColor());
    rgb_[0]->setValue(colour.red()), rgb_[1]->setValue(colour.green()), rgb_[2]->setValue(colour.blue());
    // A grey has no hue; the slider keeps the one it had.
    if (colour.hsvHue() >= 0)
        hsv_[0]->setValue(colour.hsvHue());
    hsv_[1]->setValue(colour.hsvSaturation()), hsv_[2]->setValue(colour.value());
    refreshing_ = false;
}

} // namespace pv
