// Mask records against the mask list they must restore, and the ownership of kept masks in
// every order of pushes, undos, redos, trims, count changes and destruction.
#include "UndoFixture.h"

#include "document/LayerMasks.h"

#include <functional>
#include <set>

#include <gtest/gtest.h>

namespace pv::test {
namespace {

// Sets mask `index` to 255 over `rect` by combining a channel filled with 255 at the rectangle's
// corner, replacing what the mask held there.
void Select(CMaskMngr &masks, int32_t index, SExtent rect)
{
    TChannel region(rect.width, rect.height);
    region.Fill(255);
    masks.CombineRegion(index, region, {rect.x, rect.y}, MaskMode::Replace);
}

// What a user sees of the masks: order, current mask, names, positions and values.
struct MaskState {
    int32_t current;
    uint8_t flags;
    std::vector<std::string> names;
    std::vector<std::vector<uint8_t>> values;
    bool operator==(const MaskState &) const = default;
};

MaskState StateOf(const FakePaper &paper)
{
    // The paper's selection flags are part of the state, so selection-flag records show in it.
    MaskState s{paper.masks->CurrentIndex(), paper.flags, {}, {}};
    for (int32_t i = 0; i < paper.masks->Count(); ++i) {
        const CMaskData &m = *paper.masks->At(i);
        s.names.push_back(m.name);
        std::vector<uint8_t> v;
        // Samples every third point from -8 to 70 on both axes, 27 per axis, reaching past the
        // 64-pixel paper on every side, so values outside the paper are compared as well.
        for (int32_t y = -8; y < 72; y += 3)
            for (int32_t x = -8; x < 72; x += 3)
                v.push_back(m.ValueAt(x, y));
        s.values.push_back(v);
    }
    return s;
}

TEST(UndoMask, EveryKindBothWays)
{
    using Change = std::function<bool(FakePaper &)>;
    // Every mask record is pushed against layer 0; keep carries a mask taken out of the list, and
    // values carry indices, deltas or flags.
    const auto push = [](FakePaper &p, UndoKind kind, int32_t index, UndoKeep keep = {}, UndoValues values = {},
                         std::string name = {}) {
        return p.undo.PushMaskRecord(kind, p.Layer(0), index, std::move(keep), values, std::move(name));
    };
    const struct {
        UndoKind kind;
        Change change;
    } cases[] = {
        {UndoKind::NewMask,
         [&](FakePaper &p) {
             // The current index before the insert is stored so the undo can select it again.
             const int32_t before = p.masks->CurrentIndex(), at = p.masks->InsertNew(2);
             p.masks->Select(at);
             return push(p, UndoKind::NewMask, at, {}, {before});
         }},
        {UndoKind::MaskFromLayer,
         [&](FakePaper &p) {
             auto mask = std::make_unique<CMaskData>();
             MaskFromLayerTransparency(*mask, p.Layer(0));
             // The mask made from layer 0's opaque area goes in at index 0 and is selected.
             const int32_t before = p.masks->CurrentIndex(), at = p.masks->Insert(0, std::move(mask));
             p.masks->Select(at);
             return push(p, UndoKind::MaskFromLayer, at, {}, {before});
         }},
        {UndoKind::DeleteMask,
         [&](FakePaper &p) {
             UndoKeep keep;
             // The removed mask passes into the record, which then owns it.
             keep.mask = p.masks->Remove(1);
             return push(p, UndoKind::DeleteMask, 1, std::move(keep));
         }},
        {UndoKind::MaskPixels,
         [&](FakePaper &p) {
             UndoKeep keep;
             // SelectAll hands back a mask, and that mask goes into the record's keep.
             keep.mask = p.masks->SelectAll(p.Layer(0).ImageRectOnPaper());
             return push(p, UndoKind::MaskPixels, p.masks->CurrentIndex(), std::move(keep));
         }},
        {UndoKind::CombineMasks,
         [&](FakePaper &p) {
             UndoKeep keep;
             keep.mask = p.masks->CombineMasks(1, 0, MaskMode::Add);
             return push(p, UndoKind::CombineMasks, 1, std::move(keep));
         }},
        {UndoKind::SelectMask,
         [&](FakePaper &p) {
             p.masks->Select(0);
             // Values are the index before, 1 as the loop selected it, and after, 0.
             return push(p, UndoKind::SelectMask, 0, {}, {1, 0});
         }},
        {UndoKind::MoveMaskInList,
         [&](FakePaper &p) { return p.masks->Move(1, 0) && p.masks->Select(0) && push(p, UndoKind::MoveMaskInList, 0, {}, {1, 0}); }},
        {UndoKind::InvertMask,
         [&](FakePaper &p) {
             p.masks->Invert(0);
             return push(p, UndoKind::InvertMask, 0);
         }},
        {UndoKind::MoveMask, [&](FakePaper &p) { return p.masks->MoveBy(5, -3) && push(p, UndoKind::MoveMask, 1, {}, {5, -3}); }},
        {UndoKind::SelectionFlags,
         [&](FakePaper &p) {
             p.flags = UndoPaper::kSelectionVisible | UndoPaper::kSelectionEnabled;
             // Values are the flags before, 0 from the fixture, and after.
             return push(p, UndoKind::SelectionFlags, 0, {}, {0, p.flags});
         }},
        {UndoKind::MaskName,
         [&](FakePaper &p) {
             // The record is pushed with the new name before the rename, as with layer names.
             const bool ok = push(p, UndoKind::MaskName, 0, {}, {}, "髪");
             p.masks->At(0)->name = "髪";
             return ok;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(UndoKindName(int(c.kind)));
        FakePaper paper(1);
        // An opaque 20 x 20 corner gives MaskFromLayer something to take.
        paper.Image(0).SetAlpha({0, 0, 20, 20}, 255);
        Select(*paper.masks, 0, {4, 4, 20, 20});
        paper.masks->InsertNew(1);
        Select(*paper.masks, 1, {30, 10, 50, 70}); // reaches past the paper
        // Mask 1 is current, so MoveMask and SelectMask start from it.
        paper.masks->Select(1);
        const MaskState before = StateOf(paper);
        ASSERT_TRUE(c.change(paper));
        const MaskState after = StateOf(paper);
        // A change that left the sampled state alike would make the round trips prove nothing.
        ASSERT_NE(before, after);
        // Two rounds check that a record still applies after it has been undone and redone once,
        // with its kept mask passed back and forth.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(paper.Undo());
            EXPECT_EQ(before, StateOf(paper));
            ASSERT_TRUE(paper.Redo());
            EXPECT_EQ(after, StateOf(paper));
        }
        // Each kind must tell the paper at least once that the masks changed.
        EXPECT_GT(paper.maskRefreshes, 0);
    }
}

TEST(UndoMask, RecordOfAReplacedMaskFails)
{
    FakePaper paper(1);
    Select(*paper.masks, 0, {4, 4, 20, 20});
    ASSERT_TRUE(paper.masks->MoveBy(2, 2));
    ASSERT_TRUE(paper.undo.PushMaskRecord(UndoKind::MoveMask, paper.Layer(0), 0, {}, {2, 2}));
    // Replace puts in a copy and hands back the original, which `replaced` holds past the undo
    // attempt.
    auto replaced = paper.masks->Replace(0, paper.masks->At(0)->Copy());
    const int32_t ox = paper.masks->At(0)->ox;
    EXPECT_FALSE(paper.Undo()) << "the copy carries another serial";
    EXPECT_EQ(ox, paper.masks->At(0)->ox) << "nothing moved";
}

// Every mask a record keeps is out of the list, and every mask of the list is kept by none.
void ExpectSoleOwners(const FakePaper &paper)
{
    // The list's masks by address, so a kept mask found among them would be owned twice.
    std::set<const CMaskData *> inList;
    for (int32_t i = 0; i < paper.masks->Count(); ++i)
        inList.insert(paper.masks->At(i));
    for (const CUndoList *list : {&paper.undo.UndoList(), &paper.undo.RedoList()})
        for (int32_t i = 0; i < list->Count(); ++i)
            if (const CMaskData *kept = list->At(i)->kept.mask.get()) {
                EXPECT_EQ(0u, inList.count(kept)) << UndoKindName(int(list->At(i)->kind));
            }
}

// n new, f from layer, d delete, p pixels, c combine, u undo, r redo, t forty light records
// (trimming), s counts down to one, x clear; the paper is destroyed in the end state.
void Play(const std::string &script)
{
    SCOPED_TRACE(script);
    // An undo count of 3 lets 't' trim records through the slack and 's' cut both lists.
    FakePaper paper(1, 3);
    paper.Image(0).SetAlpha({0, 0, 9, 9}, 255);
    Select(*paper.masks, 0, {1, 1, 9, 9});
    for (char op : script) {
        CMaskMngr &masks = *paper.masks;
        // The current index is read before the step, so each record stores the index the change
        // started from.
        const int32_t current = masks.CurrentIndex();
        UndoKeep keep;
        switch (op) {
        case 'n':
        case 'f': {
            auto mask = std::make_unique<CMaskData>();
            if (op == 'f')
                MaskFromLayerBrightness(*mask, paper.Layer(0));
            // The new mask goes right after the current one and becomes current; the old index is
            // stored for undo.
            const int32_t at = masks.Insert(current + 1, std::move(mask));
            masks.Select(at);
            paper.undo.PushMaskRecord(op == 'n' ? UndoKind::NewMask : UndoKind::MaskFromLayer, paper.Layer(0), at, {}, {current});
            break;
        }
        case 'd':
            keep.mask = masks.Remove(current);
            // When Remove, SelectAll or CombineMasks hands back no mask, no record is pushed.
            if (keep.mask)
                paper.undo.PushMaskRecord(UndoKind::DeleteMask, paper.Layer(0), current, std::move(keep));
            break;
        case 'p':
            keep.mask = masks.SelectAll(paper.Layer(0).ImageRectOnPaper());
            if (keep.mask)
                paper.undo.PushMaskRecord(UndoKind::MaskPixels, paper.Layer(0), current, std::move(keep));
            break;
        case 'c':
            // The current mask is combined with mask 0 by Add, and the mask handed back goes into
            // the record.
            keep.mask = masks.CombineMasks(current, 0, MaskMode::Add);
            if (keep.mask)
                paper.undo.PushMaskRecord(UndoKind::CombineMasks, paper.Layer(0), current, std::move(keep));
            break;
        case 'u': paper.Undo(); break;
        case 'r': paper.Redo(); break;
        case 't':
            for (int i = 0; i < 40; ++i)
                paper.undo.PushAttributeRecord(&paper.Layer(0), UndoKind::Opacity);
            break;
        case 's': paper.undo.SetCounts(1, 1); break;
        case 'x': paper.undo.ClearAll(); break;
        // An unknown letter fails the script at once.
        default: FAIL() << op;
        }
        // Checked after every step, so a double owner is caught at the step that made it.
        ExpectSoleOwners(paper);
    }
}

TEST(UndoMask, KeptMasksHaveOneOwnerInEveryOrder)
{
    // Scripts also undo past the first record ('nuu' undoes twice after one push) and redo past
    // the last, which must change nothing and keep ownership whole.
    for (const char *script : {"nuu", "nurur", "dudur", "duu", "pupr", "cucr", "fufrt", "nnnnnuuuuu", "nudupucufu",
                               "ndpcfuuuuurrrrr", "ndpcfuuuut", "ndpcfuuus", "nduurx", "pdnuuu", "npdcuurrnd",
                               "nuuuududrr", "ddduuu", "ndpcfuuuuu"})
        Play(script);
}

} // namespace
} // namespace pv::test
