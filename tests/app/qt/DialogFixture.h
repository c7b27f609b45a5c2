// A picture in a canvas window for the command dialogs' tests, with what its paper said; a
// command run while its dialog is answered once it shows; and the recording replayed onto an
// empty paper, which must give the same picture.
#pragma once

#include "WindowTestParts.h"

#include "../KeptMessages.h"
#include "../../document/PictureState.h"

#include "canvas/qt/CanvasWindow.h"
#include "tools/PenKinds.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>

#include <functional>
#include <initializer_list>
#include <memory>

namespace pv::test {

struct DialogCanvas {
    explicit DialogCanvas(int32_t width = 60, int32_t height = 40)
        : canvas(CanvasWindow::NewPicture("dialogs", width, height, 72, {pen, messages, modes, settings}))
    {
        pen.ApplyDefaults(kPenPencil);
        canvas->resize(300, 200);
        canvas->show();
        QApplication::processEvents();
    }
    TPaper &Paper() const { return canvas->Paper(); }
    int32_t Steps() const { return Paper().Events().StepCount(); }
    // A rectangle of the paper filled with the pen's colour on the active layer, recorded.
    void Fill(uint32_t colour, SFillPoint a, SFillPoint b)
    {
        pen.SetColor(colour);
        ASSERT_TRUE(Paper().FillShape(canvas->WorkImage(), pen, Figure::Rectangle, a, b, true));
    }
    uint32_t LayerPixel(int32_t x, int32_t y, int32_t layer = 0) const
    {
        const CLayerData &l = *Paper().LayerAt(layer);
        return l.Image()->Pixel(x + l.offsetX, y + l.offsetY);
    }

    KeptMessages messages;
    CModeMngr modes;
    const CAppProfile settings;
    TStroke pen;
    std::unique_ptr<CanvasWindow> canvas;
};

// Runs the command while answer answers its dialog once it shows (a dialog the answer leaves
// open is cancelled): the command's result. answered tells whether a dialog showed; without it,
// one must.
inline bool WithDialog(const std::function<bool()> &command, const std::function<void(QDialog &)> &answer,
                       bool *answered = nullptr)
{
    bool result = false;
    const bool shown = AnswerDialog<QDialog>([&] { result = command(); }, answer);
    if (answered)
        *answered = shown;
    else
        EXPECT_TRUE(shown) << "no dialog showed";
    return result;
}

template <class T> T *Child(const QDialog &dialog, const char *name)
{
    T *child = dialog.findChild<T *>(QString::fromLatin1(name));
    EXPECT_TRUE(child) << name;
    return child;
}

// OK pressed with what the dialog holds is refused with the message, leaving the dialog open.
inline void ExpectRefused(QDialog &dialog, const KeptMessages &messages, const std::string &message)
{
    const size_t before = messages.warnings.size();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << message;
    ASSERT_EQ(before + 1, messages.warnings.size()) << message;
    EXPECT_EQ(message, messages.warnings.back());
}

// The same for each text in the box.
struct Refusal {
    const char *text, *message;
};
inline void ExpectRefusals(QDialog &dialog, const KeptMessages &messages, QLineEdit &box,
                           std::initializer_list<Refusal> refusals)
{
    for (const Refusal &r : refusals) {
        box.setText(QString::fromUtf8(r.text));
        ExpectRefused(dialog, messages, r.message);
    }
}

// The window's recording, through an event file and replayed onto an empty paper, gives the same
// picture: layers, their places and attributes, the masks and whether the selection is enabled.
inline void ExpectReplaysTheSame(TPaper &paper)
{
    Replay replay(ThroughEventFile(paper), uint32_t(paper.Events().StepCount()));
    ASSERT_EQ(PlaybackStart::Started, replay.start);
    ASSERT_EQ(PlaybackStep::Finished, PlayToEnd(replay.player, replay.now)) << replay.player.Error();
    PictureState live = StateOf(paper), played = StateOf(*replay.picture.paper);
    // Whether the selection is shown is the window's matter, which the recording leaves alone.
    live.selectionFlags &= uint8_t(~UndoPaper::kSelectionVisible);
    played.selectionFlags &= uint8_t(~UndoPaper::kSelectionVisible);
    EXPECT_EQ("", Difference(live, played));
}

} // namespace pv::test
