// EntryWindow: what the gradation and the tone window share — an option panel for the current
// entry over a list of the entries' previews, the current one chosen in the list; the commands
// as short buttons below the list and, whole, in a menu (the menu button, the list's right
// button) that ends with the panel's switch and the three preview sizes. Whether the panel
// shows and the preview size (as a width and a height) are kept in the settings.
#pragma once

#include "DialogMessages.h"
#include "LaterCall.h"

#include "app/LanguageTable.h"

#include <QDockWidget>
#include <QImage>
#include <QSize>

#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QHBoxLayout;
class QListWidget;
class QMenu;

namespace pv {

class EntryWindow : public QDockWidget {
public:
    static constexpr size_t kSizeCount = 3;
    using PreviewSizes = std::array<QSize, kSizeCount>; // large, standard, small

    // The entries shown again, once the events that asked for it are handled.
    void Refresh() { refill_.Ask(); }

protected:
    // Where the settings keep the window's view.
    struct KeptView {
        bool &panelShown;
        int32_t &unitWidth, &unitHeight;
    };

    EntryWindow(QWidget *parent, const LanguageTable &texts, const char *id, const char *title, const char *listName,
                const PreviewSizes &sizes, KeptView kept);
    // A command in the menu and, under its short caption, as a button.
    QAction *AddCommand(const char *id, const char *caption, const char *buttonId, const char *buttonCaption,
                        std::function<void()> run);
    // Called once the commands are in (from the window's constructor): the menu's end, the
    // buttons' row, the entries shown.
    void FinishCommands();
    // The list made again from the entries, then the panel and the commands for the current one.
    void Fill();

    virtual int EntryCount() const = 0;
    virtual int CurrentEntry() const = 0;
    virtual QImage EntryImage(int n, QSize size) const = 0;
    virtual QString EntryText(int n) const = 0;
    // The panel and the commands follow the current entry.
    virtual void ShowCurrent() = 0;
    // The user chose an entry in the list.
    virtual void Choose(int n) = 0;

    const LanguageTable &texts_;
    DialogMessages messages_;
    QWidget *panel_ = nullptr;   // the window lays out its controls in it
    QAction *edit_ = nullptr;    // run by a double click or Enter on an entry
    bool filling_ = false;       // while the list and the panel are filled

private:
    void SetPreviewSize(size_t size);

    PreviewSizes sizes_;
    KeptView kept_;
    size_t size_;
    QListWidget *list_ = nullptr;
    QMenu *menu_ = nullptr;
    QHBoxLayout *buttons_ = nullptr;
    std::array<QAction *, kSizeCount> sizeActions_{};
    LaterCall refill_{this, [this] { Fill(); }};
};

} // namespace pv
