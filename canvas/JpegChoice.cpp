// The JPEG save options.
#include "canvas/JpegChoice.h"

#include <algorithm>
#include <cstdlib>

namespace pv {

JpegChoice KeptJpegChoice(const CAppProfile &profile)
{
    JpegChoice choice;
    // Values read from the settings are clamped, so the choice is always 0 to kFree.
    choice.choice = std::clamp(profile.jpegQType, 0, JpegChoice::kFree);
    choice.freeQuality = std::clamp(profile.jpegQuality, 0, 100);
    choice.useSmoothing = profile.jpegUseSmooth;
    choice.smoothing = std::clamp(profile.jpegValSmooth, 0, 100);
    choice.progressive = profile.jpegUseProgressive;
    return choice;
}

void KeepJpegChoice(const JpegChoice &choice, CAppProfile &profile)
{
    // Monochrome is not written, so KeptJpegChoice reads it back as false.
    profile.jpegQType = choice.choice;
    profile.jpegQuality = choice.freeQuality;
    profile.jpegUseSmooth = choice.useSmoothing;
    profile.jpegValSmooth = choice.smoothing;
    profile.jpegUseProgressive = choice.progressive;
}

int QualityOf(const JpegChoice &choice, const CAppProfile &profile)
{
    const int named[] = {profile.jpegQVHigh, profile.jpegQHigh, profile.jpegQStd, profile.jpegQLow};
    // A choice below kFree picks a named quality from the settings. For example, choice 2 takes
    // jpegQStd, and any result is clamped to 0-100.
    return std::clamp(choice.choice < JpegChoice::kFree ? named[std::max(choice.choice, 0)] : choice.freeQuality, 0, 100);
}

PixkitJpegOptions JpegRecord(const JpegChoice &choice, const CAppProfile &profile)
{
    // Each switch becomes -1 when on and 0 when off.
    const auto flag = [](bool on) { return on ? -1 : 0; };
    return {flag(choice.progressive), flag(choice.monochrome), flag(choice.useSmoothing), QualityOf(choice, profile),
            choice.smoothing};
}

PercentField ReadPercent(const std::string &text)
{
    const char *begin = text.c_str();
    char *end = nullptr;
    const long value = std::strtol(begin, &end, 10);
    // strtol has already skipped leading white space, and only spaces may follow the number. Empty
    // text fails because end stays at begin. A value too large for long fails the range check.
    while (end && *end == ' ')
        ++end;
    if (end == begin || *end)
        return {std::nullopt, "不正な文字により数値を読みとれません！"};
    if (value < 0 || value > 100)
        return {std::nullopt, "範囲は 0 ～ 100 にしてください！"};
    return {int(value), {}};
}

} // namespace pv
