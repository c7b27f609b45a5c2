// ColourWindow: the application pen's colour and second colour as two swatches (a click
// chooses one with the colour dialog, the arrow button or the X key exchanges them). Every
// change goes through the colour manager, which gives it to the pen.
#pragma once

#include "app/LanguageTable.h"
#include "tools/CColorMngr.h"

#include <QDockWidget>

class QToolButton;

namespace pv {

class ColourWindow : public QDockWidget {
public:
    ColourWindow(QWidget *parent, CColorMngr &colours, const LanguageTable &texts);
    // Shows the colours as the manager holds them.
    void Refresh();

private:
    void Choose(CColorMngr::Which which);

    CColorMngr &colours_;
    QToolButton *main_ = nullptr;
    QToolButton *second_ = nullptr;
};

} // namespace pv
