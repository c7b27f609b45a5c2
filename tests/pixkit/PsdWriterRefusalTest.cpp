// What the PSD writer refuses, with the result and the status each refusal gives, and what a
// refused or failed save leaves behind: the old file as it was and nothing else.
#include "PsdWriterDocument.h"
#include "PsdWriterWalker.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace pixkit_test;

// Counts the entries directly inside the folder by walking a directory_iterator to its
// default-constructed end. The refusal tests use it to show that a refused or failed save left no
// extra or partial file beside the target.
size_t FilesIn(const std::filesystem::path &folder)
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// Each case starts from a valid 8x8 document and compression 1, spoils one input, and expects
// psdBeginSave to refuse. The refusal is checked twice: by the returned result and by the extended
// status code read back through gdllGetExtInfo(0).
TEST(PsdWriterRefusals, BeginSave)
{
    // One row per refusal: a label for SCOPED_TRACE, a function that damages either the info or
    // the compression argument, the expected return value and the expected extended status.
    const struct {
        const char *what;
        void (*spoil)(PsdInfo &, int &compression);
        int result;
        int status;
    } cases[] = {
        {"width 0", [](PsdInfo &i, int &) { i.width = 0; }, PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"height 0", [](PsdInfo &i, int &) { i.height = 0; }, PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"negative width", [](PsdInfo &i, int &) { i.width = -5; }, PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"width 30001", [](PsdInfo &i, int &) { i.width = 30001; }, PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"height 30001", [](PsdInfo &i, int &) { i.height = 30001; }, PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"reserved field", [](PsdInfo &i, int &) { i.reserved = 1; }, PIXKIT_PSD_UNSUPPORTED_MODE, 6},
        {"CMYK", [](PsdInfo &i, int &) { i.colourMode = PIXKIT_PSD_CMYK; }, PIXKIT_PSD_UNSUPPORTED_MODE, 6},
        {"bitmap",
         [](PsdInfo &i, int &) { i.colourMode = PIXKIT_PSD_BITMAP; }, PIXKIT_PSD_UNSUPPORTED_MODE, 6},
        {"12 bits", [](PsdInfo &i, int &) { i.bitsPerPixel = 12; }, PIXKIT_PSD_UNSUPPORTED_MODE, 7},
        {"0 bits", [](PsdInfo &i, int &) { i.bitsPerPixel = 0; }, PIXKIT_PSD_UNSUPPORTED_MODE, 7},
        {"no channel", [](PsdInfo &i, int &) { i.channels = 0; }, PIXKIT_PSD_OUT_OF_RANGE, 10},
        {"25 channels", [](PsdInfo &i, int &) { i.channels = 25; }, PIXKIT_PSD_OUT_OF_RANGE, 10},
        {"compression 2", [](PsdInfo &, int &c) { c = 2; }, PIXKIT_PSD_UNSUPPORTED_COMPRESSION, 5},
        {"compression -1", [](PsdInfo &, int &c) { c = -1; }, PIXKIT_PSD_UNSUPPORTED_COMPRESSION, 5},
        {"base channels not RGB's",
         [](PsdInfo &i, int &) { i.baseChannels = 1; }, PIXKIT_PSD_UNSUPPORTED_MODE, 7},
        {"fewer channels than base", [](PsdInfo &i, int &) { i.channels = 2; }, PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"alpha names without extra channel",
         [](PsdInfo &i, int &) { i.hasAlphaNames = 1; }, PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"Unicode names without extra channel",
         [](PsdInfo &i, int &) { i.hasUnicodeAlphaNames = 1; }, PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"identifiers without extra channel",
         [](PsdInfo &i, int &) { i.hasAlphaIds = 1; }, PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"negative layer count", [](PsdInfo &i, int &) { i.layerCount = -1; }, PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"more layers than a 16-bit count",
         [](PsdInfo &i, int &) { i.layerCount = 32768; }, PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"negative resolution", [](PsdInfo &i, int &) { i.yDpi = -72; }, PIXKIT_PSD_BAD_ARGUMENT, 2},
    };
    // The cases probe values just past each limit. Width or height 30001 is refused, while
    // SidesAtTheLimitAreWritten accepts 30000. A layer count of 32768 is one past the signed
    // 16-bit maximum of 32767. Only compressions 0 and 1 pass; 2 and -1 are refused.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh document for every case, so each spoil is the only fault in the info that
        // psdBeginSave sees.
        TestDocument document = MakeDocument(8, 8, true);
        int compression = 1;
        c.spoil(document.info, compression);
        PsdHandle handle = nullptr;
        // A new handle per case, so a refusal left behind by one case cannot leak into the next;
        // later calls need it, hence ASSERT.
        ASSERT_EQ(psdOpen(nullptr, &handle), 0);
        EXPECT_EQ(psdBeginSave(handle, &document.info, compression), c.result);
        EXPECT_EQ(gdllGetExtInfo(0)->code, c.status);
        // psdSetSaveOptions still answers NOT_ALLOWED after the refusal. This shows a refused
        // begin leaves the handle in its not-begun state instead of half begun.
        EXPECT_EQ(psdSetSaveOptions(handle, 5, 0), PIXKIT_PSD_NOT_ALLOWED);   // still not begun
        // The handle still closes with 0 after any of these refusals.
        EXPECT_EQ(psdClose(handle), 0);
    }
}

