#pragma once

#include <cstddef>

// A binary minimum heap of pointers to elements that know their place in it, so that any one can be removed.

/// The base of every element.
struct HeapElement {
    int heapIndex = -1;
};

/// Negative, zero or positive as `a` orders before, with or after `b`.
using HeapComparator = int (*)(const HeapElement& a, const HeapElement& b);

struct PointerHeap;

PointerHeap* PointerHeap_New(HeapComparator compare, size_t initialCapacity, size_t minimumCapacity,
                             double shrinkFactor);

/// Frees the heap but not its elements.
void PointerHeap_Free(PointerHeap* heap);

void PointerHeap_Insert(PointerHeap* heap, HeapElement* element);
void PointerHeap_Remove(PointerHeap* heap, HeapElement* element);
bool PointerHeap_HasItems(const PointerHeap* heap);

// The heap must not be empty.
HeapElement* PointerHeap_Top(const PointerHeap* heap);
HeapElement* PointerHeap_Pop(PointerHeap* heap);
