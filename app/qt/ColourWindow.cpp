// The colour window.
#include "ColourWindow.h"

#include "UiText.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace pv {

namespace {

// Setting the top byte makes the manager's alpha-less pixel an opaque QColor: 0x00FF8000 becomes
// opaque orange rather than a fully transparent colour.
QColor ColorOf(uint32_t pixel) { return QColor::fromRgb(QRgb(pixel | 0xFF000000u)); }

// The inverse of ColorOf: QColor::rgb() carries alpha in the top byte, and the mask drops it so
// only 0x00RRGGBB reaches the manager.
uint32_t PixelOf(const QColor &colour) { return uint32_t(colour.rgb()) & 0x00FFFFFFu; }

void Paint(QToolButton *swatch, uint32_t pixel)
{
    // The swatch shows its colour through a style sheet; name() gives it as "#rrggbb".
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
    column->addStretch();
    setWidget(body);
    connect(main_, &QToolButton::clicked, this, [this] { Choose(CColorMngr::kColor); });
    connect(second_, &QToolButton::clicked, this, [this] { Choose(CColorMngr::kSubColor); });
    // Exchanging goes through the manager like a choice does; the swatches are repainted only by
    // Refresh.
    connect(exchange, &QToolButton::clicked, this, [this] { colours_.Exchange(); });
    // Painting once here makes the swatches show the manager's colours from the moment the window
    // is built.
    Refresh();
}

void ColourWindow::Choose(CColorMngr::Which which)
{
    const uint32_t now = which == CColorMngr::kColor ? colours_.color() : colours_.subColor();
    // getColor returns an invalid colour when the colour dialog is cancelled, so a cancel leaves
    // the manager's colour as it was.
    const QColor chosen = QColorDialog::getColor(ColorOf(now), this);
    if (chosen.isValid())
        colours_.Set(which, PixelOf(chosen));
}

void ColourWindow::Refresh()
{
    Paint(main_, colours_.color());
    Paint(second_, colours_.subColor());
}

} // namespace pv
