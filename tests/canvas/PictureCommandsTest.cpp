// The picture commands: on a picture of two painted layers (the upper one reaching past the
// paper, and active) under a hidden third, with a rectangular selection second in the mask
// list, each command makes one recorded step that replays to the
// same picture; the selection commands that need a selection's image refuse without one; the
// deletion of a layer without a history asks first, and No leaves everything as it was.
#include "CanvasFixture.h"

#include "canvas/PictureCommands.h"

namespace pv::test {
namespace {

void Prepare(Canvas &c)
{
    TPaper &paper = *c.paper;
    c.pen.SetColor(0x2040C0);
    ASSERT_TRUE(paper.FillShape(c.image, c.pen, Figure::Rectangle, {10, 10}, {120, 90}, true));
    ASSERT_EQ(1, paper.AddLayer(c.image, 1, 260, 180, kNormalMode, 255, true, true));
    c.pen.SetColor(0xC04020);
    ASSERT_TRUE(paper.FillShape(c.image, c.pen, Figure::Ellipse, {60, 40}, {230, 170}, true));
    ASSERT_EQ(2, paper.AddLayer(c.image, 2, 200, 150, kNormalMode, 255, false, true));
    ASSERT_TRUE(paper.SelectLayer(c.image, 1));
    ASSERT_TRUE(paper.MaskCommand(events::PacketId::NewSelection, {1, 0, 0, 0}, true));
    ASSERT_TRUE(paper.SelectShape(Figure::Rectangle, {30, 20}, {150, 110}, MaskMode::Replace, true));
    paper.SetSelectionFlags(UndoPaper::kSelectionVisible | UndoPaper::kSelectionEnabled);
}

TEST(PictureCommands, EachIsOneRecordedStepThatReplays)
{
    int commands = 0;
    for (const ActionRow &row : Actions()) {
        if (!IsPictureCommand(row.id))
            continue;
        ++commands;
        Canvas canvas;
        Prepare(canvas);
        if (HasFatalFailure())
            return;
        const int32_t steps = canvas.Steps();
        EXPECT_TRUE(RunPictureCommand(row.id, *canvas.paper, canvas.image, canvas.pen)) << row.name;
        EXPECT_EQ(steps + 1, canvas.Steps()) << row.name;
        EXPECT_TRUE(canvas.messages.questions.empty()) << row.name;
        ExpectReplaysTheSame(canvas);
    }
    EXPECT_GT(commands, 0);
}

TEST(PictureCommands, WhatNeedsASelectionsImageRefusesWithoutOne)
{
    for (const ActionId id : {ActionId::SelectInflate, ActionId::SelectDeflate, ActionId::SelectSplitLayer,
                              ActionId::SelectNewLayer, ActionId::SelectCopyLayerMask, ActionId::SelectCutOutside}) {
        Canvas canvas;
        const int32_t steps = canvas.Steps();
        EXPECT_FALSE(RunPictureCommand(id, *canvas.paper, canvas.image, canvas.pen)) << ActionOf(id).name;
        EXPECT_EQ(steps, canvas.Steps()) << ActionOf(id).name;
    }
    Canvas canvas;
    EXPECT_FALSE(RunPictureCommand(ActionId::FileNew, *canvas.paper, canvas.image, canvas.pen)) << "not a picture command";
}

TEST(PictureCommands, DeletingALayerThatCannotBeUndoneAsksFirst)
{
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        Canvas canvas;
        Prepare(canvas);
        ASSERT_TRUE(canvas.paper->SetUndoCount(0));
        canvas.messages.answer = answer;
        const int32_t steps = canvas.Steps();
        EXPECT_EQ(answer == MessageAnswer::Yes, RunPictureCommand(ActionId::DeleteCurLayer, *canvas.paper, canvas.image, canvas.pen));
        EXPECT_EQ(std::vector<std::string>{kDeleteWithoutUndo}, canvas.messages.questions);
        EXPECT_EQ(answer == MessageAnswer::Yes ? 2 : 3, canvas.paper->LayerCount());
        EXPECT_EQ(steps + (answer == MessageAnswer::Yes ? 1 : 0), canvas.Steps());
    }
}

} // namespace
} // namespace pv::test
