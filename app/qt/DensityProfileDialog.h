// DensityProfileDialog: the modal choice among the five density profiles of soft dabs, each
// shown as its curve; a click selects one (framed in red), OK or Enter closes the dialog, and
// so does Esc. ProfileCurve, the curve widget it is made of, also serves the pen window as its
// profile preview.
#pragma once

#include <QDialog>
#include <QWidget>

#include <array>
#include <functional>

namespace pv {

// One profile drawn as a curve, the dab's centre at the left and its edge at the right.
class ProfileCurve : public QWidget {
public:
    ProfileCurve(QWidget *parent, int airMap);

    void SetProfile(int airMap);
    void SetFramed(bool framed); // the red frame of the selected profile
    void SetDimmed(bool dimmed); // grey: the pen's dabs do not use the profile
    // A white veil of this opacity (0..255) over the curve; the pen window fades it out after
    // a slot was chosen.
    void SetHighlight(int opacity);
    int Highlight() const { return highlight_; }

    std::function<void()> onPress;
    std::function<void()> onDoubleClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int airMap_;
    bool framed_ = false;
    bool dimmed_ = false;
    int highlight_ = 0;
};

class DensityProfileDialog : public QDialog {
public:
    static constexpr int kProfiles = 5;

    DensityProfileDialog(QWidget *parent, int airMap);

    int Selected() const { return selected_; }
    // The preview of a profile 0..4.
    ProfileCurve *Preview(int airMap) const { return previews_[size_t(airMap)]; }

private:
    void Select(int airMap);

    int selected_;
    std::array<ProfileCurve *, kProfiles> previews_{};
};

} // namespace pv
