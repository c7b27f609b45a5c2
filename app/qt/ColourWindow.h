// ColourWindow: the application pen's colour and second colour as two swatches (a click
// chooses one with the colour dialog, the arrow button or the X key exchanges them) and the
// colour's red, green and blue and its hue, saturation and value as sliders. Every change goes
// through the colour manager, which gives it to the pen.
#pragma once

#include "app/LanguageTable.h"
#include "tools/CColorMngr.h"

#include <QDockWidget>

#include <array>

class QSlider;
class QToolButton;

namespace pv {

class ColourWindow : public QDockWidget {
public:
    ColourWindow(QWidget *parent, CColorMngr &colours, const LanguageTable &texts);
    // Shows the colours as the manager holds them.
    void Refresh();

private:
    void Choose(CColorMngr::Which which);
    void FromRgbSliders();
    void FromHsvSliders();

    CColorMngr &colours_;
    QToolButton *main_ = nullptr;
    QToolButton *second_ = nullptr;
    std::array<QSlider *, 3> rgb_{};
    std::array<QSlider *, 3> hsv_{};
    bool refreshing_ = false;
};

} // namespace pv
