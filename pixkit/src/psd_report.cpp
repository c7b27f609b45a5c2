// The structure report of a parsed PSD document (ordinal 47): a text file that lists the
// sections, resources, layers and merged channels with their places in the file.
#include "psd_reader.h"

#include "atomic_file.h"
#include "psd_parse.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace pixkit::psd {
namespace {

// Builds the report in memory through printf-style appends.
class Text {
public:
    void Add(const char *format, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args, again;
        va_start(args, format);
        // The copy is needed because the measuring call consumes `args`, and the second formatting
        // call must start from the beginning again.
        va_copy(again, args);
        // A null buffer with size 0 only measures the output; a result of 0 or below (empty or an
        // encoding error) appends nothing.
        const int length = std::vsnprintf(nullptr, 0, format, args);
        va_end(args);
        if (length > 0) {
            const size_t at = text_.size();
            // The extra byte takes the terminator that vsnprintf writes; the following resize
            // trims it off again.
            text_.resize(at + static_cast<size_t>(length) + 1);
            std::vsnprintf(text_.data() + at, static_cast<size_t>(length) + 1, format, again);
            text_.resize(at + static_cast<size_t>(length));
        }
        va_end(again);
    }
    const std::string &str() const { return text_; }

private:
    std::string text_;
};

// Offsets are shown in 32 bits, as the report has always shown them.
unsigned Hex(uint64_t value)
{
    // Keeps only the low 32 bits of the offset.
    return static_cast<unsigned>(value);
}

// Where a span's length word is (spans keep the place of their data); 0 for one never found.
unsigned WordAt(const Span &span)
{
    // The length word comes 4 bytes before the data, so a span at 30 prints 26; positions below 4
    // print 0.
    return span.position >= 4 ? Hex(span.position - 4) : 0;
}

// Inserts a comma before every third digit from the right: for 1234567 (7 digits), commas go
// before i = 1 and i = 4, giving "1,234,567".
std::string Grouped(uint64_t value)
{
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// Mode numbers not listed here print as UNKNOWN.
const char *ModeName(int32_t mode)
{
    switch (mode) {
    case 0: return "BITMAP";
    case 1: return "GRAYSCALE";
    case 2: return "INDEXED";
    case 3: return "RGB";
    case 4: return "CMYK";
    case 7: return "MULTICHANNEL";
    case 8: return "DUOTONE";
    case 9: return "LAB";
    default: return "UNKNOWN";
    }
}

void AddSections(const PsdFile &object, Text &text)
{
    text.Add("[FILE]\npath\t: %s\nlength\t: %s bytes (0x%08x)\n", object.path.c_str(),
             Grouped(object.file->length()).c_str(), Hex(object.file->length()));
    // The header always occupies the first 26 bytes of the file.
    text.Add("\n[Sections]\n0x%08x(+0)(+%08x): Header\n", 0u, 26u);
    text.Add("0x%08x(+4)(+%08x): ColorData\n", WordAt(object.colourData), Hex(object.colourData.length));
    text.Add("0x%08x(+4)(+%08x): ImageRes\n", WordAt(object.imageResources), Hex(object.imageResources.length));
    text.Add("0x%08x(+4)(+%08x): LayerMaskInfo\n", WordAt(object.layerAndMask), Hex(object.layerAndMask.length));
    text.Add(" 0x%08x(+4)(+%08x): Layer\n", WordAt(object.layerInformation), Hex(object.layerInformation.length));
    // A global mask position of 0 means none was found, so a row of zeros is printed in its place.
    if (object.globalMask.position != 0)
        text.Add(" 0x%08x(+4)(+%08x): Mask\n", WordAt(object.globalMask), Hex(object.globalMask.length));
    else
        text.Add(" 0x00000000(+0)(+00000000): Mask\n");
    text.Add("0x%08x(+0)(+%08x): ImageData\n", Hex(object.imageData.position), Hex(object.imageData.length));
    // The [ColorData] heading is written with no entries under it.
    text.Add("\n[Header]\nwidth=%d, height=%d\ndepth=%d, channels=%d, mode=%d(%s)\n\n[ColorData]\n\n", object.width,
             object.height, object.depth, object.channels, object.fileMode, ModeName(object.fileMode));
}

void AddResources(const PsdFile &object, Text &text)
{
    text.Add("[ImageRes]\n%d records\n", static_cast<int>(object.resources.size()));
    for (const Resource &resource : object.resources) {
        // Signature, id, the name padded to an even length, the size word, then the data.
        const uint64_t name = (resource.name.size() + 2) & ~uint64_t{1};
        // The record starts 10 bytes (signature 4, id 2, size word 4) plus the padded name before
        // its data. For example, data at 0x40 with an empty name puts the record at 0x34.
        text.Add("0x%08x: id=%d(0x%04x), name=%s, data=0x%08x(+0x%08x)\n", Hex(resource.position - 10 - name),
                 resource.id, static_cast<unsigned>(resource.id), resource.name.c_str(), Hex(resource.position),
                 resource.size);
    }
    text.Add("\n");
    // Each line below appears only if its resource was read: -1 stays in the active layer and the
    // seed when the resource is absent.
    if (object.resolutionPresent)
        text.Add("ResolutionInfo(%d): x=%4.1f (0x%08x), y=%4.1f (0x%08x) [dpi]\n", 1005, object.xResolution / 65536.0,
                 object.xResolution, object.yResolution / 65536.0, object.yResolution);
    if (object.activeLayer != -1)
        text.Add("LayerStateInfo(%d): active_layer=%d\n", 1024, object.activeLayer);
    if (object.documentIdSeed != -1)
        text.Add("DocumentSpecificIDs(%d): id=%d\n", 1044, object.documentIdSeed);
}

void AddLayer(const Layer &layer, Text &text)
{
    // The record before the extra data: rectangle, channel count, the channel list, the blend
    // data and the extra data's length word.
    const uint64_t record = layer.extraPosition - 4 - 12 - 6 * layer.channels.size() - 2 - 16;
    text.Add("0x%08x: %d, ch=%d, w=%d, h=%d, r(%4d,%4d)-(%4d,%4d), name=%s\n", Hex(record), layer.index,
             static_cast<int>(layer.channels.size()), layer.right - layer.left, layer.bottom - layer.top, layer.left,
             layer.top, layer.right, layer.bottom, layer.name.c_str());
    text.Add("          : blend=%.4s, opacity=%d, clip=%d, flags=0x%02x, extraBytes=%d\n", layer.blendKey,
             layer.opacity, layer.clipping, layer.flags, static_cast<int>(layer.extraLength));
    text.Add(" 0x%08x(+4)(+%08x): Mask\n", WordAt(layer.maskData), Hex(layer.maskData.length));
    text.Add(" 0x%08x(+4)(+%08x): Blending\n", WordAt(layer.blendingRanges), Hex(layer.blendingRanges.length));
    const uint64_t extraEnd = layer.extraPosition + layer.extraLength;
    // The bytes after the blending ranges, up to the end of the extra data, are shown as "other".
    // Without blending ranges the span is empty at the extra data's end, and the min() keeps it
    // from going negative.
    const uint64_t other = layer.blendingRanges.position != 0
                               ? std::min(layer.blendingRanges.position + layer.blendingRanges.length, extraEnd)
                               : extraEnd;
    text.Add(" 0x%08x(+%08x): other...\n", Hex(other), Hex(extraEnd - other));
    if (layer.layerId != -1)
        text.Add("          : layer_id=%d\n", layer.layerId);
    if (layer.adjustmentKind >= 0)
        text.Add("          : adjustment_layer=%s\n", layer.adjustmentKind < static_cast<int>(std::size(kAdjustmentKeys))
                                                          ? kAdjustmentKeys[layer.adjustmentKind]
                                                          : "UNKNOWN");
    if (layer.hasUnicodeName)
        text.Add("          : unicode_name=%s\n", layer.unicodeName.c_str());
    if (layer.effects)
        text.Add("          : effects_layer=enable\n");
    for (size_t c = 0; c < layer.channels.size(); ++c) {
        const LayerChannel &channel = layer.channels[c];
        // A channel's position is after its 2-byte compression word, so the word is printed 2
        // bytes earlier.
        text.Add(" 0x%08x(+2)(+%08x): ch=%d, id=%d, compress=%d\n", Hex(channel.position - 2), Hex(channel.length),
                 static_cast<int>(c), channel.id, channel.compression);
    }
    text.Add("\n");
}

void AddLayersAndImage(const PsdFile &object, Text &text)
{
    const int count = static_cast<int>(object.layers.size());
    // The count is shown negative when mergedTransparency is set.
    text.Add("\n[Layer]\n%d layers\n", object.mergedTransparency ? -count : count);
    for (const Layer &layer : object.layers)
        AddLayer(layer, text);
    const Span &image = object.imageData;
    text.Add("[ImageData]\n%d channels\n0x%08x(+2)(+%08x): compress=%d\n", object.channels, Hex(image.position),
             Hex(image.length >= 2 ? image.length - 2 : 0), object.mergedCompression);
    // Lines for each channel appear only once the merged channels have been located.
    if (!object.mergedLocated)
        return;
    for (size_t c = 0; c < object.merged.size(); ++c) {
        const MergedChannel &channel = object.merged[c];
        // Compression 1 has a table of row lengths before the data, so both spans are shown.
        if (object.mergedCompression == 1)
            text.Add("%d: tbl=0x%08x(+%08x), data=0x%08x(+%08x)\n", static_cast<int>(c), Hex(channel.rowCounts.position),
                     Hex(channel.rowCounts.length), Hex(channel.data.position), Hex(channel.data.length));
        else
            text.Add("%d: data=0x%08x(+%08x)\n", static_cast<int>(c), Hex(channel.data.position),
                     Hex(channel.data.length));
    }
}

int WriteReport(PsdFile &object, const char *reportName, const char *where)
{
    // Records the status on the object through Fail, while the export itself returns
    // PIXKIT_FAILED.
    const auto refused = [&](int status) {
        Fail(object, status, where);
        return static_cast<int>(PIXKIT_FAILED);
    };
    // Never over a PSD file, and only while the document it describes is still there.
    struct stat info {};
    // A null name or one ending in .psd is refused, so the report can never be written over a PSD
    // file.
    if (reportName == nullptr || HasExtension(reportName, ".psd"))
        return refused(kBadArgument);
    // The report is built only while the document's path still exists on disk; otherwise the
    // status is kNoSuchFile.
    if (stat(object.path.c_str(), &info) != 0)
        return refused(kNoSuchFile);
    Text text;
    AddSections(object, text);
    AddResources(object, text);
    AddLayersAndImage(object, text);
    AtomicFile file(reportName);
    // Opening, writing and committing all report the same status, kCannotOpen, on failure.
    if (!file.IsOpen() || !file.Write(text.str().data(), text.str().size()) || !file.Commit())
        return refused(kCannotOpen);
    return PIXKIT_OK;
}

} // namespace
} // namespace pixkit::psd

using namespace pixkit::psd;

extern "C" int psdWriteReport(PsdHandle handle, const char *reportName)
{
    return WithParsedHandle(handle, "psdWriteReport",
                            [&](PsdFile &object) { return WriteReport(object, reportName, "psdWriteReport"); });
}
