// The new-picture dialog ("新規作成"): the six presets as tabs "&1" to "&5" and "&clipboard",
// each with width, height, their unit and the resolution. Leaving a tab keeps its values in
// its preset; OK checks the values and keeps them.
#pragma once

#include "app/CAppProfile.h"
#include "app/LanguageTable.h"
#include "canvas/NewPictureForm.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;
class QTabBar;

namespace pv {

class NewPictureDialog : public QDialog {
public:
    // clipboardSize: the size the clipboard tab offers, when the clipboard holds a picture.
    NewPictureDialog(QWidget *parent, CAppProfile &profile, const LanguageTable &texts, std::optional<PixelSize> clipboardSize);
    // The size and resolution chosen (after exec() returned Accepted).
    PixelSize Size() const { return size_; }
    int32_t Dpi() const { return dpi_; }

    void accept() override;

private:
    void Load(int tab);
    void Store(int tab);
    SizeUnit Unit() const;
    void UnitChanged();

    // A refusal, in the table's words.
    void Refuse(const std::string &problem);

    CAppProfile &profile_;
    const LanguageTable &texts_;
    std::optional<PixelSize> clipboardSize_;
    QTabBar *tabs_ = nullptr;
    QLineEdit *width_ = nullptr, *height_ = nullptr, *dpi_field_ = nullptr;
    QComboBox *unit_ = nullptr;
    int shown_ = 0;
    SizeUnit shownUnit_ = SizeUnit::Pixel;
    PixelSize size_{0, 0};
    int32_t dpi_ = 0;
    bool loading_ = false;
};

} // namespace pv
