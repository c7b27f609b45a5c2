// GradationWindow: the gradation set ("グラデーション") — a preview of every ramp with its name,
// the current entry chosen in the list; the option panel with the current entry's shape,
// mirror, repeat type and count; and the commands that make a new ramp from the pen's two
// colours or edit one in the gradation editor, duplicate and delete entries, show the panel
// and choose the preview size. The two-colour entry follows the pen and is neither edited nor
// deleted here; its settings are the application's.
#pragma once

#include "EntryWindow.h"

#include "app/CAppProfile.h"
#include "tools/CGradMngr.h"
#include "tools/TStroke.h"

class QComboBox;
class QLabel;
class QSpinBox;

namespace pv {

class GradationWindow : public EntryWindow {
public:
    GradationWindow(QWidget *parent, CGradMngr &set, const TStroke &pen, CAppProfile &profile, const LanguageTable &texts);
    // Refresh(), from EntryWindow: the set or the pen's two colours changed (the caller has
    // called CGradMngr::FollowPenColours first).

private:
    int EntryCount() const override { return set_.Count(); }
    int CurrentEntry() const override { return set_.Current(); }
    QImage EntryImage(int n, QSize size) const override;
    QString EntryText(int n) const override;
    // The current entry's settings in the panel, with only the controls its shape offers.
    void ShowCurrent() override;
    void Choose(int n) override;

    void SettingsChanged();
    // The editor for an entry, or for a new ramp from the pen's colours (-1).
    void Edit(int entry);
    bool EditableEntry() const;

    CGradMngr &set_;
    const TStroke &pen_;
    CAppProfile &profile_;
    QComboBox *shape_ = nullptr;
    QComboBox *mirror_ = nullptr;
    QComboBox *wrap_ = nullptr;
    QSpinBox *repeat_ = nullptr;
    QLabel *repeatLabel_ = nullptr;
    QAction *delete_ = nullptr;
};

} // namespace pv
