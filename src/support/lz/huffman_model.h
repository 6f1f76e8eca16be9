#pragma once

#include <array>
#include <cstdint>

#include "support/lz/format.h"

/// The adaptive Huffman code. Encoder and decoder each keep one, and update it after every symbol.
class HuffmanModel {
public:
    HuffmanModel();

    [[nodiscard]] LzCode codeOf(int symbol) const;
    /// Follows the bits that `nextBit` gives from the root to a symbol.
    int decode(auto nextBit) const {
        int node = child[kRoot];
        while (node < kFirstLeaf)
            node = child[node + nextBit()];
        return node - kFirstLeaf;
    }
    void update(int symbol);

private:
    static constexpr int kSlotCount = 2 * kLzSymbolCount - 1;
    static constexpr int kRoot = kSlotCount - 1;
    static constexpr int kFirstLeaf = kSlotCount;

    void buildInnerNodes();
    void halveWeights();
    void adoptChildren(int slot);

    /// The nodes lie in slots by rising weight, and siblings side by side. One more weight stops searches.
    std::array<uint16_t, kSlotCount + 1> weight{};
    /// The slot of the first child, or for a leaf kFirstLeaf plus its symbol.
    std::array<uint16_t, kSlotCount> child{};
    /// The slot that has each value as its `child`, or as the sibling after that.
    std::array<uint16_t, kSlotCount + kLzSymbolCount> parent{};
};
