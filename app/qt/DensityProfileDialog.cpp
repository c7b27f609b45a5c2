// The density-profile dialog and its curve previews.
#include "DensityProfileDialog.h"

#include "tools/PenControls.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pv {

namespace {

constexpr int kMargin = 2; // room for the frame around the curve

} // namespace

ProfileCurve::ProfileCurve(QWidget *parent, int airMap) : QWidget(parent), airMap_(airMap)
{
    // The widget is the preview area plus kMargin on every side, leaving room for the red frame
    // drawn in paintEvent.
    setFixedSize(kProfilePreviewWidth + 2 * kMargin, kProfilePreviewHeight + 2 * kMargin);
}

void ProfileCurve::SetProfile(int airMap)
{
    airMap_ = airMap;
    update();
}

void ProfileCurve::SetFramed(bool framed)
{
    framed_ = framed;
    update();
}

void ProfileCurve::SetDimmed(bool dimmed)
{
    dimmed_ = dimmed;
    update();
}

void ProfileCurve::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(kMargin, kMargin, kProfilePreviewWidth, kProfilePreviewHeight, Qt::white);
    const QColor ink = dimmed_ ? QColor(0xB0, 0xB0, 0xB0) : QColor(0x30, 0x30, 0x30);
    // ProfilePreviewHeights gives one height per column; each is drawn as a one-pixel bar rising
    // from the bottom edge, so a height of 0 draws nothing.
    const std::array<int, kProfilePreviewWidth> heights = ProfilePreviewHeights(airMap_);
    const int bottom = kMargin + kProfilePreviewHeight;
    for (int column = 0; column < kProfilePreviewWidth; ++column) {
        const int h = heights[size_t(column)];
        painter.fillRect(kMargin + column, bottom - h, 1, h, ink);
    }
    // The veil is painted after the curve so that it lightens it; opacity 0 skips the fill.
    if (highlight_ > 0)
        painter.fillRect(rect(), QColor(255, 255, 255, highlight_));
    if (framed_) {
        painter.setPen(QPen(Qt::red, 2));
        // A 2-pixel pen centred on the rectangle inset by 1 keeps the whole stroke inside the
        // widget.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void ProfileCurve::SetHighlight(int opacity)
{
    highlight_ = opacity;
    update();
}

void ProfileCurve::mousePressEvent(QMouseEvent *event)
{
    // Only the left button acts, and only when a handler is set; this dialog sets onPress and
    // leaves onDoubleClick to other owners.
    if (event->button() == Qt::LeftButton && onPress)
        onPress();
}

void ProfileCurve::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && onDoubleClick)
        onDoubleClick();
}

DensityProfileDialog::DensityProfileDialog(QWidget *parent, int airMap)
    : QDialog(parent), selected_(std::clamp(airMap, 0, kProfiles - 1))
{
    setWindowTitle(QStringLiteral("濃度分布選択"));
    setModal(true);
    auto *column = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    for (int profile = 0; profile < kProfiles; ++profile) {
        auto *preview = new ProfileCurve(this, profile);
        preview->onPress = [this, profile] { Select(profile); };
        // Three previews to a row: profiles 0..2 fill the first row, and 3 and 4 the second.
        grid->addWidget(preview, profile / 3, profile % 3);
        previews_[size_t(profile)] = preview;
    }
    column->addLayout(grid);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    column->addWidget(buttons);
    // Select runs only after every preview exists, because it frames each one of them.
    Select(selected_);
}

void DensityProfileDialog::Select(int airMap)
{
    selected_ = airMap;
    // Setting every preview, not just the new one, is what clears the frame from the one selected
    // before.
    for (int profile = 0; profile < kProfiles; ++profile)
        previews_[size_t(profile)]->SetFramed(profile == selected_);
}

} // namespace pv
