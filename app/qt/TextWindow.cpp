// The text tool's window.
#include "TextWindow.h"

#include "EngineImage.h"
#include "UiText.h"

#include "canvas/qt/CanvasWindow.h"
#include "platform/Log.h"
#include "tools/TStroke.h"
#include "tools/qt/QtGlyphSource.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pv {

namespace {

// A size of 0 or below leaves the QFont's default size. The vertical flag has no QFont counterpart
// and is not copied.
QFont QtFontOf(const TextFont &font)
{
    QFont qt(QString::fromStdString(font.face));
    if (font.point > 0)
        qt.setPointSize(font.point);
    qt.setItalic(font.italic);
    qt.setBold(font.bold);
    return qt;
}

} // namespace

TextWindow::TextWindow(QWidget *parent, CAppProfile &profile, TStroke &pen, const LanguageTable &texts)
    : QDialog(parent), profile_(profile), pen_(pen), texts_(texts)
{
    setObjectName(QStringLiteral("textWindow"));
    setWindowTitle(UiText(texts, "textWindow", "文字入力"));
    const QFont own = font();
    // QFont::pointSize is -1 for a font sized in pixels, so the fallback record gets at least 1.
    // That record goes to TextSettingsOf together with the profile.
    settings_ = TextSettingsOf(profile, {own.family().toStdString(), std::max(own.pointSize(), 1), -1, false, false, false});

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("textBox"));
    text_->setAccessibleName(PlainCaption(windowTitle()));
    auto *chooseFont = new QPushButton(UiText(texts, "textChooseFont", "ﾌｫﾝﾄ選択(&F)"), this);
    face_ = new QLabel(this);
    size_ = new QLabel(this);
    const auto check = [this](const char *name, const char *id, const char *caption, bool on) {
        auto *box = new QCheckBox(UiText(texts_, id, caption), this);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(on);
        return box;
    };
    italic_ = check("textItalic", "textItalic", "ｲﾀﾘｯｸ(&I)", settings_.font.italic);
    bold_ = check("textBold", "textBold", "ﾎﾞｰﾙﾄﾞ(&B)", settings_.font.bold);
    vertical_ = check("textVertical", "textVertical", "縦書き(&V)", settings_.font.vertical);
    useFont_ = check("textUseFont", "textUseFont", "選択されているフォントを使用して表示する(&D)", settings_.useFont);
    usePreview_ = check("textUsePreview", "textUsePreview", "プレビュー表示する(&P)", settings_.usePreview);
    const auto spacing = [this](const char *name, int32_t value) {
        auto *box = new QLineEdit(QString::number(value), this);
        box->setObjectName(QString::fromLatin1(name));
        box->setMaximumWidth(80);
        return box;
    };
    charSpacing_ = spacing("textCharSpacing", settings_.charSpacing);
    lineSpacing_ = spacing("textLineSpacing", settings_.lineSpacing);
    auto *execute = new QPushButton(UiText(texts, "textExecute", "実行(&O)"), this);
    execute->setObjectName(QStringLiteral("textExecute"));
    auto *close = new QPushButton(UiText(texts, "textClose", "閉じる(&C)"), this);
    close->setObjectName(QStringLiteral("textClose"));
    // With none of the buttons auto-default, Enter pressed outside the text box reaches
    // keyPressEvent instead of clicking a button.
    for (QPushButton *button : {chooseFont, execute, close})
        button->setAutoDefault(false);

    auto *column = new QVBoxLayout(this);
    column->addWidget(text_, 1);
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(chooseFont);
    fontRow->addWidget(face_, 1);
    fontRow->addWidget(size_);
    column->addLayout(fontRow);
    auto *styleRow = new QHBoxLayout;
    for (QCheckBox *box : {italic_, bold_, vertical_})
        styleRow->addWidget(box);
    styleRow->addStretch();
    column->addLayout(styleRow);
    auto *spacingRow = new QHBoxLayout;
    for (const auto &[box, id, caption] : {std::tuple{charSpacing_, "textCharSpacingLabel", "字間(&S)"},
                                           std::tuple{lineSpacing_, "textLineSpacingLabel", "行間(&L)"}}) {
        auto *label = new QLabel(UiText(texts, id, caption), this);
        // The buddy lets the label's mnemonic move focus into its spacing box.
        label->setBuddy(box);
        spacingRow->addWidget(label);
        spacingRow->addWidget(box);
    }
    spacingRow->addStretch();
    column->addLayout(spacingRow);
    column->addWidget(useFont_);
    column->addWidget(usePreview_);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(execute);
    buttons->addWidget(close);
    column->addLayout(buttons);

    connect(chooseFont, &QPushButton::clicked, this, [this] { ChooseFont(); });
    connect(execute, &QPushButton::clicked, this, [this] { Execute(); });
    connect(close, &QPushButton::clicked, this, [this] { Finish(); });
    connect(text_, &QPlainTextEdit::textChanged, this, [this] { Refresh(); });
    // Every toggle re-reads all five boxes into settings_, so it does not matter which one fired.
    // ChooseFont's setChecked calls also reach settings_ through here.
    for (QCheckBox *box : {italic_, bold_, vertical_, useFont_, usePreview_})
        connect(box, &QCheckBox::toggled, this, [this] {
            settings_.font.italic = italic_->isChecked();
            settings_.font.bold = bold_->isChecked();
            settings_.font.vertical = vertical_->isChecked();
            settings_.useFont = useFont_->isChecked();
            settings_.usePreview = usePreview_->isChecked();
            ShowFont();
            Refresh();
        });
    // These fire on user edits only: SpacingEdited's own setText emits no textEdited, so it does
    // not loop.
    connect(charSpacing_, &QLineEdit::textEdited, this, [this] { SpacingEdited(charSpacing_, settings_.charSpacing); });
    connect(lineSpacing_, &QLineEdit::textEdited, this, [this] { SpacingEdited(lineSpacing_, settings_.lineSpacing); });
    ShowFont();
    // A saved size is used only when both sides are positive, and a saved place only when its x is
    // not -1.
    if (profile_.fontDlgW > 0 && profile_.fontDlgH > 0)
        resize(profile_.fontDlgW, profile_.fontDlgH);
    if (profile_.fontDlgX != -1)
        move(profile_.fontDlgX, profile_.fontDlgY);
}

