// The kinds of file by their names' extensions, told without regard to case.
#include "fileio/FileKinds.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

TEST(FileKinds, ByExtension)
{
    const struct {
        const char *name;
        FileClass kind;
    } cases[] = {
        {"a.pe3", FileClass::Events}, {"/x/A.VA3", FileClass::Events}, {"b.Pes", FileClass::EventsV2},
        {"c.wpe", FileClass::OldEvents}, {"d.pci", FileClass::Native}, {"e.PSD", FileClass::Psd},
        {"f.jpg", FileClass::Jpeg}, {"g.jpeg", FileClass::Unsupported}, {"pe3", FileClass::Unsupported},
        {"h.png", FileClass::Png}, {"i.bmp", FileClass::Bmp}, {"j.wpb", FileClass::OldLayered},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.kind, ExtensionClass(c.name)) << c.name;
}

} // namespace
} // namespace pv
