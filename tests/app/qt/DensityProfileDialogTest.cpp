// The density-profile dialog under Qt's offscreen platform, opened from the pen window: a
// double click on the profile preview opens it for kinds 5..8 only, with the pen's profile
// selected; a click selects another, and however the dialog is closed (OK, Enter, Esc) the
// profile selected last becomes the pen's, as a pen change that rebuilds the profile table.
// A slot chosen in the pen window flashes the preview, and the flash fades out.
#include "DensityProfileDialog.h"
#include "PenWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <memory>

namespace pv {
namespace {

void Mouse(QWidget *widget, QEvent::Type type)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void Key(QWidget *widget, Qt::Key key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The application pen in a pen window, with a given kind and profile and no change pending.
struct PenWindowFixture {
    explicit PenWindowFixture(PenKind kind, int airMap)
    {
        window = std::make_unique<PenWindow>(nullptr, pen, store, nullptr);
        window->SelectKind(kind);
        pen.SetAirMap(airMap, false);
        pen.ClearModified();
        pen.onProfileChange = [this] { ++rebuilds; };
        window->show();
    }

    // What a double click on the profile preview opened.
    DensityProfileDialog *DoubleClickPreview()
    {
        auto *preview = window->findChild<QWidget *>(QStringLiteral("profilePreview"));
        EXPECT_NE(nullptr, preview);
        if (!preview)
            return nullptr;
        Mouse(preview, QEvent::MouseButtonPress);
        Mouse(preview, QEvent::MouseButtonRelease);
        Mouse(preview, QEvent::MouseButtonDblClick);
        Mouse(preview, QEvent::MouseButtonRelease);
        return window->findChild<DensityProfileDialog *>();
    }

    // Whether the window still holds a dialog once deferred deletions have run.
    bool DialogLeft()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window->findChild<DensityProfileDialog *>() != nullptr;
    }

    TStroke pen;
    SettingsStore store;
    std::unique_ptr<PenWindow> window;
    int rebuilds = 0;
};

TEST(DensityProfileDialog, DoubleClickOpensItOnlyForProfileKinds)
{
    for (PenKind kind : {kPenPencil, kPenWatercolour, kPenBlur, kPenEraser, kPenBlur2, kPenAirbrush, kPenFingerTip,
                         kPenDarken, kPenLighten}) {
        PenWindowFixture f(kind, 2);
        DensityProfileDialog *dialog = f.DoubleClickPreview();
        if (kind < kPenAirbrush) {
            EXPECT_EQ(nullptr, dialog) << int(kind);
            continue;
        }
        ASSERT_NE(nullptr, dialog) << int(kind);
        EXPECT_TRUE(dialog->isVisible()) << int(kind);
        EXPECT_TRUE(dialog->isModal()) << int(kind);
        EXPECT_EQ(QStringLiteral("濃度分布選択"), dialog->windowTitle());
        EXPECT_EQ(2, dialog->Selected()) << "opens on the pen's profile, kind " << int(kind);
        Key(dialog, Qt::Key_Escape);
        EXPECT_FALSE(f.DialogLeft()) << int(kind);
        EXPECT_EQ(2, f.pen.airMap()) << int(kind);
    }
}

TEST(DensityProfileDialog, ClosingTakesTheProfileSelectedLast)
{
    enum class Close { OkButton, Enter, Escape };
    struct Case {
        const char *name;
        bool clickFourth;
        Close close;
        int airMap;
    } cases[] = {
        {"OK after a click on the fourth", true, Close::OkButton, 3},
        {"Enter after a click on the fourth", true, Close::Enter, 3},
        {"Esc after a click on the fourth", true, Close::Escape, 3},
        {"OK without a click", false, Close::OkButton, 1},
        {"Esc without a click", false, Close::Escape, 1},
    };
    for (const Case &c : cases) {
        PenWindowFixture f(kPenDarken, 1);
        DensityProfileDialog *dialog = f.DoubleClickPreview();
        ASSERT_NE(nullptr, dialog) << c.name;
        if (c.clickFourth) {
            Mouse(dialog->Preview(3), QEvent::MouseButtonPress);
            Mouse(dialog->Preview(3), QEvent::MouseButtonRelease);
            EXPECT_EQ(3, dialog->Selected()) << c.name;
            EXPECT_EQ(1, f.pen.airMap()) << "nothing changes before the dialog closes: " << c.name;
        }
        switch (c.close) {
        case Close::OkButton: dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click(); break;
        case Close::Enter: Key(dialog, Qt::Key_Return); break;
        case Close::Escape: Key(dialog, Qt::Key_Escape); break;
        }
        EXPECT_FALSE(f.DialogLeft()) << c.name;
        EXPECT_EQ(c.airMap, f.pen.airMap()) << c.name;
        const bool changed = c.airMap != 1;
        EXPECT_EQ(changed, f.pen.modified()) << "the recorder sees the change: " << c.name;
        EXPECT_EQ(changed ? 1 : 0, f.rebuilds) << "the profile table is rebuilt once: " << c.name;
    }
}

TEST(PenWindow, AChosenSlotFlashesThePreviewAndTheFlashFadesOut)
{
    PenWindowFixture f(kPenAirbrush, 0);
    auto *preview = f.window->findChild<ProfileCurve *>(QStringLiteral("profilePreview"));
    ASSERT_TRUE(preview);
    ASSERT_TRUE(f.window->Key('A', false));
    EXPECT_GT(preview->Highlight(), 0);
    QElapsedTimer waited;
    waited.start();
    while (preview->Highlight() > 0 && waited.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(0, preview->Highlight());
}

} // namespace
} // namespace pv
