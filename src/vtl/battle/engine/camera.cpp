/*
 * Picks a centre and a zoom that keep the ships in sight, and reports the result as a shift and a
 * kind of change. FollowShips derives both from the element queue; ComputeView eases them for a
 * lone ship, stores the zoom and the view's origin, and scrolls the background. The projection
 * functions then read that stored state. Both zoom modes share CurrentZoom on different scales, so
 * ZoomLimit has to match the mode in use.
 */
#include "vtl/battle/engine/camera.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/draw_mode.h"
#include "support/options.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/engine/element.h"
#include "vtl/battle/field/star_field.h"
#include "vtl/travel/hyperspace/hyperspace_view.h"

namespace {

constexpr int kMediumSmoothZoom = 2 * kClosestSmoothZoom;

/// How much nearer than necessary two ships must be before the stepped zoom closes in, so that it does not flicker.
constexpr Vec2 kZoomInMargin{96, 80};

// With one ship to follow the camera does not jump: it takes 75 frames to cross the arena.
constexpr Point kLonelyShiftLimit = SnapToPixel({kArenaWidth / 75, kArenaHeight / 75});
// Per call of ComputeView: going from 1024 to 256 takes 768 / 32 = 24 calls.
constexpr int kLonelyZoomInLimit = 32;

int ClosestZoom() {
    return IsZoomSmooth() ? kClosestSmoothZoom : 0;
}

/// The part of the arena that the play area shows.
Vec2 ViewSize(int zoom) {
    const Vec2 closest = Vec2{kPlayArea.width, kPlayArea.height} * kUnitsPerPixel;
    return IsZoomSmooth() ? closest * zoom / kClosestSmoothZoom : closest * (1 << zoom);
}

bool FitsView(Vec2 distance, int zoom) {
    return distance.x <= ViewSize(zoom).x && distance.y <= ViewSize(zoom).y;
}

int ChooseZoomStep(Vec2 distance) {
    int step = kFarthestZoomStep;
    while (step > 0 && FitsView(distance, step - 1))
        --step;
    // The margin applies just when closing in. A zoom above ZoomLimit is the mark left by
    // ResetCamera, not a view to hold on to, so it is passed over.
    if (step < CurrentZoom && CurrentZoom <= ZoomLimit && !FitsView(distance + kZoomInMargin, step))
        ++step;
    return IsFinalBattle() ? std::max(step, 1) : step;
}

/// Keeps the ships within the middle half of the view for as long as it can.
int ChooseSmoothZoom(Vec2 distance) {
    const Vec2 room = ViewSize(kFarthestSmoothZoom) / 2;
    // The axis that needs more room decides. Ships half of the farthest view apart give 1024, and
    // half that distance gives 512.
    const int zoom = std::max(distance.x * kFarthestSmoothZoom / room.x, distance.y * kFarthestSmoothZoom / room.y);
    return std::clamp(zoom, IsFinalBattle() ? kMediumSmoothZoom : kClosestSmoothZoom, kFarthestSmoothZoom);
}

void SetZoom(int zoom) {
    CurrentZoom = zoom;
    ViewOrigin = SnapToPixel(kArenaCentre - ViewSize(zoom) / 2);
}

} // namespace

bool IsZoomSmooth() {
    return opt_smoothmelee != BattleZoom::Step;
}

void ResetCamera() {
    ZoomLimit = IsZoomSmooth() ? kFarthestSmoothZoom : kFarthestZoomStep;
    // Gives 1280 or 3, beyond any zoom that can be chosen, so ComputeView sees a difference and
    // sets ViewOrigin through SetZoom.
    CurrentZoom = ZoomLimit + (IsZoomSmooth() ? kClosestSmoothZoom : 1);
}

int ChooseZoomLevel(Vec2 distance) {
    if (!IsCombat())
        return ClosestZoom();
    const Vec2 apart{std::abs(distance.x), std::abs(distance.y)};
    return IsZoomSmooth() ? ChooseSmoothZoom(apart) : ChooseZoomStep(apart);
}

ViewUpdate FollowShips() {
    Point centre = kArenaCentre;
    int zoom = CurrentZoom <= ZoomLimit ? CurrentZoom : ClosestZoom();
    int shipCount = 0;
    for (const Element& element : ElementQueue) {
        if (!element.isShip())
            continue;
        if (++shipCount == 1)
            centre = SnapToPixel(element.next.position);
        // For the first ship this is just what snapping cut off. For the second it is the whole
        // way between the two, across an edge if that is shorter, so the zoom follows from their
        // full distance while the centre moves half of it.
        const Vec2 toShip = WrappedDelta(centre, element.next.position);
        centre = SnapToPixel(centre + (toShip >> 1));
        zoom = ChooseZoomLevel(toShip);
    }
    return ComputeView(centre, zoom, shipCount);
}

ViewUpdate ComputeView(Point centre, int zoom, int shipCount) {
    ViewUpdate view{.shift = WrappedDelta(centre, kArenaCentre)};
    if (shipCount == 1) {
        view.shift.x = std::clamp<int>(view.shift.x, -kLonelyShiftLimit.x, kLonelyShiftLimit.x);
        view.shift.y = std::clamp<int>(view.shift.y, -kLonelyShiftLimit.y, kLonelyShiftLimit.y);
        // Without the test against ZoomLimit, the first zoom after a reset would creep in from
        // 1280.
        if (IsZoomSmooth() && CurrentZoom <= ZoomLimit)
            zoom = std::max(zoom, CurrentZoom - kLonelyZoomInLimit);
    }

    // A zoom takes precedence over a scroll, but the shift is still returned and must be applied.
    // Hyperspace flight counts as scrolled even when nothing shifts.
    if (zoom != CurrentZoom) {
        SetZoom(zoom);
        view.change = ViewChange::Zoomed;
    } else if (view.shift != Vec2{} || IsHyperspaceFlight()) {
        view.change = ViewChange::Scrolled;
    }

    if (IsHyperspaceFlight())
        ScrollUniverseView(view.shift);
    if (IsCombat() || IsHyperspaceFlight())
        ScrollStarField(view.change, view.shift);
    return view;
}

Point ProjectOffset(Vec2 offset, int depth) {
    // At zoom 512 an offset of 80 gives 80 * 256 / 2048 = 10 pixels, as stepped zoom 1 does with
    // 80 >> 3; a depth of 1 halves that to 5.
    if (IsZoomSmooth())
        return Point{} + offset * kClosestSmoothZoom / (CurrentZoom * kUnitsPerPixel << depth);
    return Point{} + (offset >> (CurrentZoom + kPixelShift + depth));
}

int ZoomSizeIndex() {
    if (!IsZoomSmooth())
        return CurrentZoom;
    if (CurrentZoom < kMediumSmoothZoom)
        return 0;
    return CurrentZoom < kFarthestSmoothZoom ? 1 : 2;
}

int ZoomDrawScale() {
    // The shift makes up for the smaller pictures: at 512 the medium ones are drawn at full scale,
    // and at 768 at two thirds of it.
    return IsZoomSmooth() ? (kScaleIdentity * kClosestSmoothZoom << ZoomSizeIndex()) / CurrentZoom : kScaleIdentity;
}
