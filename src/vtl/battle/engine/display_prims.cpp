/*
 * Hands out drawing primitives from one fixed array, in which the free slots form a chain through
 * succ. The chain starts out empty, so ResetDisplayPrims has to run before the first allocation.
 */
#include "vtl/battle/engine/display_prims.h"

#include "support/log.h"

namespace {

PrimIndex FreePrimHead = kNoPrim;

} // namespace

void ResetDisplayPrims() {
    FreePrimHead = kNoPrim;
    // Counting down leaves slot 0 at the head, so a fresh pool gives out 0, 1, 2 and so on.
    for (int index = kDisplayPrimCount - 1; index >= 0; --index)
        ReleaseDisplayPrim(static_cast<PrimIndex>(index));
    DrawOrderList = {};
}

PrimIndex AllocDisplayPrim() {
    const PrimIndex index = FreePrimHead;
    if (index == kNoPrim)
        LogFatal("AllocElement: Out of display prims!");
    FreePrimHead = DisplayPrims[index].succ;
    DisplayPrims[index] = {};
    return index;
}

// Does not unlink: pred and succ are overwritten for the free chain, so the primitive must be in
// no list by then.
void ReleaseDisplayPrim(PrimIndex index) {
    DisplayPrims[index].pred = kNoPrim;
    DisplayPrims[index].succ = FreePrimHead;
    FreePrimHead = index;
}

void LinkDisplayPrim(PrimList& list, PrimIndex index, PrimIndex before) {
    // This slot holds the new primitive's predecessor until the last line makes it point at the
    // new primitive, so it has to be read first.
    PrimIndex& slotForPred = before == kNoPrim ? list.last : DisplayPrims[before].pred;
    DisplayPrim& prim = DisplayPrims[index];
    prim.pred = slotForPred;
    prim.succ = before;
    (prim.pred == kNoPrim ? list.first : DisplayPrims[prim.pred].succ) = index;
    slotForPred = index;
}
