// The RGB and HSV slider windows.
#include "ColourSliders.h"

#include "UiText.h"

#include <QColor>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>

namespace pv {

// The sliders are built in the order R, G, B or H, S, V, and slot i of sliders_ holds the channel
// named by letter i of names.
ColourSliders::ColourSliders(QWidget *parent, CColorMngr &colours, ColourModel model, const LanguageTable &texts)
    : QDockWidget(parent), colours_(colours), model_(model)
{
    const bool rgb = model == ColourModel::Rgb;
    setObjectName(rgb ? QStringLiteral("rgbWindow") : QStringLiteral("hsvWindow"));
    SetUiText(this, texts, rgb ? "rgbWindow" : "hsvWindow", rgb ? "RGBカラー" : "HSVカラー");
    auto *body = new QWidget(this);
    auto *grid = new QGridLayout(body);
    const char *names = rgb ? "RGB" : "HSV";
    for (int i = 0; i < 3; ++i) {
        auto *slider = new QSlider(Qt::Horizontal, body);
        // Hue runs 0..359, as QColor's hue does; every other channel runs 0..255.
        slider->setRange(0, !rgb && i == 0 ? 359 : 255);
        slider->setAccessibleName(QString(QChar(names[i])));
        grid->addWidget(new QLabel(QString(QChar(names[i])), body), i, 0);
        grid->addWidget(slider, i, 1);
        // Each slider reports through FromSliders, which reads all three, so moving one builds the
        // colour from its own value and the current positions of the other two.
        connect(slider, &QSlider::valueChanged, this, [this] { FromSliders(); });
        sliders_[size_t(i)] = slider;
    }
    grid->setRowStretch(3, 1);
    setWidget(body);
    Refresh();
}

void ColourSliders::FromSliders()
{
    // Refresh sets the sliders itself; without this guard each setValue there would write a
    // half-updated colour back through the manager.
    if (refreshing_)
        return;
    const int a = sliders_[0]->value(), b = sliders_[1]->value(), c = sliders_[2]->value();
    const QColor colour = model_ == ColourModel::Rgb ? QColor(a, b, c) : QColor::fromHsv(a, b, c);
    // QColor::rgb() puts an opaque alpha in the top byte; the mask keeps only the 0x00RRGGBB form
    // the manager is given.
    colours_.Set(CColorMngr::kColor, uint32_t(colour.rgb()) & 0x00FFFFFFu);
}

void ColourSliders::Refresh()
{
    refreshing_ = true;
    // ORing in 0xFF000000 turns the manager's 24-bit colour into an opaque QRgb before it is split
    // into channels.
    const QColor colour = QColor::fromRgb(QRgb(colours_.color() | 0xFF000000u));
    if (model_ == ColourModel::Rgb) {
        sliders_[0]->setValue(colour.red()), sliders_[1]->setValue(colour.green()), sliders_[2]->setValue(colour.blue());
    } else {
        // A grey has no hue; the slider keeps the one it had.
        if (colour.hsvHue() >= 0)
            sliders_[0]->setValue(colour.hsvHue());
        sliders_[1]->setValue(colour.hsvSaturation()), sliders_[2]->setValue(colour.value());
    }
    refreshing_ = false;
}

} // namespace pv
