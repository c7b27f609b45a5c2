// Canonical Huffman codes limited to 16 bits. Lengths come from an ordinary Huffman tree;
// leaves deeper than 16 are pulled up and the code space is refilled by lengthening the
// deepest shorter codes, which keeps the code complete (Kraft sum exactly 1).
#include "huffman.h"

#include <algorithm>
#include <array>

namespace pixkit::huffman {

namespace {

// Sorts leaf keys (weight << 10 | leaf number). A block's weights are below 65536, and many
// keys made in leaf order are then sorted by two stable passes over the weight's bytes, much
// faster than comparing; few keys, or larger weights, take an ordinary sort.
void SortKeys(uint64_t *keys, int n)
{
    uint64_t largest = 0;
    for (int i = 0; i < n; ++i)
        largest = std::max(largest, keys[i]);
    if (n < 64 || (largest >> 10) >= 65536) {
        std::sort(keys, keys + n);
        return;
    }
    std::array<uint64_t, kMaxSymbols> spare;
    uint64_t *from = keys;
    uint64_t *to = spare.data();
    for (const int shift : {10, 18}) {
        int start[257] = {};
        for (int i = 0; i < n; ++i)
            ++start[((from[i] >> shift) & 255) + 1];
        for (int b = 1; b <= 256; ++b)
            start[b] += start[b - 1];
        for (int i = 0; i < n; ++i)
            to[start[(from[i] >> shift) & 255]++] = from[i];
        std::swap(from, to);
    }
}

} // namespace

int BuildLengths(const uint32_t *frequencies, int count, uint8_t *lengths)
{
    std::fill(lengths, lengths + count, uint8_t{0});
    // Every table here lives on the stack: a block sends three of them. Leaves are the
    // symbols that occur, numbered in symbol order; a leaf's key is its weight above its
    // number, so that sorting the keys orders leaves by weight and the lower number first.
    std::array<int, kMaxSymbols> used;
    std::array<uint64_t, kMaxSymbols> leafKey;
    int n = 0;
    for (int s = 0; s < count && n < kMaxSymbols; ++s)
        if (frequencies[s] != 0) {
            leafKey[n] = uint64_t{frequencies[s]} << 10 | static_cast<uint64_t>(n);
            used[n++] = s;
        }
    if (n < 2)
        return n;
    SortKeys(leafKey.data(), n);

    // The tree joins the two lightest nodes (the lower node among equals) until one is left.
    // Inner nodes are made in order of weight and numbered after the leaves, so the lightest
    // node is always at the head of the sorted leaves or of the inner nodes made so far.
    std::array<uint64_t, 2 * kMaxSymbols> innerWeight;
    std::array<int, 2 * kMaxSymbols> parent;
    int nextLeaf = 0;
    int nextInner = n;
    int made = n;
    const auto lightest = [&] {
        if (nextLeaf < n && (nextInner == made || (leafKey[nextLeaf] >> 10) <= innerWeight[nextInner])) {
            const uint64_t key = leafKey[nextLeaf++];
            return std::pair<uint64_t, int>{key >> 10, static_cast<int>(key & 1023)};
        }
        const int node = nextInner++;
        return std::pair<uint64_t, int>{innerWeight[node], node};
    };
    while (made < 2 * n - 1) {
        const auto a = lightest();
        const auto b = lightest();
        innerWeight[made] = a.first + b.first;
        parent[a.second] = parent[b.second] = made;
        ++made;
    }

    // Depths from the root down (a parent is always made after its children), clamped to
    // kMaxBits and counted per length.
    std::array<uint8_t, 2 * kMaxSymbols> depth;
    depth[made - 1] = 0;
    for (int node = made - 2; node >= 0; --node)
        depth[node] = static_cast<uint8_t>(std::min(depth[parent[node]] + 1, 255));
    int lengthCount[kMaxBits + 1] = {};
    for (int i = 0; i < n; ++i)
        ++lengthCount[std::min<int>(depth[i], kMaxBits)];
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

    // The most frequent symbols take the shortest codes; among equals the earlier symbol:
    // the sorted leaves from the heaviest down, each run of equal weights in its own order.
    int len = 1;
    int left = lengthCount[1];
    for (int end = n; end > 0;) {
        int begin = end - 1;
        while (begin > 0 && (leafKey[begin - 1] >> 10) == (leafKey[end - 1] >> 10))
            --begin;
        for (int i = begin; i < end; ++i) {
            while (left == 0)
                left = lengthCount[++len];
            lengths[used[leafKey[i] & 1023]] = static_cast<uint8_t>(len);
            --left;
        }
        end = begin;
    }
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
    std::fill(std::begin(fast_), std::end(fast_), (static_cast<uint32_t>(symbol) << 8) | kOwned);
    empty_ = false;
}

bool Decoder::Build(const uint8_t *lengths, int count)
{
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
            const uint32_t entry = (static_cast<uint32_t>(sortedSymbols_[index]) << 8) | kOwned | len;
            std::fill(fast_ + first, fast_ + first + (1u << (kFastBits - len)), entry);
        }
        code <<= 1;
    }
    return true;
}

uint32_t Decoder::LongEntry(uint32_t next16) const
{
    if (empty_)
        return 0;
    // The lookup found no code of kFastBits bits or fewer, so the code is longer: the first
    // length whose codes hold the next bits names the symbol.
    for (int len = kFastBits + 1; len <= kMaxBits; ++len) {
        const uint32_t offset = (next16 >> (kMaxBits - len)) - firstCode_[len];
        if (offset < countOfLength_[len])
            return (static_cast<uint32_t>(sortedSymbols_[firstIndex_[len] + offset]) << 8) | kOwned | len;
    }
    return 0;
}

} // namespace pixkit::huffman