void TextWindow::Place(CanvasWindow &canvas, const TextPlacement &place)
{
    // If the window is open on another picture, it closes there first, so the branch below reopens
    // it on this one.
    if (isVisible() && canvas_ != &canvas)
        Finish();
    // The edit check is made only when opening; moving the text on the picture already being
    // written on skips it.
    if (!isVisible() && !canvas.EditAllowed())
        return;
    place_ = place;
    if (!isVisible()) {
        // The destroyed connection below is kept so that Finish can cut it. That way an earlier
        // picture destroyed later cannot close the window while it writes on another.
        canvas_ = &canvas;
        canvas.SetTextOpen(true);
        // A picture closed under the window takes the window with it.
        canvasGone_ = connect(&canvas, &QObject::destroyed, this, [this] { Finish(); });
        show();
        text_->setFocus();
    }
    Refresh();
}

void TextWindow::ShowFont()
{
    face_->setText(QStringLiteral("%1 : %2").arg(UiText(texts_, "textFace", "ﾌｫﾝﾄ名"), QString::fromStdString(settings_.font.face)));
    size_->setText(QStringLiteral("%1 : %2").arg(UiText(texts_, "textSize", "ｻｲｽﾞ")).arg(settings_.font.point));
    // With useFont off, the box shows the application's font whatever font was chosen.
    text_->setFont(settings_.useFont ? QtFontOf(settings_.font) : QApplication::font());
}

void TextWindow::ChooseFont()
{
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, QtFontOf(settings_.font), this);
    // A cancelled font dialog leaves the settings as they were.
    if (!chosen)
        return;
    settings_.font.face = font.family().toStdString();
    // Pixel-sized fonts report -1, so the size is kept at least 1.
    settings_.font.point = std::max(font.pointSize(), 1);
    // These setChecked calls update settings_ through the toggled handler. When a box already
    // matches, no toggle fires, and settings_ already holds that state.
    italic_->setChecked(font.italic());
    bold_->setChecked(font.bold());
    ShowFont();
    Refresh();
}

