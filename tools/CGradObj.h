// CGradObj: one entry of the gradation set — a colour ramp with its shape, mirror, wrap mode
// and repeat count, and the serial number that tells users the entry has changed.
#pragma once

#include "tools/CColorSlotGroup.h"

#include <cstdint>
#include <string>

namespace pv {

struct GradSettings {
    uint8_t shape = 0;  // 0 linear, 1 angular, 2 circular
    uint8_t mirror = 0; // 0 plain, 1 back and forth
    uint8_t wrap = 0;   // 0 repeat count, 1 endless
    int32_t repeat = 1; // at least 1

    bool operator==(const GradSettings &) const = default;
};

class CGradObj {
public:
    CGradObj() : slots(16) {}
    // Stops a and b (ramp colour order), alpha 255, weights 1.0 each.
    static CGradObj TwoColour(uint32_t a, const std::string &name, uint32_t b);

    // Shape, mirror and wrap are limited to their ranges; a repeat count below 1 becomes 1.
    void SetSettings(const GradSettings &s);
    const GradSettings &Settings() const { return settings_; }
    void CopySettings(const CGradObj &other) { settings_ = other.settings_; }

    uint32_t serial = 0;
    CColorSlotGroup slots;

private:
    GradSettings settings_;
};

} // namespace pv
