// CToneMngr: list editing and the working copy at its scale.
#include "tools/CToneMngr.h"

#include "raster/CScaleImage.h"
#include "raster/PixelMath.h"

namespace pv {

CToneMngr::CToneMngr(bool start)
{
    // Without start, the list stays empty and nothing is current.
    if (!start)
        return;
    // Both dot grids are drawn on the 256 × 256 scratch channel as 64 × 64 tiles: radius 2 at
    // spacing 8, and radius 3 at spacing 16.
    AddDotGrid(64, 2, 8, "");
    AddDotGrid(64, 3, 16, "");
    // Selecting the first entry also builds the working copy.
    Select(0);
}

void CToneMngr::Clear()
{
    entries_.clear();
    current_ = -1;
    copy_.reset();
}

const CPat8 *CToneMngr::Entry(int32_t index) const
{
    return index >= 0 && index < Count() ? entries_[index].get() : nullptr;
}

uint8_t CToneMngr::ValueAt(int32_t x, int32_t y) const
{
    // The tone offset is added to the paper pixel before the copy applies its own offset.
    return copy_ ? copy_->Value(x + toneOffsetX, y + toneOffsetY) : 255;
}

int32_t CToneMngr::Append(std::unique_ptr<CPat8> entry)
{
    // Serials and definitions both start at 1 and only count up, including across Clear.
    entry->serial = nextSerial_++;
    entry->definition = nextDefinition_++;
    entries_.push_back(std::move(entry));
    return Count() - 1;
}

int32_t CToneMngr::AddPlain(const TChannel &tile, const std::string &name)
{
    auto entry = std::make_unique<CPat8>();
    // An invalid channel or a failed resize returns −1, and nothing is appended.
    if (!entry->CopyFrom(tile))
        return -1;
    entry->name = name;
    return Append(std::move(entry));
}

int32_t CToneMngr::AddDotGrid(int32_t size, double radius, double spacing, const std::string &name)
{
    auto entry = std::make_unique<CPat8>();
    if (!entry->MakeDotGrid(scratch_, size, radius, spacing))
        return -1;
    entry->name = name;
    return Append(std::move(entry));
}

int32_t CToneMngr::AddTone(const SToneAttr &attr)
{
    auto entry = std::make_unique<CPat8Tone>();
    // The tone is created through the shared maker, which from then on holds this tone's
    // attributes.
    if (!entry->Create(attr, &maker_))
        return -1;
    return Append(std::move(entry));
}

int32_t CToneMngr::AddFromBrightness(const TMTC &composite, const std::string &name)
{
    TChannel channel;
    if (!composite.IsValid() || !channel.Resize(composite.Width(), composite.Height()))
        return -1;
    for (int32_t y = 0; y < composite.Height(); ++y)
        for (int32_t x = 0; x < composite.Width(); ++x)
            channel.At(x, y) = uint8_t(255 - GreyOfColour(composite.At(x, y)));
    return AddPlain(channel, name);
}

std::unique_ptr<CPat8> CToneMngr::Build(const CPat8 &entry, int32_t scale, CToneMaker *maker)
{
    std::unique_ptr<CPat8> pattern;
    if (entry.kind == CPatObj::kGenerated) {
        // A generated tone is remade from attributes scaled by the percentage. A scale that leaves
        // no valid attributes returns null.
        const auto scaled = ScaledToneAttr(static_cast<const CPat8Tone &>(entry).Attr(), scale);
        auto tone = std::make_unique<CPat8Tone>();
        if (!scaled || !tone->Create(*scaled, maker))
            return nullptr;
        pattern = std::move(tone);
    } else {
        const TChannel &tile = entry.Tile();
        TChannel scaled;
        if (scale != 100) {
            // A plain tile is resampled to scale percent of its size. A 64-pixel tile gives 96
            // pixels at scale 150, and a scale of 1 gives 0 pixels, which returns null.
            const int32_t width = tile.Width() * scale / 100, height = tile.Height() * scale / 100;
            if (width <= 0 || height <= 0 || !scaled.Resize(width, height) ||
                !CScaleImageCH(tile, scaled).Resample({0, 0, tile.Width(), tile.Height()}, {0, 0, width, height}))
                return nullptr;
        }
        pattern = std::make_unique<CPat8>();
        if (!pattern->CopyFrom(scale != 100 ? scaled : tile))
            return nullptr;
    }
    pattern->name = entry.name;
    // The offsets and invert flag are carried over, but scale stays at the new pattern's default
    // and serial stays unset.
    pattern->offsetX = entry.offsetX, pattern->offsetY = entry.offsetY;
    pattern->invert = entry.invert;
    return pattern;
}

void CToneMngr::RebuildCopy()
{
    // Its own maker: the shared one is reset by every tone the list builds.
    copy_ = current_ >= 0 ? Build(*entries_[current_], entries_[current_]->scale, nullptr) : nullptr;
    // The copy takes the entry's serial, so the copy and its entry can be matched by it.
    if (copy_)
        copy_->serial = entries_[current_]->serial;
}

int32_t CToneMngr::Duplicate(int32_t index)
{
    const CPat8 *entry = Entry(index);
    // The twin is built at scale 100 through the shared maker and then takes the entry's scale.
    // Append gives it a new serial and definition.
    std::unique_ptr<CPat8> twin = entry ? Build(*entry, 100, &maker_) : nullptr;
    if (!twin)
        return -1;
    twin->scale = entry->scale;
    return Append(std::move(twin));
}

bool CToneMngr::Select(int32_t index)
{
    if (index < -1 || index >= Count())
        return false;
    current_ = index;
    RebuildCopy();
    return true;
}

bool CToneMngr::Delete(int32_t index)
{
    if (!Entry(index))
        return false;
    entries_.erase(entries_.begin() + index);
    // Deleting an entry before the current one shifts the current index down by one. Deleting the
    // current last entry moves the index to the new last entry; with 3 entries and current 2,
    // deleting 2 leaves current 1. An emptied list ends at −1.
    if (current_ > index || current_ == Count())
        --current_;
    // The copy is rebuilt even when the current entry did not change.
    RebuildCopy();
    return true;
}

bool CToneMngr::Rename(int32_t index, const std::string &name)
{
    if (!Entry(index))
        return false;
    entries_[index]->name = name;
    // The copy carries the name, so renaming the current entry rebuilds it.
    if (index == current_)
        RebuildCopy();
    return true;
}

bool CToneMngr::ReplaceAttr(int32_t index, const SToneAttr &attr, bool renewSerial)
{
    const CPat8 *entry = Entry(index);
    if (!entry || entry->kind != CPatObj::kGenerated)
        return false;
    auto &tone = static_cast<CPat8Tone &>(*entries_[index]);
    // A refused Create leaves the entry as it was and returns before any serial changes.
    if (!tone.Create(attr, &maker_))
        return false;
    // The definition is always renewed, while the serial is renewed only on request.
    if (renewSerial)
        tone.serial = nextSerial_++;
    tone.definition = nextDefinition_++;
    if (index == current_)
        RebuildCopy();
    return true;
}

bool CToneMngr::SetEntryOptions(int32_t index, int32_t offsetX, int32_t offsetY, int32_t scale, bool invert)
{
    if (!Entry(index) || !ValidOptions(offsetX, offsetY, scale))
        return false;
    CPat8 &entry = *entries_[index];
    entry.offsetX = offsetX, entry.offsetY = offsetY, entry.scale = scale, entry.invert = invert;
    if (index == current_)
        RebuildCopy();
    return true;
}

} // namespace pv
