// The tone list: its starting patterns, the working copy painting reads (offsets, scale,
// invert), deleting around the current entry, and patterns from a picture's brightness.
#include "tools/CToneMngr.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

// Samples from -20 up to 79 in steps of 3 and 7 reach negative coordinates and points past the
// 64-pixel tile, so wrapping is checked along with the shift of dx, dy.
void ExpectSameValues(const CToneMngr &list, const CPat8 &pattern, int32_t dx, int32_t dy)
{
    for (int32_t y = -20; y < 80; y += 3)
        for (int32_t x = -20; x < 80; x += 7)
            ASSERT_EQ(list.ValueAt(x, y), pattern.Value(x + dx, y + dy)) << x << "," << y;
}

TEST(ToneList, StartsWithTwoDotGridsAndReadsTheFirst)
{
    CToneMngr list;
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Current(), 0);
    EXPECT_NE(list.Entry(0)->serial, list.Entry(1)->serial);
    ASSERT_TRUE(list.HasTone());
    EXPECT_EQ(list.WorkingCopy()->width, 64);
    ExpectSameValues(list, *list.Entry(0), 0, 0);
    // The list's offsets shift the lookup into the entry: reading (x, y) gives the entry's value
    // at (x + 5, y - 3).
    list.toneOffsetX = 5, list.toneOffsetY = -3;
    ExpectSameValues(list, *list.Entry(0), 5, -3);
    // -1 is an accepted selection meaning no tone, and painting then reads 255 everywhere; 2 is
    // past the two entries and is refused.
    ASSERT_TRUE(list.Select(-1));
    EXPECT_FALSE(list.HasTone());
    EXPECT_EQ(list.ValueAt(1, 1), 255);
    EXPECT_FALSE(list.Select(2));
}

TEST(ToneList, WorkingCopyFollowsScaleAndRefusesScalesItCannotBuild)
{
    CToneMngr list;
    // A scale of 50 halves the 64-pixel dot grid to 32, and the copy records scale 100 because the
    // scaling is already in its pixels.
    ASSERT_TRUE(list.SetOptions(0, 0, 50, false));
    EXPECT_EQ(list.WorkingCopy()->width, 32);
    EXPECT_EQ(list.WorkingCopy()->scale, 100);
    ASSERT_TRUE(list.SetOptions(0, 0, 0, false)); // no pixel left: no tone
    EXPECT_FALSE(list.HasTone());
    // Scales above 200 are refused, as is a first argument of 101, and neither call changes the
    // list.
    EXPECT_FALSE(list.SetOptions(0, 0, 201, false));
    EXPECT_FALSE(list.SetOptions(101, 0, 100, false));

    const int32_t tone = list.AddTone(SToneAttr{});
    ASSERT_GE(tone, 0);
    ASSERT_TRUE(list.Select(tone));
    // A generated tone is rebuilt from its attributes instead: a scale of 200 doubles the
    // resolution to 600, and the invert flag is carried into the copy.
    ASSERT_TRUE(list.SetOptions(0, 0, 200, true));
    const auto &copy = static_cast<const CPat8Tone &>(*list.WorkingCopy());
    EXPECT_FLOAT_EQ(copy.Attr().resolution, 600);
    EXPECT_TRUE(copy.invert);
    // The call itself succeeds, but 150 dpi over 55 lines is below the minimum pitch of 3, so no
    // working copy is built.
    ASSERT_TRUE(list.SetOptions(0, 0, 50, false)); // pitch 2.7
    EXPECT_FALSE(list.HasTone());
}

TEST(ToneList, NewTonesDoNotChangeWhatPaintingReads)
{
    CToneMngr list;
    const int32_t index = list.AddTone(SToneAttr{});
    ASSERT_TRUE(list.Select(index));
    CPat8Tone reference;
    ASSERT_TRUE(reference.Create(SToneAttr{}, nullptr));
    SToneAttr other;
    other.angle = 45, other.density = 70;
    ASSERT_GE(list.AddTone(other), 0);
    ASSERT_GE(list.Duplicate(list.Count() - 1), 0);
    // Adding and duplicating entries leave the selection and its working copy alone, so painting
    // still matches a tone built from the default attributes.
    ExpectSameValues(list, reference, 0, 0);
}

TEST(ToneList, DeleteKeepsTheCurrentIndexValid)
{
    struct Case {
        int32_t current, deleted, after;
    } cases[] = {{0, 1, 0}, {2, 0, 1}, {1, 1, 1}, {2, 2, 1}, {-1, 0, -1}};
    for (const Case &c : cases) {
        CToneMngr list;
        ASSERT_GE(list.Duplicate(0), 0);
        ASSERT_TRUE(list.Select(c.current));
        ASSERT_TRUE(list.Delete(c.deleted));
        EXPECT_EQ(list.Current(), c.after) << c.current << " " << c.deleted;
        EXPECT_EQ(list.HasTone(), c.after >= 0);
    }
    CToneMngr list;
    // Deleting both starting entries leaves no current entry, and a delete on the empty list is
    // refused.
    ASSERT_TRUE(list.Delete(1));
    ASSERT_TRUE(list.Delete(0));
    EXPECT_EQ(list.Current(), -1);
    EXPECT_FALSE(list.Delete(0));
}

TEST(ToneList, ReplacingAttributesChecksThemAndMayRenewTheSerial)
{
    CToneMngr list;
    const int32_t index = list.AddTone(SToneAttr{});
    const uint32_t serial = list.Entry(index)->serial;
    SToneAttr attr;
    attr.lines = 200;
    // 200 lines at 300 dpi give pitch 1.5, so the attributes are refused; entry 0 is a dot grid
    // with no attributes to replace.
    EXPECT_FALSE(list.ReplaceAttr(index, attr, true));
    EXPECT_FALSE(list.ReplaceAttr(0, SToneAttr{}, true)); // a plain pattern
    attr.lines = 40;
    // The last argument decides whether the entry gets a new serial: false keeps it, true renews
    // it.
    ASSERT_TRUE(list.ReplaceAttr(index, attr, false));
    EXPECT_EQ(list.Entry(index)->serial, serial);
    ASSERT_TRUE(list.ReplaceAttr(index, attr, true));
    EXPECT_NE(list.Entry(index)->serial, serial);
}

TEST(ToneList, BrightnessPatternCoversDarkParts)
{
    TMTC picture(3, 1);
    picture.At(0, 0) = 0xFF000000, picture.At(1, 0) = 0xFFFFFFFF, picture.At(2, 0) = 0xFF808080;
    // Constructed with false, the list starts with no entries.
    CToneMngr list(false);
    EXPECT_EQ(list.Count(), 0);
    const int32_t index = list.AddFromBrightness(picture, "picture.pci");
    ASSERT_GE(index, 0);
    const CPat8 &pattern = *list.Entry(index);
    EXPECT_EQ(pattern.name, "picture.pci");
    // Pattern values are 255 minus the brightness: black gives 255, white 0 and grey 0x80 gives
    // 127; an empty picture adds nothing and returns -1.
    EXPECT_EQ(pattern.Value(0, 0), 255);
    EXPECT_EQ(pattern.Value(1, 0), 0);
    EXPECT_EQ(pattern.Value(2, 0), 255 - 128);
    EXPECT_EQ(list.AddFromBrightness(TMTC{}, "empty"), -1);
}

} // namespace
} // namespace pv
