// The direction control of the motion blur: a round dial whose hand points the way the blur
// runs, in whole degrees 0-359, 0 to the right and growing clockwise as the picture's rows grow
// downwards. A click or drag turns the hand to the pointer; the arrow keys and the wheel turn it
// a degree at a time, round past 359 to 0.
#pragma once

#include <QWidget>

namespace pv {

class DirectionDial : public QWidget {
    Q_OBJECT
public:
    explicit DirectionDial(QWidget *parent);
    int Degrees() const { return degrees_; }
    // Shown without Turned().
    void SetDegrees(int degrees);

Q_SIGNALS:
    void Turned(int degrees);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void Turn(int degrees);
    void PointTo(QPointF at);

    int degrees_ = 0;
};

} // namespace pv
