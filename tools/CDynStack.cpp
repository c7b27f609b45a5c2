// The bounded stack of the seed fills.
#include "tools/CDynStack.h"

#include <cstring>
#include <new>

namespace pv {

// The buffer is requested with nothrow, so a failed allocation leaves buffer_ null instead of
// throwing; Push then fails without setting the overflow flag.
CDynStack::CDynStack(size_t itemSize, size_t capacity)
    : itemSize_(itemSize), capacity_(capacity), buffer_(new (std::nothrow) std::byte[itemSize * capacity])
{
}

CDynStack::~CDynStack() = default;

bool CDynStack::Push(const void *item)
{
    if (!buffer_)
        return false;
    if (count_ == capacity_) {
        overflow_ = true;
        return false;
    }
    // top_ always equals count_ · itemSize_, so each item sits at the byte offset where the next
    // one would start.
    std::memcpy(buffer_.get() + top_, item, itemSize_);
    top_ += itemSize_;
    ++count_;
    return true;
}

bool CDynStack::Pop(void *item)
{
    if (count_ == 0)
        return false;
    // top_ points past the last item, so it is stepped back before the copy.
    top_ -= itemSize_;
    --count_;
    std::memcpy(item, buffer_.get() + top_, itemSize_);
    return true;
}

// Reset keeps the buffer and its bytes; only the counters and the flag start over.
void CDynStack::Reset()
{
    count_ = 0;
    top_ = 0;
    overflow_ = false;
}

} // namespace pv
