// The tone dialog's number boxes: what typed text leaves and which message it shows.
#include "tools/ToneDialogChecks.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

TEST(ToneDialogChecks, TypedTextLeavesTheValueAndMessageOfItsCase)
{
    const ToneFieldRange density = ToneDensityRange();
    // The density field accepts 1 to 99, and this is the message the out-of-range cases expect.
    const std::string range = "濃度は 1 ～ 99 にしてください！";
    // The previous value is 20: empty text keeps it silently; unparseable text or digits too large
    // for int32 keep it with the not-a-number message; 120 is clamped to 99 with the range
    // message; 0 keeps 20 silently while editing, but while creating, 0 and -4 are raised to 1 and
    // keep the dialog open.
    struct Case {
        const char *text;
        bool creating;
        int32_t value;
        std::string message;
        bool keepOpen;
    } cases[] = {
        {"", false, 20, "", false},
        {"", true, 20, "", false},
        {"35", false, 35, "", false},
        {"3x", false, 20, kToneNotANumber, false},
        {"+", true, 20, kToneNotANumber, false},
        {"99999999999999999999", false, 20, kToneNotANumber, false},
        {"120", false, 99, range, false},
        {"0", false, 20, "", false},
        {"0", true, 1, range, true},
        {"-4", true, 1, range, true},
    };
    for (const Case &c : cases) {
        const ToneFieldCheck check = CheckToneField(c.text, density, 20, c.creating);
        EXPECT_EQ(check.value, c.value) << c.text << " " << c.creating;
        EXPECT_EQ(check.message, c.message) << c.text << " " << c.creating;
        EXPECT_EQ(check.keepOpen, c.keepOpen) << c.text << " " << c.creating;
    }
}

TEST(ToneDialogChecks, LinesRangeFollowsTheResolution)
{
    // At 300 dpi the lines range is 3 to 100, so a typed 1 is raised to 3.
    const ToneFieldCheck check = CheckToneField("1", ToneLinesRange(300), 55, true);
    EXPECT_EQ(check.value, 3);
    EXPECT_EQ(check.message, "線数は 3 ～ 100 にしてください！");
    EXPECT_EQ(ToneLinesRange(72).minimum, 1); // never 0, which has no pitch
    // 300 / 55 ≈ 5.45 is shown with one decimal as 5.5.
    EXPECT_EQ(TonePitchLabel(300, 55), "線間隔 :  5.5");
}

} // namespace
} // namespace pv
