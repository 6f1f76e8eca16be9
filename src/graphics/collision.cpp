/*
 * Finds the first moment at which two moving frames touch, pixel against pixel. Frames_Collide
 * treats the frames as boxes to find the sub-steps that can bring them together, and returns 0
 * without walking if there are none. Frames_CollideStep then moves one Walker per object through
 * that stretch and tests after each pixel move. The walkers leave contact-free corners in the
 * paths and labels in the tracks; on contact Frames_Collide turns the corners back into hot spot
 * positions.
 */
#include "graphics/collision.h"

#include "graphics/context.h"
#include "graphics/image.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

constexpr int kSubSteps = 256;

/// The stretch of a relative motion along which two boxes overlap, widened by a pixel at each end.
struct Overlap {
    int64_t first;
    int64_t last;
    int64_t travel; ///< The length of the whole motion.
};

/// `gap` is from A's corner to B's and `motion` is A's relative to B. Nothing when the boxes never meet on this axis.
std::optional<Overlap> OverlapOnAxis(int gap, int sizeA, int sizeB, int motion) {
    // The boxes share pixels while A's displacement is between nearest and farthest, both
    // included. A gap of 10, two boxes 4 wide and a motion of 20 give 7 and 13, so the result is 6
    // to 14 of 20.
    const int nearest = gap - sizeA + 1;
    const int farthest = gap + sizeB - 1;
    if ((nearest > 0 && motion < nearest) || (farthest < 0 && motion > farthest))
        return std::nullopt;

    const int travel = std::abs(motion);
    const int first = motion >= 0 ? nearest : -farthest;
    const int last = motion >= 0 ? farthest : -nearest;
    return Overlap{std::max(first, 0) - 1, std::min(last, travel) + 1, travel};
}

// Brings both stretches to one denominator, so nothing is rounded: 6 to 14 of 20 and -1 to 5 of 10
// give 60 to 100 of 200. An axis without travel overlaps throughout and sets no limit.
Overlap OverlapOnBothAxes(const Overlap& x, const Overlap& y) {
    if (x.travel == 0)
        return y;
    if (y.travel == 0)
        return x;
    return {std::max(x.first * y.travel, y.first * x.travel), std::min(x.last * y.travel, y.last * x.travel),
            x.travel * y.travel};
}

struct LabelRange {
    int64_t first = 0;
    int64_t last = 0;
};

// Walking starts testing at first; last is the final label from which another sub-step is taken.
// For 60 to 100 of 200 and maxSteps 257 they are 15360 / 200 = 76 and 25799 / 200 - 1 = 127.
// Without relative motion both are 0 and only the start position is tested.
LabelRange LabelsOf(const Overlap& overlap, int maxSteps) {
    const int64_t travel = overlap.travel;
    if (travel == 0)
        return {};
    const int64_t first = overlap.first * kSubSteps;
    const int64_t last = overlap.last * kSubSteps;
    const bool endsEarly = overlap.last < travel && last < maxSteps * travel;
    return {first < travel ? 0 : first / travel, (endsEarly ? (last + travel - 1) / travel : maxSteps) - 1};
}

/// Moves one object along its path, a pixel at a time at most.
class Walker {
public:
    Walker(CollisionTrack& ofTrack, CollisionPath& onPath)
        : track(ofTrack), path(onPath), corner(onPath.corner),
          speed(std::max(std::abs(onPath.motion.x), std::abs(onPath.motion.y))), errorX(speed), errorY(speed) {}

    /// Takes one sub-step; true when the object moved.
    bool step() {
        // At speed 128 the object moves every second sub-step; at speed 0 it never gets past the
        // test below.
        fraction += speed;
        if (fraction < kSubSteps)
            return false;
        // The accumulator is eight bits wide, so no object covers more than 256 pixels in a move.
        fraction %= kSubSteps;
        corner += {stepOnAxis(errorX, path.motion.x), stepOnAxis(errorY, path.motion.y)};
        moved = true;
        return true;
    }