// Checks handle validation and call order. Pointers that psdOpen never returned are refused, and
// so is a save before a begin. Argument and open failures after a good begin leave the handle able
// to save correctly afterwards.
TEST(PsdWriterRefusals, HandlesAndOrder)
{
    TestDocument document = MakeDocument(8, 8, true);
    const PsdSaveCallbacks callbacks = document.Callbacks();
    // The address of a local int is a pointer psdOpen never returned, so both entry points must
    // answer INVALID_HANDLE without using it; a null handle is refused the same way.
    int stranger = 0;
    EXPECT_EQ(psdBeginSave(&stranger, &document.info, 1), PIXKIT_PSD_INVALID_HANDLE);
    EXPECT_EQ(psdSave(&stranger, "x.psd", &callbacks), PIXKIT_PSD_INVALID_HANDLE);
    EXPECT_EQ(psdBeginSave(nullptr, &document.info, 1), PIXKIT_PSD_INVALID_HANDLE);

    ScratchFolder folder;
    PsdHandle handle = nullptr;
    ASSERT_EQ(psdOpen(nullptr, &handle), 0);
    // psdSave before any psdBeginSave is refused with NOT_ALLOWED and extended status 1, and
    // creates no file.
    EXPECT_EQ(psdSave(handle, folder.File("early.psd").c_str(), &callbacks), PIXKIT_PSD_NOT_ALLOWED);
    EXPECT_EQ(gdllGetExtInfo(0)->code, 1);
    // A null info is refused as a bad argument. The very next begin with the real info succeeds,
    // so the failed call did not mark the handle begun.
    EXPECT_EQ(psdBeginSave(handle, nullptr, 1), PIXKIT_PSD_BAD_ARGUMENT);
    ASSERT_EQ(psdBeginSave(handle, &document.info, 1), 0);
    // Once begun, a null callback table is BAD_ARGUMENT. A null path and a path into a folder that
    // does not exist both fail as CANNOT_OPEN, and the status after the last of these is 22.
    EXPECT_EQ(psdSave(handle, folder.File("none.psd").c_str(), nullptr), PIXKIT_PSD_BAD_ARGUMENT);
    EXPECT_EQ(psdSave(handle, nullptr, &callbacks), PIXKIT_CANNOT_OPEN);
    EXPECT_EQ(psdSave(handle, folder.File("missing/folder.psd").c_str(), &callbacks), PIXKIT_CANNOT_OPEN);
    EXPECT_EQ(gdllGetExtInfo(0)->code, 22);
    // None of the refused saves above created anything in the scratch folder.
    EXPECT_EQ(FilesIn(folder.path()), 0u);
    // The handle stays usable: the same document saves, twice, and closes.
    EXPECT_EQ(psdSave(handle, folder.File("one.psd").c_str(), &callbacks), 0);
    // A single begin serves two saves, and the two files are byte-identical. So psdSave does not
    // use up the begun state, and its output depends only on the document.
    EXPECT_EQ(psdSave(handle, folder.File("two.psd").c_str(), &callbacks), 0);
    EXPECT_EQ(ReadWholeFile(folder.File("one.psd")), ReadWholeFile(folder.File("two.psd")));
    // psdIsValid reports 1 for a live handle and 0 once it is closed; this test relies on asking
    // about a closed handle.
    EXPECT_EQ(psdIsValid(handle), 1);
    EXPECT_EQ(psdClose(handle), 0);
    EXPECT_EQ(psdIsValid(handle), 0);
}

