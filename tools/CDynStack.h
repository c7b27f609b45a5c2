// CDynStack: a bounded stack of fixed-size items in one buffer allocated at creation. A push
// onto a full stack does not grow it; it sets the overflow flag and fails, so a caller's memory
// stays constant whatever it walks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace pv {

class CDynStack {
public:
    // A stack that cannot get its buffer is not usable (every push fails, with no overflow).
    CDynStack(size_t itemSize, size_t capacity);
    CDynStack(const CDynStack &) = delete;
    CDynStack &operator=(const CDynStack &) = delete;
    virtual ~CDynStack();

    bool Usable() const { return buffer_ != nullptr; }
    size_t ItemSize() const { return itemSize_; }
    size_t Capacity() const { return capacity_; }
    size_t Count() const { return count_; }
    bool Overflow() const { return overflow_; }

    // Copies ItemSize() bytes onto the top; false (overflow set) when the stack is full.
    bool Push(const void *item);
    // Copies the top item out and removes it; false when the stack is empty.
    bool Pop(void *item);
    // Empties the stack and clears the overflow flag.
    void Reset();

private:
    size_t itemSize_;
    size_t capacity_;
    size_t count_ = 0;
    size_t top_ = 0; // byte offset of the next free item
    bool overflow_ = false;
    std::unique_ptr<std::byte[]> buffer_;
};

} // namespace pv
