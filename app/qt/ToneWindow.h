// ToneWindow: the application's tone list ("トーン") — a preview of every tone with its name,
// the current one (what the pens screen with) chosen in the list; the option panel with the
// current tone's offsets, scale and invert flag; and the commands that make a tone in the tone
// dialog, edit a generated one there, duplicate, delete and invert tones, show the panel and
// choose the preview size. The dialog opens on the values it was last given.
#pragma once

#include "EntryWindow.h"

#include "app/CAppProfile.h"
#include "tools/CToneMngr.h"

#include <functional>

class QCheckBox;
class QSpinBox;

namespace pv {

class ToneWindow : public EntryWindow {
public:
    ToneWindow(QWidget *parent, CToneMngr &tones, CAppProfile &profile, const LanguageTable &texts);
    // Refresh(), from EntryWindow: the list changed.

    // The current tone (what pens screen with) changed.
    std::function<void()> toneChanged;

private:
    int EntryCount() const override { return tones_.Count(); }
    int CurrentEntry() const override { return tones_.Current(); }
    QImage EntryImage(int n, QSize size) const override;
    QString EntryText(int n) const override;
    // The current tone's options in the panel.
    void ShowCurrent() override;
    void Choose(int n) override;

    void OptionsChanged();
    // The dialog for a generated tone (its index), or for a new tone (-1).
    void Edit(int32_t index);
    // The list changed what pens screen with.
    void Changed();

    CToneMngr &tones_;
    SToneAttr lastAttr_;
    bool lastAutoName_ = false;
    QSpinBox *offsetX_ = nullptr;
    QSpinBox *offsetY_ = nullptr;
    QSpinBox *scale_ = nullptr;
    QCheckBox *invert_ = nullptr;
};

} // namespace pv
