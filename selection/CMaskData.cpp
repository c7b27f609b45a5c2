// One mask: its image, placement, values and thumbnail.
#include "selection/CMaskData.h"

#include "platform/Log.h"
#include "raster/MixTables.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace pv {
namespace {

// One counter shared by every mask; it is atomic, so each construction draws its own value even
// when masks are built on different threads.
std::atomic<int32_t> gNextMaskSerial{0};

} // namespace

// Each new mask takes the next serial. Install later overwrites it with the serial of the mask it
// replaces.
CMaskData::CMaskData(int32_t index) : index(index), serial(gNextMaskSerial++) {}

CMaskData::CMaskData(int32_t index, int32_t width, int32_t height) : CMaskData(index)
{
    CreateImage(width, height);
}

void CMaskData::SetMessageHost(MessageHost &messages)
{
    messages_ = &messages;
    if (image_)
        image_->SetMessageHost(messages);
}

std::unique_ptr<CMaskData> CMaskData::Copy() const
{
    // The copy is built through the constructor, so it gets a fresh serial; only the name, origin
    // and image are carried over, and a failed allocation or tile copy yields null.
    auto copy = std::make_unique<CMaskData>(index);
    copy->SetMessageHost(*messages_);
    copy->name = name;
    copy->ox = ox;
    copy->oy = oy;
    if (image_) {
        if (!copy->CreateImage(image_->Width(), image_->Height()) || !copy->image_->CopyAllTiles(*image_))
            return nullptr;
    }
    copy->UpdateThumbnail();
    return copy;
}

bool CMaskData::CreateImage(int32_t width, int32_t height)
{
    // The nothrow new turns an allocation failure into null; a null or invalid image leaves any
    // previous image in place.
    auto image = std::unique_ptr<CBlockVCH>(new (std::nothrow) CBlockVCH(width, height));
    if (!image || !image->IsValid()) {
        LogText("CMaskData::createMask: exception!\n");
        return false;
    }
    image_ = std::move(image);
    image_->SetMessageHost(*messages_);
    return true;
}

bool CMaskData::IsPresent() const
{
    SEdgeRect box;
    return image_ && image_->NonEmptyTileBox(box);
}

SEdgeRect CMaskData::Rect() const
{
    if (!image_)
        return {};
    return {-ox, -oy, image_->Width() - ox, image_->Height() - oy};
}

uint8_t CMaskData::ValueAt(int32_t x, int32_t y) const
{
    return image_ ? image_->ValueOrZero(x + ox, y + oy) : 0;
}

uint8_t CMaskData::CoverageAt(int32_t ix, int32_t iy, uint8_t coverage) const
{
    if (!image_)
        return 0;
    // The table is indexed by value·256 + coverage. For example, value 255 with coverage 128 reads
    // entry 65408, which is 128.
    return ProductTable()[image_->ValueOrZero(ix, iy) * 256 + coverage];
}

void CMaskData::UpdateThumbnail()
{
    if (!image_) {
        thumbnail_.Clear();
        return;
    }
    const int32_t w = image_->Width(), h = image_->Height(), longer = std::max(w, h);
    // For a 100 x 50 image the longer side is 100, so tw = 33 and th = 50·33/100 = 16. The max
    // with 1 keeps a 1000 x 10 image at one row instead of 0.
    const int32_t tw = w >= h ? kThumbnailBox : std::max<int32_t>(1, int32_t(int64_t(w) * kThumbnailBox / longer));
    const int32_t th = h >= w ? kThumbnailBox : std::max<int32_t>(1, int32_t(int64_t(h) * kThumbnailBox / longer));
    // The thumbnail is resized and cleared only when its size changes; if the resize fails, the
    // old thumbnail stays as it is.
    if (thumbnail_.Width() != tw || thumbnail_.Height() != th) {
        if (!thumbnail_.Resize(tw, th))
            return;
        thumbnail_.Fill(0);
    }
    image_->ReduceInto(thumbnail_, {0, 0, tw, th}, {0, 0, w, h});
}

} // namespace pv
