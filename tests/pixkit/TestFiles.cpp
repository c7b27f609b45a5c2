// Helpers of the pixkit tests.
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace pixkit_test {

// The folder name joins the process id with a per-process counter, so two folders in one run, or
// two test processes at once, get different paths; a leftover folder of the same name is removed
// first, so each folder starts empty.
ScratchFolder::ScratchFolder()
{
    // One counter is shared by every ScratchFolder, and the atomic increment keeps names distinct
    // even when folders are made on several threads.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("pixkit-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder()
{
    // The error_code overload reports a failed removal through `ignored` instead of throwing out
    // of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// Reads through stream iterators until end of file; a file that cannot be opened yields an empty
// vector, just like an empty file does.
Bytes ReadWholeFile(const std::string &name)
{
    std::ifstream in(name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string &name, const Bytes &bytes)
{
    // Truncation makes sure that no tail of a longer old file survives; write errors are not
    // reported to the caller.
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint32_t> DibPair::Pixels32() const
{
    const int32_t width = info().width;
    // A negative height marks a top-down DIB, so the row count is its absolute value: width 3 and
    // height -2 give a 6-pixel output.
    const int32_t height = std::abs(info().height);
    std::vector<uint32_t> out(static_cast<size_t>(width) * height);
    // A conversion failure is recorded by EXPECT_EQ, but the buffer is still returned.
    EXPECT_EQ(bmpConv32(header, pixels, width, height, out.data()), 0);
    return out;
}

Bytes MakeHeader(int32_t width, int32_t height, int bitCount, std::vector<uint32_t> tableOrMasks, bool bitFields)
{
    PixkitBitmapInfoHeader h{};
    h.size = 40;
    h.width = width;
    h.height = height;
    h.planes = 1;
    h.bitCount = static_cast<uint16_t>(bitCount);
    h.compression = bitFields ? PIXKIT_BI_BITFIELDS : PIXKIT_BI_RGB;
    // With bitFields the entries are masks and clrUsed stays 0; otherwise each entry counts as a
    // colour table entry.
    h.clrUsed = bitFields ? 0 : static_cast<uint32_t>(tableOrMasks.size());
    // Each entry takes 4 bytes in host order: 8 bits with 256 entries gives 40 + 1024 = 1064
    // bytes.
    Bytes out(40 + tableOrMasks.size() * 4);
    std::memcpy(out.data(), &h, 40);
    if (!tableOrMasks.empty())
        std::memcpy(out.data() + 40, tableOrMasks.data(), tableOrMasks.size() * 4);
    return out;
}

Bytes PatternPixels(int32_t width, int32_t rows, int bitCount, int step)
{
    // Rows are padded to a multiple of 32 bits: width 3 at 24 bits is 72 bits, (72 + 31) / 32 = 3
    // words, so 12 bytes per row.
    Bytes pixels(((static_cast<size_t>(width) * bitCount + 31) / 32) * 4 * rows);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * step + 3);
    return pixels;
}

std::string TestData(const std::string &relative)
{
    return std::string(PV_TEST_DATA) + "/" + relative;
}

} // namespace pixkit_test
