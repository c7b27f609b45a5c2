// TextWindow: the text tool's window ("文字入力") — the text (typed with the input method), the
// font chosen with the system's font dialog, italic, bold and vertical writing, the character
// and line spacing, whether the text box shows the chosen font and whether the picture shows
// the text before it is drawn. It stays open over the picture while the text tool's clicks move
// the text; "実行" draws it into the layer or the selection as one recorded step and closes.
// While it is open the picture takes no other change.
#pragma once

#include "app/LanguageTable.h"
#include "app/TextForms.h"
#include "canvas/CanvasPort.h"
#include "tools/TextLayout.h"

#include <QDialog>
#include <QPointer>

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace pv {

class CanvasWindow;
class TStroke;

class TextWindow : public QDialog {
public:
    TextWindow(QWidget *parent, CAppProfile &profile, TStroke &pen, const LanguageTable &texts);

    // The text tool clicked a point of the picture's active layer: the window opens there, or,
    // open already on that picture, the text moves there.
    void Place(CanvasWindow &canvas, const TextPlacement &place);
    // The picture being written on, while the window is open.
    CanvasWindow *Canvas() const { return isVisible() ? canvas_.data() : nullptr; }
    // The pen's colours or the picture changed: the preview follows.
    void Refresh();

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void ChooseFont();
    void ShowFont();
    // A spacing box edited: a whole number is taken, anything else puts the value back.
    void SpacingEdited(QLineEdit *box, int32_t &spacing);
    // What the layout takes: the text with lines ended by CR LF, the place and the spacings.
    TextLayoutInput LayoutInput() const;
    void Execute();
    // Closes: the preview gone, the picture free again, the settings kept.
    void Finish();

    CAppProfile &profile_;
    TStroke &pen_;
    const LanguageTable &texts_;
    TextSettings settings_;
    QPointer<CanvasWindow> canvas_;
    QMetaObject::Connection canvasGone_;
    TextPlacement place_;
    std::string loggedGlyphError_; // the preview's, logged once
    QPlainTextEdit *text_ = nullptr;
    QLabel *face_ = nullptr;
    QLabel *size_ = nullptr;
    QCheckBox *italic_ = nullptr;
    QCheckBox *bold_ = nullptr;
    QCheckBox *vertical_ = nullptr;
    QLineEdit *charSpacing_ = nullptr;
    QLineEdit *lineSpacing_ = nullptr;
    QCheckBox *useFont_ = nullptr;
    QCheckBox *usePreview_ = nullptr;
};

} // namespace pv
