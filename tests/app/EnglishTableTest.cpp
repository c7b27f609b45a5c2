// The English table the program ships: it reads, each of its ids names a text of the program (a
// menu, a command, a tool window, a tool, a pen kind, a blend mode), and every menu and command
// has its English caption.
#include "app/ActionTable.h"
#include "app/LanguageTable.h"
#include "canvas/CModeMngr.h"
#include "raster/SLayerParam.h"
#include "tools/PenKinds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace pv {
namespace {

TEST(EnglishTable, ReadsAndCoversEveryMenuAndCommand)
{
    const std::string path = std::string(PV_RESOURCES) + "/lang/pictavella3.enu";
    LanguageTable table;
    std::string problem;
    ASSERT_TRUE(table.Load(path, problem)) << problem;
    for (const MenuRow &menu : Menus())
        EXPECT_NE(menu.caption, table.Text(menu.name, menu.caption)) << menu.name;
    for (const ActionRow &row : Actions())
        EXPECT_NE(row.caption, table.Text(row.name, row.caption)) << row.name;

    std::set<std::string> known{"mnuRecent", "toolWindow", "penWindow", "previewWindow", "layerWindow", "colourWindow", "paletteWindow"};
    for (const MenuRow &menu : Menus())
        known.insert(menu.name);
    for (const ActionRow &row : Actions())
        known.insert(row.name);
    for (int tool = 0; tool < kToolCount; ++tool)
        known.insert("tool" + std::to_string(tool));
    for (int kind = 0; kind < kPenKindCount; ++kind)
        known.insert("penKind" + std::to_string(kind));
    for (int mode = 0; mode < kLayerModeCount; ++mode)
        known.insert("blend" + std::to_string(mode));
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::string id = line.substr(0, line.find('\t'));
        EXPECT_TRUE(known.count(id)) << "no text of the program is called " << id;
    }
}

} // namespace
} // namespace pv