void TextWindow::SpacingEdited(QLineEdit *box, int32_t &spacing)
{
    // For example, with 4 kept, a box edited to "4x" is set back to "4" if SpacingOf refuses it.
    // The preview redraws either way.
    if (const std::optional<int32_t> value = SpacingOf(box->text().toStdString()))
        spacing = *value;
    else
        box->setText(QString::number(spacing));
    Refresh();
}

TextLayoutInput TextWindow::LayoutInput() const
{
    // Lines end in CR LF for the layout: "ab\ncd" becomes "ab\r\ncd".
    return {place_.layerPoint, settings_.charSpacing, settings_.lineSpacing,
            text_->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString()};
}

void TextWindow::Refresh()
{
    CanvasWindow *canvas = Canvas();
    // Canvas() is null while the window is hidden, so a Refresh from the picture does nothing
    // then.
    if (!canvas)
        return;
    // With the preview off, any preview already shown is cleared.
    if (!settings_.usePreview)
        return canvas->ShowTextPreview({}, {});
    const QtGlyphSource glyphs(settings_.font);
    GlyphErrors errors;
    const std::optional<TextPreview> preview = canvas->Paper().PreviewText(canvas->WorkImage(), pen_, glyphs, LayoutInput(), errors);
    // The preview runs at every key: a glyph the font gets wrong is logged once, and told when
    // the text is drawn.
    if (errors.count > 0 && errors.first != loggedGlyphError_)
        LogText("text preview: " + std::to_string(errors.count) + " glyph(s) skipped: " + errors.first + "\n");
    // It is overwritten on every pass, with empty included, so an error that goes away and comes
    // back is logged again.
    loggedGlyphError_ = errors.first;
    if (preview)
        canvas->ShowTextPreview(ImageOf(*preview->pixels), preview->rect);
    else
        canvas->ShowTextPreview({}, {});
}

void TextWindow::Execute()
{
    CanvasWindow *canvas = Canvas();
    if (!canvas)
        return;
    const QtGlyphSource glyphs(settings_.font);
    TPaper &paper = canvas->Paper();
    // The preview is cleared before drawing so that it is not left over the drawn text.
    canvas->ShowTextPreview({}, {});
    GlyphErrors errors;
    const bool drawn = paper.DrawText(canvas->WorkImage(), pen_, glyphs,
                                      FontRecordOf(settings_), LayoutInput(),
                                      place_.intoSelection ? TextMode::Selection : TextMode::Layer, place_.combine, true, errors);
    // Only the first glyph error is shown; the count is not reported here.
    if (errors.count > 0)
        paper.Messages().Warning(errors.first);
    // A text that is not drawn keeps the window open and brings the preview back.
    if (drawn)
        Finish();
    else
        Refresh();
}

void TextWindow::keyPressEvent(QKeyEvent *event)
{
    // Enter outside the text box closes the window, as "閉じる" does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return Finish();
    // Other keys, Escape among them, go to QDialog, whose Escape calls reject and so Finish.
    QDialog::keyPressEvent(event);
}

// This hides the window through Finish rather than ending the dialog with a rejected result, so
// the settings and the window's place are saved.
void TextWindow::reject() { Finish(); }

void TextWindow::closeEvent(QCloseEvent *event)
{
    Finish();
    // Finish has already hidden the window; accepting lets the close go on.
    event->accept();
}

void TextWindow::Finish()
{
    // Returning when hidden lets reject, closeEvent, the close button and the destroyed signal all
    // call this without saving twice.
    if (!isVisible())
        return;
    // This is cut first, so the picture that was being written on stops being watched once the
    // window closes.
    disconnect(canvasGone_);
    if (canvas_) {
        canvas_->SetTextOpen(false);
        // The keys go back to the picture, so that an undo follows at once.
        canvas_->window()->activateWindow();
        canvas_->setFocus();
    }
    canvas_ = nullptr;
    KeepTextSettings(profile_, settings_);
    // The place and size are read before hide, while the window is still shown.
    profile_.fontDlgX = pos().x(), profile_.fontDlgY = pos().y();
    profile_.fontDlgW = width(), profile_.fontDlgH = height();
    hide();
}

} // namespace pv
