// CToneMngr: a list of screen patterns (plain tiles and generated tones) with one current
// entry, and the working copy of that entry which painting reads. The list's generated tones
// share one maker, so their previews are what to show of them; only the working copy answers
// values for painting.
#pragma once

#include "raster/TChannel.h"
#include "raster/TMTC.h"
#include "tools/CPat8Tone.h"

#include <memory>
#include <string>
#include <vector>

namespace pv {

class CToneMngr {
public:
    // With start set the list holds two dot-grid tiles, the first current; otherwise empty.
    explicit CToneMngr(bool start = true);

    // Every entry gone and none current; serials and definitions go on counting.
    void Clear();

    int32_t Count() const { return int32_t(entries_.size()); }
    const CPat8 *Entry(int32_t index) const;
    int32_t Current() const { return current_; }
    // The pattern painting reads; null when no entry is current or its copy cannot be made
    // (for example a scale that leaves no pixel).
    const CPat8 *WorkingCopy() const { return copy_.get(); }
    bool HasTone() const { return copy_ != nullptr; }
    // The working copy's value at a paper pixel, the tone offset applied; 255 without one.
    uint8_t ValueAt(int32_t x, int32_t y) const;

    // Each Add appends, gives the entry a new serial and returns its index, -1 on failure.
    int32_t AddPlain(const TChannel &tile, const std::string &name);
    int32_t AddDotGrid(int32_t size, double radius, double spacing, const std::string &name);
    int32_t AddTone(const SToneAttr &attr);
    // 255 − grey of every pixel of the composite, so that dark picture parts cover most.
    int32_t AddFromBrightness(const TMTC &composite, const std::string &name);
    int32_t Duplicate(int32_t index);

    // -1 selects nothing.
    bool Select(int32_t index);
    // The current index stays within the list (or -1 once it is empty).
    bool Delete(int32_t index);
    bool Rename(int32_t index, const std::string &name);
    // Only for generated tones; invalid attributes are refused.
    bool ReplaceAttr(int32_t index, const SToneAttr &attr, bool renewSerial);
    // The option panel on the current entry: offsets 0..100, scale 0..200; values outside
    // are refused.
    bool SetOptions(int32_t offsetX, int32_t offsetY, int32_t scale, bool invert)
    {
        return SetEntryOptions(current_, offsetX, offsetY, scale, invert);
    }
    // The same for any entry (a recording's tone list sets them on the pattern it names).
    bool SetEntryOptions(int32_t index, int32_t offsetX, int32_t offsetY, int32_t scale, bool invert);
    static bool ValidOptions(int32_t offsetX, int32_t offsetY, int32_t scale)
    {
        return offsetX >= 0 && offsetX <= 100 && offsetY >= 0 && offsetY <= 100 && scale >= 0 && scale <= 200;
    }

    int32_t toneOffsetX = 0, toneOffsetY = 0;

private:
    int32_t Append(std::unique_ptr<CPat8> entry);
    // The entry rebuilt at a scale (tones through the maker, or an own one when null) with
    // its name, offsets and invert flag; scale 100 and no serial.
    std::unique_ptr<CPat8> Build(const CPat8 &entry, int32_t scale, CToneMaker *maker);
    void RebuildCopy();

    std::vector<std::unique_ptr<CPat8>> entries_;
    int32_t current_ = -1;
    std::unique_ptr<CPat8> copy_;
    CToneMaker maker_;
    TChannel scratch_{256, 256};
    uint32_t nextSerial_ = 1;
    uint32_t nextDefinition_ = 1;
};

} // namespace pv
