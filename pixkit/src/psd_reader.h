// What the reading exports share: running an export's body on a parsed handle or on a file
// parsed for the one call, and reading a channel's bytes.
#pragma once

#include "psd_file.h"

namespace pixkit::psd {

// A handle export that needs a parsed file: 5 for anything that is not a live object, then 4
// before the header was read and the sections located; exceptions become results.
template <class Body>
int WithParsedHandle(PsdHandle handle, const char *where, Body body)
{
    PsdFile *object = Find(handle);
    if (object == nullptr)
        return PIXKIT_PSD_INVALID_HANDLE;
    return Guarded(object, where, [&] {
        if (!object->headerRead || !object->sectionsLocated)
            return Fail(*object, kNotAllowed, where);
        return body(*object);
    });
}

// A file-name export: the file is parsed into an object that lives for the call only and is
// never registered; 4 when it does not parse.
template <class Body>
int WithParsedFile(const char *fileName, const char *where, Body body)
{
    PsdFile object;
    return Guarded(&object, where, [&] {
        if (Parse(object, fileName) != kOk)
            return static_cast<int>(PIXKIT_PSD_NOT_ALLOWED);
        return body(object);
    });
}

// Where a channel's bytes lie: raw data, or a table of 16-bit row lengths and the rows.
struct ChannelData {
    int compression = -1;
    Span rowCounts;
    Span data;
    int32_t width = 0, height = 0;
};

// Places the channel's bytes in the record's buffer, allocating it with psdAlloc when the
// record has none: kOk or the status of the failure.
int DeliverChannel(PsdFile &object, const ChannelData &source, PsdChannel &channel);

// Fills the record of merged channel channel.channelIndex and delivers its bytes: a status.
int ReadMergedChannel(PsdFile &object, PsdChannel &channel);

} // namespace pixkit::psd
