// The JPEG save options as the dialog ("JPEG保存ｵﾌﾟｼｮﾝ") edits them: a named quality or a free
// one, smoothing, monochrome (never kept) and progressive; read from and kept in the settings,
// and given to the writer as its record.
#pragma once

#include "app/CAppProfile.h"

#include "pixkit.h"

#include <optional>
#include <string>

namespace pv {

struct JpegChoice {
    static constexpr int kFree = 4; // the choices 0-3 are the named qualities
    int choice = 1;
    int freeQuality = 90;
    bool useSmoothing = false;
    int smoothing = 0;
    bool monochrome = false;
    bool progressive = false;
};

JpegChoice KeptJpegChoice(const CAppProfile &profile);
void KeepJpegChoice(const JpegChoice &choice, CAppProfile &profile);
// The quality the choice stands for: a named choice's from the settings, else the free one.
int QualityOf(const JpegChoice &choice, const CAppProfile &profile);
PixkitJpegOptions JpegRecord(const JpegChoice &choice, const CAppProfile &profile);

// A typed quality or smoothing: the value 0-100, or the message why not.
struct PercentField {
    std::optional<int> value;
    std::string problem;
};
PercentField ReadPercent(const std::string &text);

} // namespace pv
