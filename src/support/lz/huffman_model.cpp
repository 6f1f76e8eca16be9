/*
 * Keeps a Huffman tree in an array sorted by weight and adjusts it after each symbol. codeOf()
 * climbs from a leaf to the root to collect the code; update() climbs the same way, raising
 * weights and swapping nodes to keep the order. When the root has reached the ceiling, the leaf
 * weights are halved and the inner nodes built anew.
 */
#include "support/lz/huffman_model.h"

#include <limits>
#include <utility>

namespace {

constexpr uint16_t kWeightCeiling = 0x8000;

} // namespace

HuffmanModel::HuffmanModel() {
    for (int symbol = 0; symbol < kLzSymbolCount; ++symbol) {
        weight[symbol] = 1;
        child[symbol] = static_cast<uint16_t>(kFirstLeaf + symbol);
    }
    weight.back() = std::numeric_limits<uint16_t>::max();
    buildInnerNodes();
}

LzCode HuffmanModel::codeOf(int symbol) const {
    LzCode code;
    // First children lie in even slots, so a slot's lowest bit is its code bit. The climb meets
    // the last bit of the code first, hence the growing shift.
    for (uint32_t slot = parent[kFirstLeaf + symbol]; slot != kRoot; slot = parent[slot])
        code.bits |= (slot & 1) << code.length++;
    return code;
}

void HuffmanModel::update(int symbol) {
    if (weight[kRoot] == kWeightCeiling) {
        halveWeights();
        buildInnerNodes();
    }
    for (int slot = parent[kFirstLeaf + symbol];; slot = parent[slot]) {
        const uint16_t raised = ++weight[slot];
        int lastLighter = slot;
        // With weights 3, 3, 3, 5, raising the first to 4 swaps it with the third, giving 3, 3, 4,
        // 5. The partner is never the node's own parent, which is heavier by the sibling's weight
        // of at least 1.
        while (weight[lastLighter + 1] < raised)
            ++lastLighter;
        if (lastLighter != slot) {
            std::swap(weight[slot], weight[lastLighter]);
            std::swap(child[slot], child[lastLighter]);
            adoptChildren(slot);
            adoptChildren(lastLighter);
            slot = lastLighter;
        }
        if (slot == kRoot)
            return;
    }
}

/// Expects the leaves, by rising weight, in the first slots.
void HuffmanModel::buildInnerNodes() {
    for (int used = kLzSymbolCount, first = 0; used < kSlotCount; ++used, first += 2) {
        const auto sum = static_cast<uint16_t>(weight[first] + weight[first + 1]);
        int slot = used;
        for (; weight[slot - 1] > sum; --slot) {
            weight[slot] = weight[slot - 1];
            child[slot] = child[slot - 1];
        }
        weight[slot] = sum;
        child[slot] = static_cast<uint16_t>(first);
    }
    for (int slot = 0; slot < kSlotCount; ++slot)
        adoptChildren(slot);
}

/// Gathers the leaves in the first slots, and drops the inner nodes.
void HuffmanModel::halveWeights() {
    int leaves = 0;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (child[slot] >= kFirstLeaf) {
            // Rounding up keeps each weight at 1 or more, and halving leaves the leaves in rising
            // order, as buildInnerNodes() expects.
            weight[leaves] = static_cast<uint16_t>((weight[slot] + 1) / 2);
            child[leaves++] = child[slot];
        }
    }
}

void HuffmanModel::adoptChildren(int slot) {
    const int first = child[slot];
    parent[first] = static_cast<uint16_t>(slot);
    if (first < kFirstLeaf)
        parent[first + 1] = static_cast<uint16_t>(slot);
}
