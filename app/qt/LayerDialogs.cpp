// The layer dialogs: new layer, rotation and scaling.
#include "LayerDialogs.h"

#include "CommandDialog.h"
#include "SizeBoxes.h"
#include "UiText.h"

#include "app/LayerForms.h"
#include "canvas/qt/CanvasWindow.h"
#include "raster/SLayerParam.h"
#include "tools/PercentTables.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <string>

namespace pv {

// Returns false if editing is not allowed or the dialog is cancelled; otherwise it returns whether
// AddLayerNamed gave an index of 0 or more.
bool NewLayerCommand(QWidget *parent, CanvasWindow &canvas, const LanguageTable &texts)
{
    if (!canvas.EditAllowed())
        return false;
    TPaper &paper = canvas.Paper();
    CommandDialog dialog(parent, UiText(texts, "newLayer", "新規レイヤ"), paper.Messages());
    auto *name = new QLineEdit(FromUtf8(paper.Layers().NextDefaultName()), &dialog);
    name->setObjectName(QStringLiteral("layerName"));
    dialog.AddRow(UiText(texts, "newLayerName", "名前(&N)"), name);
    auto *mode = new QComboBox(&dialog);
    mode->setObjectName(QStringLiteral("layerMode"));
    // Modes are listed in position order, but each item carries its mode code, so what is read
    // back does not depend on the order. Each label is looked up as "blend" followed by the code,
    // with LayerParam's name as the fallback.
    for (int position = 0; position < kLayerModeCount; ++position) {
        const int code = ModeAtPosition(position);
        mode->addItem(UiText(texts, "blend" + std::to_string(code), LayerParam(code).name), code);
    }
    mode->setCurrentIndex(PositionOfMode(kNormalMode));
    dialog.AddRow(UiText(texts, "newLayerMode", "合成モード(&M)"), mode);
    auto *opacity = new QSpinBox(&dialog);
    opacity->setObjectName(QStringLiteral("layerOpacity"));
    // Percent here; PercentToByte converts it when the layer is made.
    opacity->setRange(0, 100);
    opacity->setSuffix(QStringLiteral(" %"));
    opacity->setValue(100);
    dialog.AddRow(UiText(texts, "newLayerOpacity", "不透明度(&O)"), opacity);
    auto *fill = new QComboBox(&dialog);
    fill->setObjectName(QStringLiteral("layerFill"));
    dialog.AddRow(UiText(texts, "newLayerFill", "塗りつぶし(&F)"), fill);
    // The fills follow the mode; the one chosen stays while the new mode offers it.
    const auto offerFills = [&] {
        // The fills are listed in the order FillsOffered gives them. If the old choice is not
        // offered, findData gives -1 and the first fill is chosen.
        const QVariant chosen = fill->currentData();
        fill->clear();
        for (const NewLayerFill offered : FillsOffered(mode->currentData().toInt()))
            for (const NewLayerFillRow &row : NewLayerFills())
                if (row.fill == offered)
                    fill->addItem(UiText(texts, row.id, row.text), int(offered));
        fill->setCurrentIndex(std::max(0, fill->findData(chosen)));
    };
    QObject::connect(mode, &QComboBox::currentIndexChanged, &dialog, offerFills);
    // Run once by hand to fill the box before any mode change.
    offerFills();
    name->setFocus();
    // The default name is selected so that typing replaces it.
    name->selectAll();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const int blendMode = mode->currentData().toInt();
    const uint32_t colour = FillColour(NewLayerFill(fill->currentData().toInt()), blendMode);
    const std::string layerName = name->text().trimmed().toStdString();
    // The new layer goes just above the active one, at the paper's size, with its name trimmed.
    return paper.AddLayerNamed(canvas.WorkImage(), paper.ActiveLayerIndex() + 1, paper.Width(), paper.Height(), blendMode,
                               PercentToByte(opacity->value()), colour, layerName, true, true) >= 0;
}

bool RotateLayerCommand(QWidget *parent, CanvasWindow &canvas, const LanguageTable &texts)
{
    if (!canvas.EditAllowed())
        return false;
    TPaper &paper = canvas.Paper();
    CommandDialog dialog(parent, UiText(texts, "layerRotate", "レイヤの回転"), paper.Messages());
    QLineEdit *box = dialog.AddBox(UiText(texts, "layerRotateAngle", "角度(&A)"), QStringLiteral("0"), "layerAngle",
                                   UiText(texts, "layerRotateUnit", "度 (時計回り)"));
    box->setFocus();
    box->selectAll();
    int32_t centidegrees = 0;
    // dialog.check reads the box text with ReadAngleBox and hands the result and centidegrees to
    // Keep.
    dialog.check = [&] { return Keep(ReadAngleBox(box->text().toStdString()), centidegrees); };
    // An angle of zero is treated like Cancel: nothing is rotated and false is returned.
    if (dialog.exec() != QDialog::Accepted || centidegrees == 0)
        return false;
    return paper.RotateLayer(canvas.WorkImage(), paper.ActiveLayerIndex(), centidegrees, true);
}

bool ScaleLayerCommand(QWidget *parent, CanvasWindow &canvas, const LanguageTable &texts)
{
    if (!canvas.EditAllowed())
        return false;
    TPaper &paper = canvas.Paper();
    const CLayerData *layer = paper.ActiveLayer();
    // Without an active layer that has an image there is nothing to scale, and no dialog is shown.
    if (!layer || !layer->Image())
        return false;
    CommandDialog dialog(parent, UiText(texts, "layerScale", "レイヤの拡大縮小"), paper.Messages());
    // The boxes start at the layer's current size.
    SizeBoxes sizes(dialog, texts, {layer->Image()->Width(), layer->Image()->Height()}, true);
    const std::optional<PixelSize> size = sizes.Ask(TPaper::kMaxLayerSide);
    // No size from the boxes, such as after Cancel, means false and no scaling.
    return size && paper.ScaleLayer(canvas.WorkImage(), paper.ActiveLayerIndex(), size->width, size->height, true);
}

} // namespace pv
