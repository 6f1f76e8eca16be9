#pragma once

// Pixel-exact collision of two moving frames. Network peers rely on every rounding in it being the same.

#include "graphics/frame.h"
#include "graphics/geometry.h"

/// A move is cut into 256 sub-steps. Label 1 is the start position, label k + 1 the position after k sub-steps.
constexpr int kCollisionAtStart = 1;
constexpr int kMaxCollisionSteps = 257;

/// The path of one object over one frame. Positions are those of the hot spot, in pixels.
struct CollisionTrack {
    uint16_t step = 0; ///< Out: the label at which the object last moved to a contact-free position.
    Point end;         ///< In: the position after the move. Out, on contact: the last contact-free position.
    Stamp start;       ///< The position before the move, and the frame shown.
};

/// The label of the first contact within maxSteps, or 0. Also 0 while no drawing context is current, or when a frame
/// is missing. Allocates nothing. The caller holds GraphicsMutex.
int Frames_Collide(CollisionTrack& a, CollisionTrack& b, int maxSteps);

/// The top-left corner of a frame, and how far it moves.
struct CollisionPath {
    Point corner;
    Point motion;
};

/// Walks both paths from label first to label last, and returns the label of the first contact or 0.
/// The paths' corners and the tracks' steps are left at the last contact-free positions.
int Frames_CollideStep(CollisionTrack& a, CollisionPath& pathA, CollisionTrack& b, CollisionPath& pathB, int first,
                       int last);
