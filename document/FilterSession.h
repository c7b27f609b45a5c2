// A filter's dialog on a layer, without its window: the copy of the layer made when the dialog
// opens; previews that make the layer the copy again and filter it without recording; Cancel,
// which puts the copy back; OK, which puts it back and applies the filter for good, recorded,
// the copy going to the undo history.
#pragma once

#include "document/TPaper.h"

#include <memory>

namespace pv {

class FilterSession {
public:
    // Nothing to do (Ready() false) when the layer does not exist, may not be edited or cannot
    // be copied.
    FilterSession(TPaper &paper, TFlowImage &image, int32_t layer);
    ~FilterSession();
    FilterSession(const FilterSession &) = delete;
    FilterSession &operator=(const FilterSession &) = delete;

    bool Ready() const { return copy_ != nullptr; }
    // The layer's image as it was when the dialog opened (null when not Ready).
    const CBlockVMTC *Source() const { return copy_.get(); }
    // The layer filtered from the copy, shown; false when the filter does nothing.
    bool Preview(const filters::FilterCall &call);
    // Cancel: the layer as it was.
    void Cancel();
    // OK: the filter applied with its event and undo; the session is over either way.
    bool Commit(const filters::FilterCall &call);

private:
    TPaper &paper_;
    TFlowImage &image_;
    int32_t layer_;
    std::unique_ptr<CBlockVMTC> copy_;
    bool previewed_ = false;
};

} // namespace pv
