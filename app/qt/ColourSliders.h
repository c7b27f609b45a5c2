// ColourSliders: the pen colour as three sliders in a tool window of its own — red, green and
// blue, or hue, saturation and value. Moving one sets the colour through the colour manager;
// the sliders follow every change of the colour.
#pragma once

#include "app/LanguageTable.h"
#include "tools/CColorMngr.h"

#include <QDockWidget>

#include <array>

class QSlider;

namespace pv {

enum class ColourModel { Rgb, Hsv };

class ColourSliders : public QDockWidget {
public:
    ColourSliders(QWidget *parent, CColorMngr &colours, ColourModel model, const LanguageTable &texts);
    void Refresh();

private:
    void FromSliders();

    CColorMngr &colours_;
    ColourModel model_;
    std::array<QSlider *, 3> sliders_{};
    bool refreshing_ = false;
};

} // namespace pv
