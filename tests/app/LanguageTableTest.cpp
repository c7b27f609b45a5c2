// The language table's messages: a finished text is found by the key whose marks stand for its
// varying parts, and tables whose marks cannot work are refused when read.
#include "app/LanguageTable.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

TEST(LanguageTableMessages, MarksTakeTheVaryingParts)
{
    LanguageTable table;
    std::string problem;
    ASSERT_TRUE(table.Parse("保存しました\tSaved\n"
                            "%1 として保存しました\tSaved as %1\n"
                            "%1\\rのｵｰﾌﾟﾝに失敗しました!  (err=%2)\tOpening %1 failed! (err=%2)\n"
                            "%1 : 再生 %2%\t%2% of %1\n"
                            "\"%1\" : %2\t%2 in \"%1\"\n"
                            "penHint\tSize = %3.1f%%\n",
                            problem))
        << problem;
    const struct {
        const char *written, *shown;
    } cases[] = {
        {"保存しました", "Saved"},
        {"/tmp/a b.pci として保存しました", "Saved as /tmp/a b.pci"},
        {"/x/y.psd\rのｵｰﾌﾟﾝに失敗しました!  (err=13)", "Opening /x/y.psd failed! (err=13)"},
        // A part holding the key's own words still finds the split that fits the rest.
        {"a として保存しました として保存しました", "Saved as a として保存しました"},
        {"\"x\" : \"y\" : z", "\"y\" : z in \"x\""},
        {" として保存しました", "Saved as "},
        // Texts no key fits stay as written.
        {"保存しました!", "保存しました!"},
        {"として保存", "として保存"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.shown, table.Message(c.written)) << c.written;
    // An id's text keeps its printf format for the caller.
    EXPECT_EQ("Size = %3.1f%%", table.Text("penHint", ""));
}

TEST(LanguageTableMessages, RefusesMarksThatCannotWork)
{
    for (const char *text : {"%1%2 x\t%1 %2\n", "%1 x\t%1 %2\n"}) {
        LanguageTable table;
        std::string problem;
        EXPECT_FALSE(table.Parse(text, problem)) << text;
        EXPECT_FALSE(problem.empty());
        EXPECT_FALSE(table.Loaded());
    }
}

} // namespace
} // namespace pv
