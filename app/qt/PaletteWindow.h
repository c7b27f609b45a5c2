// PaletteWindow: the colour palette as a tool window — the built-in 256 colours in a grid of
// 16 x 16 cells; a click makes a cell's colour the pen colour, and the first cell holding the
// pen colour is marked, following the colour manager.
#pragma once

#include "tools/CColorMngr.h"

#include <QDockWidget>

#include <vector>

namespace pv {

class PaletteWindow : public QDockWidget {
public:
    static constexpr int kColumns = 16, kCell = 12;

    PaletteWindow(QWidget *parent, CColorMngr &colours);
    // The pen colour changed: the mark follows it.
    void Refresh();
    // The cell marked now, or -1 when no cell holds the pen colour.
    int Marked() const { return marked_; }

private:
    class Grid;
    CColorMngr &colours_;
    std::vector<uint32_t> entries_;
    Grid *grid_ = nullptr;
    int marked_ = -1;
};

} // namespace pv
