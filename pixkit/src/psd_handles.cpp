// The life of a PSD handle: opening (and parsing), validity, closing, the heap of channel
// buffers and the save options.
#include "psd_file.h"

#include <cstdlib>

using namespace pixkit::psd;

extern "C" {

// A null file name registers an empty document without parsing; a failed parse returns
// PIXKIT_FAILED and registers nothing.
int psdOpen(const char *fileName, PsdHandle *handle)
{
    if (handle == nullptr)
        return PIXKIT_PSD_BAD_ARGUMENT;
    *handle = nullptr;
    return Guarded(nullptr, "psdOpen", [&] {
        auto object = std::make_unique<PsdFile>();
        if (fileName != nullptr && Parse(*object, fileName) != kOk)
            return PIXKIT_FAILED;   // the object goes with its first failing status kept
        *handle = Register(std::move(object));
        return PIXKIT_OK;
    });
}

int psdClose(PsdHandle handle)
{
    // An unknown or already closed handle is refused here, so closing twice reports
    // PIXKIT_PSD_INVALID_HANDLE.
    if (Unregister(handle) == nullptr)
        return PIXKIT_PSD_INVALID_HANDLE;
    return PIXKIT_OK;
}

int psdIsValid(PsdHandle handle)
{
    return Find(handle) != nullptr ? 1 : 0;
}

void *psdAlloc(size_t size)
{
    // A zero size still asks for one zeroed byte, so an empty request is not answered with a null
    // pointer.
    return std::calloc(size != 0 ? size : 1, 1);
}

int psdFree(void *memory)
{
    std::free(memory);
    return PIXKIT_OK;
}

int psdGetSaveOptions(PsdHandle handle, int32_t *saveVersion, int32_t *saveFlags)
{
    PsdFile *object = Find(handle);
    if (object == nullptr)
        return PIXKIT_PSD_INVALID_HANDLE;
    // Either output pointer may be null to skip that value.
    if (saveVersion != nullptr)
        *saveVersion = object->saveVersion;
    if (saveFlags != nullptr)
        *saveFlags = object->saveFlags;
    return PIXKIT_OK;
}

int psdSetSaveOptions(PsdHandle handle, int saveVersion, int saveFlags)
{
    PsdFile *object = Find(handle);
    if (object == nullptr)
        return PIXKIT_PSD_INVALID_HANDLE;
    // Options are taken only once a save has begun; otherwise kNotAllowed is recorded through
    // Fail.
    if (!object->saveBegun)
        return Fail(*object, kNotAllowed, "psdSetSaveOptions");
    object->saveVersion = saveVersion;
    object->saveFlags = saveFlags;
    return PIXKIT_OK;
}

} // extern "C"
