// The layer dialogs under Qt's offscreen platform: a new layer takes the name, blend mode,
// opacity and fill chosen (the fills following the mode) and goes above the active layer; the
// rotation reads its angle and refuses what does not read; scaling keeps the layer's proportions
// while asked and is held to the largest layer side. Each change is one recorded step that
// replays to the same picture.
#include "DialogFixture.h"

#include "LayerDialogs.h"

#include "tools/PercentTables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

namespace pv {
namespace {

using test::Child;
using test::DialogCanvas;
using test::WithDialog;

QStringList Items(const QComboBox &box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

TEST(LayerDialogs, ANewLayerTakesWhatTheDialogChose)
{
    constexpr int kMultiply = 0;
    DialogCanvas c(30, 20);
    c.Fill(0xFF0000, {0, 0}, {10, 10});
    const int32_t steps = c.Steps();
    EXPECT_TRUE(WithDialog([&] { return NewLayerCommand(nullptr, *c.canvas, {}); }, [&](QDialog &dialog) {
        QLineEdit *name = Child<QLineEdit>(dialog, "layerName");
        QComboBox *mode = Child<QComboBox>(dialog, "layerMode");
        QSpinBox *opacity = Child<QSpinBox>(dialog, "layerOpacity");
        QComboBox *fill = Child<QComboBox>(dialog, "layerFill");
        ASSERT_TRUE(name && mode && opacity && fill);
        EXPECT_EQ(QString::fromStdString(c.Paper().Layers().NextDefaultName()), name->text());
        EXPECT_EQ(kNormalMode, mode->currentData().toInt());
        EXPECT_EQ(100, opacity->value());
        EXPECT_EQ((QStringList{"透明", "黒", "白"}), Items(*fill));
        fill->setCurrentIndex(2);
        mode->setCurrentIndex(mode->findData(kMultiply));
        EXPECT_EQ((QStringList{"透明", "黒", "白", "ニュートラル"}), Items(*fill));
        EXPECT_EQ(QStringLiteral("白"), fill->currentText()) << "the fill chosen stays";
        fill->setCurrentIndex(3);
        opacity->setValue(50);
        name->setText(QStringLiteral("影"));
        dialog.accept();
    }));
    TPaper &paper = c.Paper();
    ASSERT_EQ(2, paper.LayerCount());
    EXPECT_EQ(1, paper.ActiveLayerIndex());
    const CLayerData &made = *paper.LayerAt(1);
    EXPECT_EQ("影", made.name);
    EXPECT_EQ(kMultiply, made.Mode());
    EXPECT_EQ(PercentToByte(50), made.opacity);
    EXPECT_EQ(0xFFFFFFFFu, c.LayerPixel(5, 5, 1)) << "multiply's neutral white, opaque";
    EXPECT_EQ(steps + 1, c.Steps());

    // An empty name takes the default one; a transparent fill leaves the layer clear.
    const std::string next = paper.Layers().NextDefaultName();
    EXPECT_TRUE(WithDialog([&] { return NewLayerCommand(nullptr, *c.canvas, {}); }, [&](QDialog &dialog) {
        Child<QLineEdit>(dialog, "layerName")->clear();
        dialog.accept();
    }));
    ASSERT_EQ(3, paper.LayerCount());
    EXPECT_EQ(next, paper.LayerAt(2)->name);
    EXPECT_EQ(0u, c.LayerPixel(5, 5, 2) >> 24);
    test::ExpectReplaysTheSame(paper);
}

TEST(LayerDialogs, TheRotationReadsItsAngle)
{
    DialogCanvas c(40, 40);
    c.Fill(0xFF0000, {0, 0}, {20, 10});
    const test::PictureState before = test::StateOf(c.Paper());
    const int32_t steps = c.Steps();
    EXPECT_TRUE(WithDialog([&] { return RotateLayerCommand(nullptr, *c.canvas, {}); }, [&](QDialog &dialog) {
        QLineEdit *angle = Child<QLineEdit>(dialog, "layerAngle");
        ASSERT_TRUE(angle);
        test::ExpectRefusals(dialog, c.messages, *angle,
                             {{"", "角度が必要です！"},
                              {"181", "角度は -180 ～ 180 にしてください！"},
                              {"-180.5", "角度は -180 ～ 180 にしてください！"},
                              {"90°", "不正な文字により数値を読みとれません！"}});
        EXPECT_EQ("", test::Difference(before, test::StateOf(c.Paper())));
        angle->setText(QStringLiteral("90"));
        dialog.accept();
    }));
    EXPECT_EQ(steps + 1, c.Steps());
    // A quarter turn clockwise about the centre takes the top left corner to the top right.
    EXPECT_EQ(0u, c.LayerPixel(5, 5) >> 24);
    EXPECT_EQ(255u, c.LayerPixel(34, 5) >> 24);
    test::ExpectReplaysTheSame(c.Paper());

    // No turn is nothing to do.
    EXPECT_FALSE(WithDialog([&] { return RotateLayerCommand(nullptr, *c.canvas, {}); },
                            [](QDialog &dialog) { dialog.accept(); }));
    EXPECT_EQ(steps + 1, c.Steps());
}

TEST(LayerDialogs, ScalingKeepsTheLayersProportionsWithinTheLargestSide)
{
    DialogCanvas c(60, 40);
    c.Fill(0xFF0000, {0, 0}, {30, 20});
    const int32_t steps = c.Steps();
    EXPECT_TRUE(WithDialog([&] { return ScaleLayerCommand(nullptr, *c.canvas, {}); }, [&](QDialog &dialog) {
        QLineEdit *width = Child<QLineEdit>(dialog, "sizeWidth");
        QLineEdit *height = Child<QLineEdit>(dialog, "sizeHeight");
        ASSERT_TRUE(width && height && Child<QCheckBox>(dialog, "keepProportions"));
        EXPECT_EQ(QStringLiteral("60"), width->text());
        EXPECT_EQ(QStringLiteral("40"), height->text());
        width->setText(QStringLiteral("30001"));
        test::ExpectRefused(dialog, c.messages, "幅は 1 ～ 30000 にしてください！");
        width->selectAll();
        QTest::keyClicks(width, QStringLiteral("120"));
        EXPECT_EQ(QStringLiteral("80"), height->text());
        dialog.accept();
    }));
    const CBlockVMTC &scaled = *c.Paper().LayerAt(0)->Image();
    EXPECT_EQ(120, scaled.Width());
    EXPECT_EQ(80, scaled.Height());
    EXPECT_EQ(steps + 1, c.Steps());
    test::ExpectReplaysTheSame(c.Paper());
}

} // namespace
} // namespace pv
