// Canonical Huffman codes limited to 16 bits. Lengths come from an ordinary Huffman tree;
// leaves deeper than 16 are pulled up and the code space is refilled by lengthening the
// deepest shorter codes, which keeps the code complete (Kraft sum exactly 1).
#include "huffman.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>

namespace pixkit::huffman {

int BuildLengths(const uint32_t *frequencies, int count, uint8_t *lengths)
{
    std::fill(lengths, lengths + count, uint8_t{0});
    // Every table here lives on the stack: a block sends three of them.
    std::array<int, kMaxSymbols> used;
    int n = 0;
    for (int s = 0; s < count && n < kMaxSymbols; ++s)
        if (frequencies[s] != 0)
            used[n++] = s;
    if (n < 2)
        return n;

    // Tree nodes: leaves 0..n-1 (in `used` order), inner nodes after them. The queue is a
    // heap of (weight, node), lightest first and the lower node among equals.
    std::array<uint64_t, 2 * kMaxSymbols> weight;
    std::array<int, 2 * kMaxSymbols> parent;
    std::fill_n(parent.begin(), 2 * n, -1);
    using Item = std::pair<uint64_t, int>;
    std::array<Item, kMaxSymbols> heap;
    int queued = 0;
    const auto push = [&](Item item) {
        heap[queued++] = item;
        std::push_heap(heap.begin(), heap.begin() + queued, std::greater<Item>());
    };
    const auto pop = [&] {
        std::pop_heap(heap.begin(), heap.begin() + queued, std::greater<Item>());
        return heap[--queued];
    };
    for (int i = 0; i < n; ++i) {
        weight[i] = frequencies[used[i]];
        push({weight[i], i});
    }
    int next = n;
    while (queued > 1) {
        const Item a = pop();
        const Item b = pop();
        weight[next] = a.first + b.first;
        parent[a.second] = parent[b.second] = next;
        push({weight[next], next});
        ++next;
    }

    // Leaf depths, clamped to kMaxBits, counted per length.
    int lengthCount[kMaxBits + 1] = {};
    for (int i = 0; i < n; ++i) {
        int depth = 0;
        for (int node = i; parent[node] >= 0; node = parent[node])
            ++depth;
        ++lengthCount[std::min(depth, kMaxBits)];
    }
    uint32_t kraft = 0;
    for (int len = 1; len <= kMaxBits; ++len)
        kraft += static_cast<uint32_t>(lengthCount[len]) << (kMaxBits - len);
    while (kraft != (1u << kMaxBits)) {
        // Each step removes one 16-bit code and splits a shorter one into two longer ones.
        --lengthCount[kMaxBits];
        for (int len = kMaxBits - 1; len > 0; --len) {
            if (lengthCount[len] != 0) {
                --lengthCount[len];
                lengthCount[len + 1] += 2;
                break;
            }
        }
        --kraft;
    }

    // The most frequent symbols take the shortest codes; among equals the earlier symbol.
    std::array<int, kMaxSymbols> order;
    std::iota(order.begin(), order.begin() + n, 0);
    std::sort(order.begin(), order.begin() + n,
              [&](int a, int b) { return weight[a] != weight[b] ? weight[a] > weight[b] : a < b; });
    int position = 0;
    for (int len = 1; len <= kMaxBits; ++len)
        for (int k = 0; k < lengthCount[len]; ++k)
            lengths[used[order[position++]]] = static_cast<uint8_t>(len);
    return n;
}

void BuildCodes(const uint8_t *lengths, int count, uint16_t *codes)
{
    uint32_t lengthCount[kMaxBits + 1] = {};
    for (int s = 0; s < count; ++s)
        ++lengthCount[lengths[s]];
    uint32_t start[kMaxBits + 2] = {};
    for (int len = 1; len <= kMaxBits; ++len)
        start[len + 1] = (start[len] + lengthCount[len]) << 1;
    for (int s = 0; s < count; ++s)
        codes[s] = lengths[s] != 0 ? static_cast<uint16_t>(start[lengths[s]]++) : 0;
}

void Decoder::BuildSingle(int symbol)
{
    single_ = symbol;
    empty_ = false;
}

bool Decoder::Build(const uint8_t *lengths, int count)
{
    single_ = -1;
    // Cleared first: an empty or refused table must send every lookup to the slow walk,
    // which refuses it.
    std::fill(std::begin(fast_), std::end(fast_), 0u);
    std::fill(std::begin(countOfLength_), std::end(countOfLength_), uint16_t{0});
    for (int s = 0; s < count; ++s) {
        if (lengths[s] > kMaxBits)
            return false;
        ++countOfLength_[lengths[s]];
    }
    countOfLength_[0] = 0;
    int64_t left = 1;
    int total = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
        left = (left << 1) - countOfLength_[len];
        if (left < 0)
            return false;   // more codes than the code space holds
        total += countOfLength_[len];
    }
    empty_ = total == 0;
    if (empty_)
        return true;
    if (left != 0)
        return false;       // an incomplete code leaves bit patterns without a symbol

    // Symbols sorted by (length, symbol): the order of the canonical codes.
    uint16_t offset[kMaxBits + 2] = {};
    for (int len = 1; len <= kMaxBits; ++len)
        offset[len + 1] = static_cast<uint16_t>(offset[len] + countOfLength_[len]);
    sortedSymbols_.assign(total, 0);
    for (int s = 0; s < count; ++s)
        if (lengths[s] != 0)
            sortedSymbols_[offset[lengths[s]]++] = static_cast<uint16_t>(s);

    uint32_t code = 0;
    int index = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
        firstCode_[len] = code;
        firstIndex_[len] = static_cast<uint16_t>(index);
        for (int k = 0; k < countOfLength_[len]; ++k, ++code, ++index) {
            if (len > kFastBits)
                continue;
            const uint32_t first = code << (kFastBits - len);
            const uint32_t entry = (static_cast<uint32_t>(sortedSymbols_[index]) << 5) | len;
            std::fill(fast_ + first, fast_ + first + (1u << (kFastBits - len)), entry);
        }
        code <<= 1;
    }
    return true;
}

int Decoder::DecodeLong(BitReader &reader) const
{
    if (empty_)
        return -1;
    // The lookup found no code of kFastBits bits or fewer, so the code is longer: the first
    // length whose codes hold the next bits names the symbol.
    const uint32_t bits = reader.Peek(kMaxBits);
    for (int len = kFastBits + 1; len <= kMaxBits; ++len) {
        const uint32_t offset = (bits >> (kMaxBits - len)) - firstCode_[len];
        if (offset < countOfLength_[len])
            return reader.Skip(len) ? sortedSymbols_[firstIndex_[len] + offset] : -1;
    }
    return -1;
}

} // namespace pixkit::huffman
