/*
 * Foretells whether two elements meet, first by box arithmetic and then, if need be, by their
 * pictures. PredictCollision turns the relative travel of the pair into a range of frames on each
 * axis and intersects the two. Only with a zero margin does FirstTouch then step through the
 * frames that are left. WeaponWouldHit puts real shots, spawned from a copy of the shooter,
 * through the same test and releases them.
 */
#include "vtl/battle/pilot/prediction.h"

#include <algorithm>
#include <optional>

#include "vtl/battle/engine/collisions.h"
#include "vtl/battle/ship/combat_ship.h"

namespace {

constexpr int kHiddenTargetMargin = 160;

/// From the first to the last of something, both included.
struct Span {
    int first;
    int last;
};

/// How far `a` must move, along each axis and in relation to `b`, for their boxes to overlap.
struct Gap {
    Span x;
    Span y;
};

Gap GapBetween(const Element& a, const Element& b, int margin) {
    const Vec2 way = WrappedDelta(a.current.position, b.current.position);
    if (margin != 0)
        return {{way.x - margin, way.x + margin}, {way.y - margin, way.y + margin}};

    const Frame& frameA = *a.next.largeFrame();
    const Frame& frameB = *b.next.largeFrame();
    // The hot spots turn the way between the positions into the way between the top left corners.
    // The boxes overlap from `a`'s size short of that way to `b`'s size beyond it.
    const Point corners = PixelsToWorld(frameA.hotSpot - frameB.hotSpot);
    const auto axis = [](int betweenCorners, int sizeA, int sizeB) {
        return Span{betweenCorners - PixelsToWorld(sizeA), betweenCorners + PixelsToWorld(sizeB)};
    };
    return {axis(way.x + corners.x, frameA.size.width, frameB.size.width),
            axis(way.y + corners.y, frameA.size.height, frameB.size.height)};
}

/// The frames, counted from 0, in which an even move of `travel` over `frames` frames lies within the gap.
std::optional<Span> FramesWithin(Span gap, int travel, int frames) {
    // A move to the left or up is mirrored, so the tests below deal only with travel of 0 or more.
    if (travel < 0) {
        gap = {-gap.last, -gap.first};
        travel = -travel;
    }
    if (gap.last < 0 || gap.first > travel)
        return std::nullopt;
    // At rest the gap must hold 0 to get this far, so every frame fits. This also keeps 0 out of
    // the division.
    if (travel == 0)
        return Span{0, frames - 1};
    // A gap of 70 to 130 with a travel of 200 over 20 frames gives frames 7 to 13. The clamp
    // serves a gap that begins behind the start or ends beyond the travel.
    const auto frameOf = [&](int distance) { return std::clamp(distance * frames / travel, 0, frames - 1); };
    return Span{frameOf(gap.first), frameOf(gap.last)};
}

/// An element on its way, frame by frame.
class Course {
public:
    Course(const Element& element, Point start, int skippedFrames)
        : velocity{element.velocity}, position{start}, frame{element.next.largeFrame()} {
        position += StepVelocityXY(velocity, skippedFrames);
    }

    CollisionTrack step() {
        const Point start = position;
        position += StepVelocityXY(velocity, 1);
        return {.end = WorldToPixels(position), .start = {WorldToPixels(start), frame}};
    }

private:
    Velocity velocity;
    Point position;
    Frame* frame;
};

int FirstTouch(const Element& a, const Element& b, Span frames) {
    Course courseA{a, a.current.position, frames.first};
    // `b` is placed by the wrapped way from `a`, so that a pair on both sides of the world's seam
    // is stepped as neighbours.
    Course courseB{b, a.current.position + WrappedDelta(a.current.position, b.current.position), frames.first};
    for (int frame = frames.first; frame <= frames.last; ++frame) {
        CollisionTrack trackA = courseA.step();
        CollisionTrack trackB = courseB.step();
        if (frame == 0 && IsSparedAsNewborn(a, b))
            continue;
        if (Frames_Collide(trackA, trackB, kMaxCollisionSteps) != 0)
            return frame + 1;
    }
    return 0;
}

} // namespace

int PredictCollision(const Element& a, const Element& b, int frames, int margin) {
    for (const Element* element : {&a, &b})
        if (element->hasFiniteLife())
            frames = std::min<int>(frames, element->life);
    // The clamp in FramesWithin needs at least one frame, and without a margin both pictures are
    // dereferenced further on.
    if (frames <= 0 || (margin == 0 && !(a.next.largeFrame() && b.next.largeFrame())))
        return 0;

    const auto displacement = [frames](const Element& e) {
        return GetVelocityXY(e.velocity) * frames >> kVelocityShift;
    };
    const Vec2 travel = displacement(a) - displacement(b);
    const Gap gap = GapBetween(a, b, margin);
    const std::optional<Span> inX = FramesWithin(gap.x, travel.x, frames);
    const std::optional<Span> inY = FramesWithin(gap.y, travel.y, frames);
    if (!inX || !inY)
        return 0;
    // Both axes must fit in the same frame: 7 to 13 and 10 to 20 leave 10 to 13, which with a
    // margin returns 11.
    const Span overlap{std::max(inX->first, inY->first), std::min(inX->last, inY->last)};
    if (overlap.first > overlap.last)
        return 0;
    return margin != 0 ? overlap.first + 1 : FirstTouch(a, b, overlap);
}

bool WeaponWouldHit(const Element& shooter, const Element& target, int margin) {
    const auto spawnWeapon = DescriptorOf(shooter).callbacks.ship_spawn_weapon;
    if (!spawnWeapon)
        return false;
    // This also turns a margin of 0 into a test by distance, so the pictures no longer count.
    if (target.isHidden())
        margin += kHiddenTargetMargin;

    Element moved = shooter;
    moved.next.position = moved.current.position + StepVelocityXY(moved.velocity, 1);
    bool hits = false;
    for (Element* shot : spawnWeapon(moved)) {
        if (shot && !hits) {
            if (shot->isAppearing())
                PrimeElement(*shot);
            hits = PredictCollision(*shot, target, shot->life, margin) != 0;
        }
        // Released even after a hit is found, since these shots are not put in the ElementQueue as
        // LaunchSalvo does.
        ReleaseElement(shot);
    }
    return hits;
}
