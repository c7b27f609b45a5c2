// The settings dialog.
#include "EnvDialog.h"

#include "UiText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace pv {

namespace {

// The switches of the page "一般", in the order of EnvSettings' fields below.
struct SwitchRow {
    const char *id, *caption;
    // A pointer to member lets the constructor and Fields read and write each switch in one loop
    // over the table.
    bool EnvSettings::*field;
};
// Indexed in step with switches_, which holds 6 check boxes. The loops run over switches_.size()
// and index this table, so both must have the same count and order.
constexpr SwitchRow kSwitches[] = {
    {"envRgbBarFixed", "RGBﾊﾟﾚｯﾄでﾊﾞｰの色を変更しない(&R)", &EnvSettings::rgbPalBarFixed},
    {"envZoomAntialias", "表示でｱﾝﾁｴｲﾘｱｽ処理を行う(&L)", &EnvSettings::useZoomAntialias},
    {"envRightClickPicker", "ﾍﾟｲﾝﾄ時に右ｸﾘｯｸをｽﾎﾟｲﾄとして使う(&P)", &EnvSettings::useRBtnColPicker},
    {"envZoomAsButton", "ﾂｰﾙﾊﾞｰでｽﾞｰﾑをﾎﾞﾀﾝとして扱う(&Z)", &EnvSettings::zoomToolAsButton},
    {"envSilentFiles", "ﾌｧｲﾙ保存のとき確認を最小にする(&S)", &EnvSettings::silentFileIO},
    {"envAutoScroll", "自動ｽｸﾛｰﾙ機能を使用する(&A)", &EnvSettings::useAutoScroll},
};

// The start-up files of the page "ファイル": label, the file kind's filter and the field.
struct FileRow {
    const char *id, *caption, *filter;
    std::string EnvSettings::*field;
};
// Indexed in step with files_ (3 line edits), in the same way as kSwitches.
constexpr FileRow kFiles[] = {
    {"envPaletteFile", "起動パレット(&P)", "*.ppl", &EnvSettings::palFile},
    {"envGradationFile", "起動グラデーション(&G)", "*.pgs", &EnvSettings::gradFile},
    {"envToneFile", "起動トーン(&T)", "*.pts", &EnvSettings::toneFile},
};

} // namespace

