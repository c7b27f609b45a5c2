// CEllipseFiller: fills an ellipse given by three points — the two ends of one diameter and
// one end of the conjugate diameter — so rotated ellipses work as well as the inscribed
// ellipse of a dragged rectangle. Each row is cut by the ellipse on the row's own line; its
// ends take a slope from the row's distance to the centre.
#pragma once

#include "tools/CFillMngr.h"

namespace pv {

class CEllipseFiller final : public CFillMngr {
public:
    // The ellipse inscribed in the rectangle between two corners (the ends of its horizontal
    // diameter and the top of the vertical one).
    void SetEllipse(SFillPoint a, SFillPoint b);
    // The ellipse through the diameter ends p1, p2 and the conjugate end p3. Collinear points
    // (a flat or empty ellipse) leave no shape.
    void SetEllipse(SFillPoint p1, SFillPoint p2, SFillPoint p3);

private:
    void ScanRows(float top, float bottom) override;

    // Centre, and the implicit form a·qx² + b·qx·qy + c·qy² = d of the offsets q from it.
    double cx_ = 0, cy_ = 0;
    double a_ = 0, b_ = 0, c_ = 0, d_ = 0;
    double halfWidth_ = 0, halfHeight_ = 0;
};

} // namespace pv
