// The PSD functions of pixkit as the program reaches them: by ordinal, each cast to its own
// type once, so a wrong entry in the library's table shows at the first call.
#pragma once

#include "pixkit.h"

namespace pv::fileio {

struct PsdCalls {
    decltype(&psdGetImage) getImage;
    decltype(&psdOpen) open;
    decltype(&psdClose) close;
    decltype(&psdIsValid) isValid;
    decltype(&psdFree) free;
    decltype(&psdGetInfo) getInfo;
    decltype(&psdGetResource) getResource;
    decltype(&psdGetLayerInfo) getLayerInfo;
    decltype(&psdReadLayerChannel) readLayerChannel;
    decltype(&psdReadChannel) readChannel;
    decltype(&psdSetSaveOptions) setSaveOptions;
    decltype(&psdBeginSave) beginSave;
    decltype(&psdSave) save;
};

// The table, filled from pixkitOrdinal on first use and never changed after.
const PsdCalls &Psd();

// Closes a handle when it goes out of scope, whatever path the import or export takes.
class PsdHandleGuard {
public:
    PsdHandleGuard() = default;
    PsdHandleGuard(const PsdHandleGuard &) = delete;
    PsdHandleGuard &operator=(const PsdHandleGuard &) = delete;
    ~PsdHandleGuard()
    {
        if (handle != nullptr)
            Psd().close(handle);
    }
    PsdHandle handle = nullptr;
};

} // namespace pv::fileio
