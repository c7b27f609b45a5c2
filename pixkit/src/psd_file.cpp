// The parts of the PSD object every export uses: the handle registry, the status-to-result
// table, the colour-mode tables and the blend-key table.
#include "psd_file.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

namespace pixkit::psd {

namespace {

// Guards every access to the registry, so handles can be created, looked up and released from any
// thread.
std::mutex registryMutex;
// Keyed by each object's own address, which is also the handle given out.
std::unordered_map<PsdHandle, std::unique_ptr<PsdFile>> registry;

struct StatusResult {
    int status;
    int result;
};

// Several statuses share one result; both unsupported mode and unsupported depth give the mode
// result. Statuses not listed fall through to PIXKIT_FAILED in ResultOf.
const StatusResult kStatusResults[] = {
    {kOk, 0},
    {kNotAllowed, PIXKIT_PSD_NOT_ALLOWED},
    {kBadArgument, PIXKIT_PSD_BAD_ARGUMENT},
    {kNoMemory, PIXKIT_NO_MEMORY},
    {kUnsupportedCompression, PIXKIT_PSD_UNSUPPORTED_COMPRESSION},
    {kUnsupportedMode, PIXKIT_PSD_UNSUPPORTED_MODE},
    {kUnsupportedDepth, PIXKIT_PSD_UNSUPPORTED_MODE},
    {kImageNotCreated, PIXKIT_FAILED},
    {kLayerOutOfRange, PIXKIT_PSD_OUT_OF_RANGE},
    {kChannelOutOfRange, PIXKIT_PSD_OUT_OF_RANGE},
    {kCallbackRefused, PIXKIT_PSD_CALLBACK_REFUSED},
    {kFileAlreadyOpen, PIXKIT_CANNOT_OPEN},
    {kCannotOpen, PIXKIT_CANNOT_OPEN},
    {kNotPresent, PIXKIT_PSD_NOT_PRESENT},
    {kLayerDataTooLarge, PIXKIT_PSD_SIZE_MISMATCH},
    {kMergedDataTooSmall, PIXKIT_PSD_SIZE_MISMATCH},
};

// The key table in its order: writing takes the first key that reads as a code.
struct BlendKey {
    char key[5];
    int code;
};

// Order matters for writing: "norm" and "diss" both read as 3, so code 3 is written as "norm".
const BlendKey kBlendKeys[] = {
    {"norm", 3}, {"dark", 10}, {"lite", 11}, {"hue ", 14}, {"sat ", 15}, {"colr", 16},
    {"lum ", 17}, {"mul ", 0},  {"scrn", 4},  {"diss", 3},  {"over", 5},  {"hLit", 6},
    {"sLit", 7}, {"diff", 8},  {"smud", 9},  {"div ", 13}, {"idiv", 12}, {"lddg", 1},
    {"lbrn", 18}, {"vLit", 20}, {"lLit", 19}, {"pLit", 21},
};

} // namespace

int ResultOf(int status)
{
    for (const StatusResult &entry : kStatusResults)
        if (entry.status == status)
            return entry.result;
    return PIXKIT_FAILED;   // the read failures and malformed sections
}

int InterfaceMode(int32_t fileMode)
{
    switch (fileMode) {
    case 0: return PIXKIT_PSD_BITMAP;
    case 1: return PIXKIT_PSD_GREYSCALE;
    case 2: return PIXKIT_PSD_INDEXED;
    case 3: return PIXKIT_PSD_RGB;
    case 4: return PIXKIT_PSD_CMYK;
    default: return -1;
    }
}

int BaseChannelsOf(int32_t fileMode)
{
    switch (fileMode) {
    case 0: case 1: case 2: return 1;
    case 3: return 3;
    case 4: return 4;
    default: return 0;
    }
}

// Ownership moves into the registry; the handle is simply the object's address.
PsdHandle Register(std::unique_ptr<PsdFile> object)
{
    PsdHandle handle = object.get();
    std::lock_guard lock(registryMutex);
    registry.emplace(handle, std::move(object));
    return handle;
}

// The returned pointer stays usable only until Unregister removes the handle.
PsdFile *Find(PsdHandle handle)
{
    std::lock_guard lock(registryMutex);
    auto found = registry.find(handle);
    return found != registry.end() ? found->second.get() : nullptr;
}

// Hands ownership back to the caller. An unknown or already released handle gives null and changes
// nothing.
std::unique_ptr<PsdFile> Unregister(PsdHandle handle)
{
    std::lock_guard lock(registryMutex);
    auto found = registry.find(handle);
    if (found == registry.end())
        return nullptr;
    std::unique_ptr<PsdFile> object = std::move(found->second);
    registry.erase(found);
    return object;
}

// The status is kept on the object as well as in the error record, and the caller receives the
// mapped result.
int Fail(PsdFile &object, int status, const char *where)
{
    object.status = status;
    SetError(status, "%s: PSD status %d", where, status);
    return ResultOf(status);
}

// Exactly four bytes are compared, so the key needs no terminator.
int BlendCodeOfKey(const char key[4])
{
    for (const BlendKey &entry : kBlendKeys)
        if (std::memcmp(entry.key, key, 4) == 0)
            return entry.code;
    return -1;
}

// Subtract (code 2) is written as "diff", which reads back as 8 because of the table entry for
// "diff".
const char *KeyOfBlendCode(int code)
{
    if (code == 2)
        return "diff";   // subtract has no key of its own
    for (const BlendKey &entry : kBlendKeys)
        if (entry.code == code)
            return entry.key;
    // Any code with no entry, -1 included, is written as four spaces.
    return "    ";
}

} // namespace pixkit::psd
