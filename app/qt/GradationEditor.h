// GradationEditor: the gradation editor ("グラデーションエディタ") — a ramp's name, its track
// with the magnification and the part in view, the selected stop's colour, opacity and
// position, and the editor's commands on the stops (in the menu button and on the track's
// right button). "作成" accepts the ramp as edited; "ｷｬﾝｾﾙ" and Escape give it up, and the
// ramp the editor was given is never touched.
#pragma once

#include "app/LanguageTable.h"
#include "platform/Messages.h"
#include "tools/CColorSlotGroup.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollBar;
class QSpinBox;
class QToolButton;

namespace pv {

class GradationTrack;

class GradationEditor : public QDialog {
public:
    // Messages (a command that cannot be carried out, a stop that cannot be added) go to messages.
    GradationEditor(QWidget *parent, const CColorSlotGroup &ramp, MessageHost &messages, const LanguageTable &texts);

    // The ramp as edited, named from the name box.
    CColorSlotGroup Result() const;

private:
    // After a command on the selected stop: the track shows it, or the failure is told.
    void Applied(bool done);
    void SplitRight();
    void MirrorAll();
    void ChooseColour();
    // The controls follow the ramp, the selected stop and the part in view.
    void ShowStop();

    MessageHost &messages_;
    const LanguageTable &texts_;
    GradationTrack *track_ = nullptr;
    QLineEdit *name_ = nullptr;
    QComboBox *zoom_ = nullptr;
    QScrollBar *scroll_ = nullptr;
    QLabel *range_ = nullptr;
    QToolButton *colour_ = nullptr;
    QSpinBox *opacity_ = nullptr;
    QLabel *position_ = nullptr;
    QMenu *menu_ = nullptr;
    bool showing_ = false;
};

} // namespace pv
