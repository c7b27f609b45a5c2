// OptionWindow: the tool options as a tool window — the figures (or what a move moves, or how
// the bucket fills) the current tool button offers, the bucket's and the magic wand's range,
// target and anti-aliasing (kept in the settings, each tool its own), and the two lines and
// the swatch the tools write while they work.
#pragma once

#include "app/CAppProfile.h"
#include "app/LanguageTable.h"
#include "canvas/CModeMngr.h"
#include "canvas/CanvasPort.h"

#include <QDockWidget>

#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QSpinBox;
class QWidget;

namespace pv {

class OptionWindow : public QDockWidget {
public:
    // chosen runs after a sub-mode button has changed the tool.
    OptionWindow(QWidget *parent, CModeMngr &modes, CAppProfile &settings, const LanguageTable &texts,
                 std::function<void()> chosen);
    // Shows the options of the tool in effect.
    void Refresh();
    // The names of the figures and targets in the table's language (the labels follow by
    // themselves).
    void Retranslate();
    void ShowTexts(const OptionTexts &texts);

private:
    // The sub-mode buttons of a tool button that offers several.
    void ShowSubModes(int tool);
    // The range, target and anti-aliasing of the bucket or the wand, as the settings hold them.
    void ShowSeedFill(bool wand);
    void KeepSeedFill();

    CModeMngr &modes_;
    CAppProfile &settings_;
    const LanguageTable &texts_;
    std::function<void()> chosen_;
    int shownTool_ = -2;
    bool shownWand_ = false;
    bool refreshing_ = false;
    QWidget *subModes_ = nullptr;
    QHBoxLayout *subModeRow_ = nullptr;
    QButtonGroup *subModeButtons_ = nullptr;
    QWidget *seedFill_ = nullptr;
    QSpinBox *range_ = nullptr;
    QComboBox *target_ = nullptr;
    QCheckBox *antiAlias_ = nullptr;
    QLabel *first_ = nullptr;
    QLabel *second_ = nullptr;
    QLabel *swatch_ = nullptr;
};

} // namespace pv
