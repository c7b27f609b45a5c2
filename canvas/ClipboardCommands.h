// Copy and paste: what each copy command puts on the clipboard (a packed DIB, and the records
// of a copied layer and of the box it came from) and what each paste makes of what the
// clipboard offers. The shell moves the bytes to and from the system's clipboard.
#pragma once

#include "document/TPaper.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace pv {

// The formats of one copy, or of what the clipboard offers; an empty vector is an absent format.
struct ClipboardFormats {
    std::vector<uint8_t> dib;
    std::vector<uint8_t> layerAttributes;
    std::vector<uint8_t> clipBox;
};

// Whether the paper's selection is switched on and holds something.
bool SelectionActive(TPaper &paper);

// The composite without the grid: with an active selection as 32 bits whose alpha is the
// selection (and the selection's box on the paper), else as 24 bits. Nothing when memory runs out.
std::optional<ClipboardFormats> CopyComposite(TPaper &paper);
// The active layer's whole image with its attributes; with an active selection only the
// selected part, with the selection's box.
std::optional<ClipboardFormats> CopyActiveLayer(TPaper &paper);
// The selected part copied, then removed from the layer with record; nothing (the layer kept)
// when the copy could not be made.
std::optional<ClipboardFormats> CutSelectedPart(TPaper &paper, TFlowImage &image);

// The clipboard's picture into the active layer with record; a message when it holds none.
bool PasteIntoActiveLayer(TPaper &paper, TFlowImage &image, const ClipboardFormats &offered);
// The clipboard's picture as a new layer on top with record, placed by its layer record.
bool PasteAsNewLayer(TPaper &paper, TFlowImage &image, const ClipboardFormats &offered);
// A new picture named name from the clipboard's picture, its layer record and its clip box.
bool PasteAsNewPicture(TPaper &paper, TFlowImage &image, const std::string &name, const ClipboardFormats &offered);

} // namespace pv
