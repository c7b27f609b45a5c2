// A filter's dialog on a layer.
#include "document/FilterSession.h"

namespace pv {

FilterSession::FilterSession(TPaper &paper, TFlowImage &image, int32_t layer) : paper_(paper), image_(image), layer_(layer)
{
    const CLayerData *target = paper.LayerAt(layer);
    if (!target || !target->Image())
        return;
    copy_ = std::make_unique<CBlockVMTC>();
    if (!copy_->CreateAsCopy(*target->Image())) {
        paper.Messages().Warning("メモリ不足のため実行できませんでした！");
        copy_.reset();
    }
}

// A dialog closed any way but OK leaves the layer as it found it.
FilterSession::~FilterSession() { Cancel(); }

bool FilterSession::Preview(const filters::FilterCall &call)
{
    if (!copy_)
        return false;
    previewed_ = true;
    return paper_.PreviewFilter(image_, layer_, call, *copy_);
}

void FilterSession::Cancel()
{
    if (copy_ && previewed_)
        paper_.RestoreLayerImage(image_, layer_, *copy_);
    previewed_ = false;
}

bool FilterSession::Commit(const filters::FilterCall &call)
{
    if (!copy_)
        return false;
    Cancel();
    return paper_.ApplyFilter(image_, layer_, call, true, std::move(copy_));
}

} // namespace pv
