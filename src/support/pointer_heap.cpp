/*
 * Keeps the element that orders first at index 0 of a vector, with no parent ordering after its
 * children. Insertion and removal do not swap: they move a gap through the tree and place the
 * element once, where the gap ends. Place() sets a slot and the element's heapIndex together,
 * which lets removal find any element without a search.
 */
#include "support/pointer_heap.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

struct PointerHeap {
    HeapComparator compare;
    size_t minimumCapacity;
    size_t shrinkThreshold;
    std::vector<HeapElement*> items;
};

namespace {

void Place(PointerHeap& heap, size_t index, HeapElement* element) {
    heap.items[index] = element;
    element->heapIndex = static_cast<int>(index);
}

/// Moves the gap at `index` up past every parent that orders after the element, and returns where it ends.
size_t RaiseGap(PointerHeap& heap, size_t index, const HeapElement& element) {
    while (index > 0) {
        const size_t parent = (index - 1) / 2;
        if (heap.compare(*heap.items[parent], element) <= 0)
            break;
        Place(heap, index, heap.items[parent]);
        index = parent;
    }
    return index;
}

size_t LowerGap(PointerHeap& heap, size_t index, const HeapElement& element) {
    for (size_t child = 2 * index + 1; child < heap.items.size(); child = 2 * index + 1) {
        // The lesser child must be the one to move up, or it would end up below its sibling.
        if (child + 1 < heap.items.size() && heap.compare(*heap.items[child + 1], *heap.items[child]) < 0)
            ++child;
        if (heap.compare(*heap.items[child], element) >= 0)
            break;
        Place(heap, index, heap.items[child]);
        index = child;
    }
    return index;
}

void ShrinkIfSparse(PointerHeap& heap) {
    const size_t count = heap.items.size();
    const size_t half = heap.items.capacity() / 2;
    if (count >= heap.shrinkThreshold || count <= heap.minimumCapacity || count > half)
        return;

    std::vector<HeapElement*> smaller;
    // The items fit into the reserved half, so assign() does not allocate again.
    smaller.reserve(half);
    smaller.assign(heap.items.begin(), heap.items.end());
    heap.items.swap(smaller);
}

} // namespace

PointerHeap* PointerHeap_New(HeapComparator compare, size_t initialCapacity, size_t minimumCapacity,
                             double shrinkFactor) {
    const size_t capacity = std::bit_ceil(std::max(initialCapacity, minimumCapacity));
    // An initial capacity of 10 with a minimum of 2 is rounded up to 16, and a factor of 0.5 gives
    // a threshold of 4. A removal that leaves 3 items then halves the capacity.
    const auto threshold = static_cast<size_t>(std::ceil(shrinkFactor * static_cast<double>(capacity) / 2));
    auto* heap = new PointerHeap{.compare = compare, .minimumCapacity = minimumCapacity, .shrinkThreshold = threshold};
    heap->items.reserve(capacity);
    return heap;
}

void PointerHeap_Free(PointerHeap* heap) {
    delete heap;
}

void PointerHeap_Insert(PointerHeap* heap, HeapElement* element) {
    heap->items.push_back(element);
    Place(*heap, RaiseGap(*heap, heap->items.size() - 1, *element), element);
}

void PointerHeap_Remove(PointerHeap* heap, HeapElement* element) {
    HeapElement* last = heap->items.back();
    heap->items.pop_back();
    // If the element was itself the last, there is no gap to fill.
    if (last != element) {
        const size_t gap = LowerGap(*heap, element->heapIndex, *last);
        // The last element may come from another subtree and have to rise instead. In 1, 10, 2,
        // 11, 12, 3, removing 11 brings 3 to index 3, below 10, and it climbs to index 1.
        Place(*heap, RaiseGap(*heap, gap, *last), last);
    }
    ShrinkIfSparse(*heap);
}

bool PointerHeap_HasItems(const PointerHeap* heap) {
    return !heap->items.empty();
}

HeapElement* PointerHeap_Top(const PointerHeap* heap) {
    return heap->items.front();
}

HeapElement* PointerHeap_Pop(PointerHeap* heap) {
    HeapElement* top = PointerHeap_Top(heap);
    PointerHeap_Remove(heap, top);
    return top;
}