// Each case breaks one thing: a callback's answer, the callback table or the document's data. The
// save must then fail, while the existing target keeps its exact 333 bytes and the folder holds
// only that one file. A failing save may neither replace or truncate the target nor leave a second
// file beside it.
TEST(PsdWriterRefusals, SaveLeavesTheOldFileAndNothingElse)
{
    // One row per failure: a label, a function that damages the otherwise valid document, the
    // expected save result and the extended status.
    const struct {
        const char *what;
        void (*spoil)(TestDocument &);
        int result;
        int status;
    } cases[] = {
        {"layer record refused", [](TestDocument &d) { d.refuse = "layerRecord"; d.refuseAt = 1; },
         PIXKIT_PSD_CALLBACK_REFUSED, 12},
        {"channel id refused", [](TestDocument &d) { d.refuse = "channelId"; d.refuseAt = 5; },
         PIXKIT_PSD_CALLBACK_REFUSED, 12},
        {"extra channel refused", [](TestDocument &d) { d.refuse = "extraChannel"; },
         PIXKIT_PSD_CALLBACK_REFUSED, 12},
        {"layer data refused", [](TestDocument &d) { d.refuse = "layerData"; d.refuseAt = 6; },
         PIXKIT_PSD_CALLBACK_REFUSED, 12},
        {"last merged channel refused", [](TestDocument &d) { d.refuse = "mergedData"; d.refuseAt = 3; },
         PIXKIT_PSD_CALLBACK_REFUSED, 12},
        {"no merged-data callback",
         [](TestDocument &d) { d.spoilCallbacks = [](PsdSaveCallbacks &c) { c.mergedData = nullptr; }; },
         PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"layers without layer-record callback",
         [](TestDocument &d) { d.spoilCallbacks = [](PsdSaveCallbacks &c) { c.layerRecord = nullptr; }; },
         PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"layers without channel-id callback",
         [](TestDocument &d) { d.spoilCallbacks = [](PsdSaveCallbacks &c) { c.channelId = nullptr; }; },
         PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"layers without layer-data callback",
         [](TestDocument &d) { d.spoilCallbacks = [](PsdSaveCallbacks &c) { c.layerData = nullptr; }; },
         PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"extra channel names without extra-channel callback",
         [](TestDocument &d) { d.spoilCallbacks = [](PsdSaveCallbacks &c) { c.extraChannel = nullptr; }; },
         PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"extra channel without its name",
         [](TestDocument &d) { d.alphaNames.clear(); },
         PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"extra channel without its Unicode name",
         [](TestDocument &d) { d.unicodeAlphaNames.clear(); },
         PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"negative layer width",
         [](TestDocument &d) { d.layers[1].record.right = -1; },
         PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"negative layer height",
         [](TestDocument &d) { d.layers[1].record.top = 9; },
         PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"layer wider than 30000",
         [](TestDocument &d) { d.layers[1].record.left = -29999; },
         PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"edges whose 32-bit difference wraps",
         [](TestDocument &d) { d.layers[1].record.left = INT32_MIN; d.layers[1].record.right = INT32_MAX; },
         PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"edges whose 32-bit difference wraps to a small width",
         [](TestDocument &d) { d.layers[1].record.left = INT32_MAX; d.layers[1].record.right = INT32_MIN + 3; },
         PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"edges whose 32-bit difference wraps to a small height",
         [](TestDocument &d) { d.layers[1].record.top = INT32_MAX; d.layers[1].record.bottom = INT32_MIN + 3; },
         PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"mask of negative width",
         [](TestDocument &d) { auto &r = d.layers[1].record; r.maskPresent = 1; r.maskLeft = 5; r.maskRight = 4; },
         PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"layer without channels",
         [](TestDocument &d) { d.layers[1].channelIds.clear(); },
         PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"channel id beyond 16 bits",
         [](TestDocument &d) { d.layers[1].channelIds[0] = 40000; },
         PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"layer channel one byte long",
         [](TestDocument &d) { d.layers[1].data[2].push_back(0); },
         PIXKIT_PSD_SIZE_MISMATCH, 56},
        {"layer channel one byte short",
         [](TestDocument &d) { d.layers[1].data[2].pop_back(); },
         PIXKIT_PSD_SIZE_MISMATCH, 56},
        {"merged channel one byte short",
         [](TestDocument &d) { d.merged[3].pop_back(); },
         PIXKIT_PSD_SIZE_MISMATCH, 57},
        {"layer compression 2",
         [](TestDocument &d) { d.layers[1].compression = 2; },
         PIXKIT_PSD_UNSUPPORTED_COMPRESSION, 5},
        {"resource id beyond 16 bits",
         [](TestDocument &d) { d.resources = {{70000, "", {1}}}; },
         PIXKIT_PSD_BAD_ARGUMENT, 2},
        {"resource id negative",
         [](TestDocument &d) { d.resources = {{-1, "", {1}}}; },
         PIXKIT_PSD_BAD_ARGUMENT, 2},
    };
    // One target path is reused by every case. It is pre-filled with 333 bytes of 0x5A, so any
    // overwrite, truncation or append shows in the comparison.
    ScratchFolder folder;
    const std::string name = folder.File("old.psd");
    const Bytes old(333, 0x5A);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The old content is rewritten before each case, so a case that does clobber the file
        // cannot make the next case pass or fail for the wrong reason.
        WriteWholeFile(name, old);
        // The baseline has three base channels plus one extra channel, named in both alpha-name
        // lists, and two layers. "two" spans left 2, top 2, right 6, bottom 7, so its channels are
        // 4x5 = 20 bytes. Appending or removing one byte gives 21 or 19, a size mismatch with
        // status 56; a short merged channel gives 57. refuseAt 3 picks the last of the four merged
        // channels.
        TestDocument document = MakeDocument(8, 8, true, 1);
        document.info.hasAlphaNames = document.info.hasUnicodeAlphaNames = 1;
        document.alphaNames = {"alpha"};
        document.unicodeAlphaNames = {"alpha"};
        AddLayer(document, 0, 0, 8, 8, "one");
        AddLayer(document, 2, 2, 6, 7, "two");
        // Worked examples for the edge cases. Left -29999 with right 6 gives width 30005. Top 9
        // over bottom 7 gives height -2. INT32_MIN to INT32_MAX overflows 32 bits. INT32_MAX to
        // INT32_MIN + 3 wraps to 4 in 32-bit arithmetic, a small plausible width, so the writer
        // must detect the wrap and not trust the truncated difference.
        c.spoil(document);
        // The failure must surface as the save's own result, with the matching status left in
        // gdllGetExtInfo(0).
        EXPECT_EQ(SaveDocument(document, name), c.result);
        EXPECT_EQ(gdllGetExtInfo(0)->code, c.status);
        EXPECT_EQ(ReadWholeFile(name), old);
        EXPECT_EQ(FilesIn(folder.path()), 1u);
    }
}

// Checks the accepting side of the 30000 limit. The canvas is 30000 wide, and the layer runs from
// -30000 to 0: exactly 30000 wide, and wholly left of the canvas. Both are written, unlike the
// 30001 cases that are refused.
TEST(PsdWriterRefusals, SidesAtTheLimitAreWritten)
{
    ScratchFolder folder;
    TestDocument document = MakeDocument(30000, 1, false);
    AddLayer(document, -30000, 0, 0, 1, "as wide as allowed");
    // The library's message is printed on failure, to say which check refused the limit.
    ASSERT_EQ(SaveDocument(document, folder.File("wide.psd")), 0) << gdllGetExtInfo(0)->message;
    // Walking the file back shows the full 30000-byte row of channel 1 came through encoding and
    // the walker's decoding unchanged.
    const WalkedPsd psd = WalkPsd(ReadWholeFile(folder.File("wide.psd")));
    EXPECT_EQ(psd.width, 30000u);
    EXPECT_EQ(psd.layers.at(0).channels.at(1).pixels, document.layers[0].data[1]);
}

} // namespace
