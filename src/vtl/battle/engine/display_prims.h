#pragma once

// The pool of display primitives: one for each element and one for each star.

#include <array>

#include "graphics/display_list.h"

inline constexpr int kDisplayPrimCount = 346;

inline std::array<DisplayPrim, kDisplayPrimCount> DisplayPrims{};

struct PrimList {
    PrimIndex first = kNoPrim;
    PrimIndex last = kNoPrim;
};

/// What the present frame draws, from the back to the front.
inline PrimList DrawOrderList;

/// Frees every primitive and empties DrawOrderList.
void ResetDisplayPrims();

/// A blank primitive of kind None. Running out is fatal.
PrimIndex AllocDisplayPrim();
void ReleaseDisplayPrim(PrimIndex index);

/// Links a primitive ahead of `before`, or at the end.
void LinkDisplayPrim(PrimList& list, PrimIndex index, PrimIndex before = kNoPrim);
