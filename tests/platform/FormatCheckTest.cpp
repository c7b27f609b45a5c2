// A language table's format stands in for the program's own only when it takes the same
// arguments in the same order.
#include "platform/FormatCheck.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

TEST(FormatCheck, OnlyTheSameArgumentsInTheSameOrderMatch)
{
    const struct {
        const char *format, *reference;
        bool same;
    } cases[] = {
        {"Pen radius = %3.1f", "ﾍﾟﾝの最大半径 = %3.1f", true},
        {"%-8.2f|hint", "%3.1f|説明", true},         // flags, width and precision may differ
        {"%d%% done", "%3d%%", true},               // %% takes nothing
        {"%s %s %3d%%", "%s%s %3d%%", true},
        {"no number", "= %3.1f", false},
        {"%s", "%3.1f", false},
        {"%3.1f %d", "%3.1f", false},
        {"%d %s", "%s %d", false},                  // the order counts
        {"%ld", "%d", false},                       // and the length
        {"%*d", "%d", false},                       // a star takes an argument
        {"%n%3.1f", "%3.1f", false},
        {"= %", "= %3.1f", false},                  // ends inside a conversion
        {"%3.1f", "= %", false},
        {"plain", "plain too", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.same, SameConversions(c.format, c.reference)) << c.format << " for " << c.reference;
}

} // namespace
} // namespace pv