    void markFree(int label) {
        path.corner = corner;
        track.step = static_cast<uint16_t>(label);
        moved = false;
    }

    void markFreeIfMoved(int label) {
        if (moved)
            markFree(label);
    }

    bool touches(const Walker& other) const {
        const Frame& mine = *track.start.frame;
        const Frame& theirs = *other.track.start.frame;
        Rect common;
        return IntersectRect({corner, mine.size}, {other.corner, theirs.size}, common) != 0 && mine.image != nullptr &&
               theirs.image != nullptr &&
               PGX_DrawImage_Intersect(*mine.image, corner, *theirs.image, other.corner, common);
    }

private:
    // Spreads the shorter axis evenly over the moves. For a motion of (4, 2) speed is 4: x moves
    // every time, while errorY falls from 4 to 2 to 0, so y moves on the second and fourth.
    int stepOnAxis(int& error, int motion) const {
        error -= std::abs(motion);
        if (error > 0)
            return 0;
        error += speed;
        return motion < 0 ? -1 : 1;
    }

    CollisionTrack& track;
    CollisionPath& path;
    Point corner;
    int speed;
    int errorX;
    int errorY;
    int fraction = 0;
    // Stays set until the new position is marked free, so an object that stood still keeps its
    // earlier label.
    bool moved = false;
};

CollisionPath PathOf(const CollisionTrack& track) {
    return {track.start.origin - track.start.frame->hotSpot, track.end - track.start.origin};
}

} // namespace

int Frames_CollideStep(CollisionTrack& a, CollisionPath& pathA, CollisionTrack& b, CollisionPath& pathB, int first,
                       int last) {
    if (a.start.frame == nullptr || b.start.frame == nullptr)
        return 0;
    Walker walkerA{a, pathA};
    Walker walkerB{b, pathB};

    int label = kCollisionAtStart;
    for (; label < first; ++label) {
        walkerA.step();
        walkerB.step();
    }
    // The box calculation has ruled out contact up to here, so the position counts as free
    // untested.
    if (first > 0) {
        walkerA.markFree(label);
        walkerB.markFree(label);
    } else if (walkerA.touches(walkerB)) {
        return label;
    }

    while (label <= last) {
        const bool movedA = walkerA.step();
        const bool movedB = walkerB.step();
        ++label;
        if (!movedA && !movedB)
            continue;
        // Returning before the marks below leaves corners and steps at the last free position.
        if (walkerA.touches(walkerB))
            return label;
        walkerA.markFreeIfMoved(label);
        walkerB.markFreeIfMoved(label);
    }
    return 0;
}

int Frames_Collide(CollisionTrack& a, CollisionTrack& b, int maxSteps) {
    if (CurrentContext == nullptr || maxSteps <= 0)
        return 0;
    a.step = 0;
    b.step = 0;
    if (a.start.frame == nullptr || b.start.frame == nullptr)
        return 0;

    const Frame& frameA = *a.start.frame;
    const Frame& frameB = *b.start.frame;
    CollisionPath pathA = PathOf(a);
    CollisionPath pathB = PathOf(b);
    const auto x = OverlapOnAxis(pathB.corner.x - pathA.corner.x, frameA.size.width, frameB.size.width,
                                 pathA.motion.x - pathB.motion.x);
    const auto y = OverlapOnAxis(pathB.corner.y - pathA.corner.y, frameA.size.height, frameB.size.height,
                                 pathA.motion.y - pathB.motion.y);
    if (!x || !y)
        return 0;

    const LabelRange labels = LabelsOf(OverlapOnBothAxes(*x, *y), std::min(maxSteps, kMaxCollisionSteps));
    if (labels.first > labels.last)
        return 0;
    const int contact =
        Frames_CollideStep(a, pathA, b, pathB, static_cast<int>(labels.first), static_cast<int>(labels.last));
    if (contact != 0) {
        a.end = pathA.corner + frameA.hotSpot;
        b.end = pathB.corner + frameB.hotSpot;
    }
    return contact;
}