EnvDialog::EnvDialog(QWidget *parent, CAppProfile &profile, const LanguageTable &texts, MessageHost &messages)
    : QDialog(parent), profile_(profile), messages_(messages)
{
    setWindowTitle(UiText(texts, "envWindow", kEnvWindowCaption));
    // Read once. The profile is changed only in accept, so Cancel leaves the settings as they
    // were.
    const EnvSettings kept = EnvSettings::From(profile);
    auto *pages = new QTabWidget(this);

    auto *general = new QWidget(pages);
    auto *form = new QFormLayout(general);
    // The numbers are kept as text of at most three characters. Whether they read as numbers is
    // judged only on OK, by CheckEnvSettings.
    const auto number = [&](const std::string &value, const char *name) {
        auto *field = new QLineEdit(QString::fromStdString(value), general);
        field->setObjectName(QString::fromLatin1(name));
        field->setMaxLength(3);
        return field;
    };
    gridW_ = number(kept.gridW, "gridW");
    gridH_ = number(kept.gridH, "gridH");
    undoMax_ = number(kept.undoMax, "undoMax");
    auto *grid = new QHBoxLayout;
    grid->addWidget(gridW_);
    grid->addWidget(new QLabel(QStringLiteral("x"), general));
    grid->addWidget(gridH_);
    auto *gridLabel = new QLabel(UiText(texts, "envGrid", "ｸﾞﾘｯﾄﾞ間隔"), general);
    gridLabel->setBuddy(gridW_);
    form->addRow(gridLabel, grid);
    auto *undoLabel = new QLabel(UiText(texts, "envUndo", "ｱﾝﾄﾞｩ回数(&U)"), general);
    undoLabel->setBuddy(undoMax_);
    form->addRow(undoLabel, undoMax_);
    for (size_t i = 0; i < switches_.size(); ++i) {
        switches_[i] = new QCheckBox(UiText(texts, kSwitches[i].id, kSwitches[i].caption), general);
        switches_[i]->setChecked(kept.*kSwitches[i].field);
        form->addRow(switches_[i]);
    }
    middleButton_ = new QComboBox(general);
    middleButton_->setObjectName(QStringLiteral("mouseMBtnFunc"));
    for (size_t i = 0; i < kMiddleButtonFunctions.size(); ++i)
        middleButton_->addItem(UiText(texts, "middleButton" + std::to_string(i), kMiddleButtonFunctions[i]));
    middleButton_->setCurrentIndex(kept.mouseMBtnFunc);
    auto *middleLabel = new QLabel(UiText(texts, "envMiddleButton", "ﾏｳｽ中ﾎﾞﾀﾝの機能(&M)"), general);
    middleLabel->setBuddy(middleButton_);
    form->addRow(middleLabel, middleButton_);
    pages->addTab(general, UiText(texts, "envGeneral", "一般"));

    auto *filesPage = new QWidget(pages);
    auto *fileForm = new QFormLayout(filesPage);
    for (size_t i = 0; i < files_.size(); ++i) {
        files_[i] = new QLineEdit(QString::fromStdString(kept.*kFiles[i].field), filesPage);
        auto *choose = new QPushButton(UiText(texts, "envChoose", "選択"), filesPage);
        // i is captured by value, so each button fills its own row. The file dialog opens in the
        // folder of the path already typed. Cancel returns an empty path, which leaves the field
        // unchanged.
        connect(choose, &QPushButton::clicked, this, [this, i] {
            const QString path = QFileDialog::getOpenFileName(this, QString(), QFileInfo(files_[i]->text()).absolutePath(),
                                                              QString::fromLatin1(kFiles[i].filter));
            if (!path.isEmpty())
                files_[i]->setText(path);
        });
        auto *row = new QHBoxLayout;
        row->addWidget(files_[i], 1);
        row->addWidget(choose);
        auto *label = new QLabel(UiText(texts, kFiles[i].id, kFiles[i].caption), filesPage);
        label->setBuddy(files_[i]);
        fileForm->addRow(label, row);
    }
    psdVersion_ = new QComboBox(filesPage);
    for (const char *version : kPsdSaveVersions)
        psdVersion_->addItem(QString::fromLatin1(version));
    // The kept index selects the entry in the order of kPsdSaveVersions.
    psdVersion_->setCurrentIndex(kept.psdVersionIndex);
    auto *psdLabel = new QLabel(UiText(texts, "envPsdVersion", "PSD 保存バージョン(&V)"), filesPage);
    psdLabel->setBuddy(psdVersion_);
    fileForm->addRow(psdLabel, psdVersion_);
    pages->addTab(filesPage, UiText(texts, "envFiles", "ファイル"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *column = new QVBoxLayout(this);
    column->addWidget(pages);
    column->addWidget(buttons);
}

// Builds a fresh EnvSettings from the widgets alone. Text fields are trimmed, so spaces around a
// number or path are not kept.
EnvSettings EnvDialog::Fields() const
{
    EnvSettings s;
    s.gridW = gridW_->text().trimmed().toStdString();
    s.gridH = gridH_->text().trimmed().toStdString();
    s.undoMax = undoMax_->text().trimmed().toStdString();
    for (size_t i = 0; i < switches_.size(); ++i)
        s.*kSwitches[i].field = switches_[i]->isChecked();
    for (size_t i = 0; i < files_.size(); ++i)
        s.*kFiles[i].field = files_[i]->text().trimmed().toStdString();
    s.mouseMBtnFunc = middleButton_->currentIndex();
    s.psdVersionIndex = psdVersion_->currentIndex();
    return s;
}

// Nothing is written unless the check passes. The check is told how to test whether a start-up
// path names a regular file. Its first problem is shown as a warning and the dialog stays open.
// Only checked fields reach the profile through ApplyEnvSettings before the dialog closes.
void EnvDialog::accept()
{
    const EnvSettings fields = Fields();
    if (const std::optional<std::string> problem =
            CheckEnvSettings(fields, [](const std::string &path) { return std::filesystem::is_regular_file(path); })) {
        messages_.Warning(*problem);
        return;
    }
    ApplyEnvSettings(fields, profile_);
    QDialog::accept();
}

} // namespace pv
