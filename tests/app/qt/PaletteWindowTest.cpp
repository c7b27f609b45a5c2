// The palette window under Qt's offscreen platform: a click on a cell makes its colour the pen
// colour, and the mark follows the pen colour to its first cell, or away when none holds it.
#include "PaletteWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>

namespace pv {
namespace {

TEST(PaletteWindow, AClickChoosesTheColourAndTheMarkFollowsThePen)
{
    TStroke pen;
    CColorMngr colours(pen);
    colours.Set(CColorMngr::kColor, 0x000000, true);
    PaletteWindow window(nullptr, colours);
    colours.onChange = [&](CColorMngr::Which) { window.Refresh(); };
    window.show();
    EXPECT_EQ(0, window.Marked()) << "black is the first colour";
    const auto click = [&](int cell) {
        QWidget *grid = window.findChild<QScrollArea *>()->widget();
        const QPointF at((cell % PaletteWindow::kColumns + 0.5) * PaletteWindow::kCell,
                         (cell / PaletteWindow::kColumns + 0.5) * PaletteWindow::kCell);
        QMouseEvent press(QEvent::MouseButtonPress, at, grid->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid, &press);
    };
    const struct {
        int cell;
        uint32_t colour;
    } cases[] = {{7, 0xFF0000}, {56, 0x00FF00}, {255, 0xFFFFFF}, {64 * 3, 0x0000FF}};
    for (const auto &c : cases) {
        click(c.cell);
        EXPECT_EQ(c.colour, pen.color() & 0xFFFFFF) << c.cell;
        EXPECT_EQ(c.cell, window.Marked());
    }
    colours.Set(CColorMngr::kColor, 0x123456);
    EXPECT_EQ(-1, window.Marked());
}

} // namespace
} // namespace pv
