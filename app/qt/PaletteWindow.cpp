// The palette window.
#include "PaletteWindow.h"

#include "raster/ColourSpaces.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace pv {

class PaletteWindow::Grid : public QWidget {
public:
    explicit Grid(PaletteWindow &window) : window_(window)
    {
        // Rows are rounded up, so 256 entries give 16 rows and 16 x 12 + 1 = 193 pixels each way;
        // the extra pixel holds the last grid line.
        const int rows = int(window_.entries_.size() + kColumns - 1) / kColumns;
        setFixedSize(kColumns * kCell + 1, rows * kCell + 1);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::darkGray);
        for (size_t i = 0; i < window_.entries_.size(); ++i)
            painter.fillRect(Cell(int(i)).adjusted(1, 1, 0, 0), QColor::fromRgb(window_.entries_[i]));
        if (window_.marked_ >= 0) {
            // Black and white, so that the mark shows on every colour.
            const QRect cell = Cell(window_.marked_);
            painter.setPen(Qt::white);
            painter.drawRect(cell.adjusted(1, 1, -1, -1));
            painter.setPen(Qt::black);
            painter.drawRect(cell);
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const int column = int(event->position().x()) / kCell, row = int(event->position().y()) / kCell;
        const int index = row * kColumns + column;
        // column < kColumns rejects the extra right pixel (x = 192 gives column 16); clicks past
        // the last entry do nothing.
        if (column < kColumns && index >= 0 && size_t(index) < window_.entries_.size())
            window_.colours_.Set(CColorMngr::kColor, window_.entries_[size_t(index)]);
    }

private:
    static QRect Cell(int index) { return {index % kColumns * kCell, index / kColumns * kCell, kCell, kCell}; }
    PaletteWindow &window_;
};

PaletteWindow::PaletteWindow(QWidget *parent, CColorMngr &colours)
    : QDockWidget(QStringLiteral("ｶﾗｰﾊﾟﾚｯﾄ"), parent), colours_(colours),
      entries_(DefaultPalette().begin(), DefaultPalette().end())
{
    setObjectName(QStringLiteral("paletteWindow"));
    // Scrolled by rows, so that the window may be shorter than the grid.
    auto *scroll = new QScrollArea(this);
    grid_ = new Grid(*this);
    scroll->setWidget(grid_);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->verticalScrollBar()->setSingleStep(kCell);
    // Wide enough for the grid, the vertical scroll bar and both frame edges, so no horizontal
    // scrolling is needed.
    scroll->setMinimumWidth(grid_->width() + scroll->verticalScrollBar()->sizeHint().width() + 2 * scroll->frameWidth());
    setWidget(scroll);
    Refresh();
}

void PaletteWindow::Refresh()
{
    // Only RGB bits are compared, and the first matching entry is marked; none gives -1.
    const uint32_t colour = colours_.color() & 0xFFFFFF;
    const auto found = std::find_if(entries_.begin(), entries_.end(), [colour](uint32_t e) { return (e & 0xFFFFFF) == colour; });
    marked_ = found == entries_.end() ? -1 : int(found - entries_.begin());
    grid_->update();
}

} // namespace pv
