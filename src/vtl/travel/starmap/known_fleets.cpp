/*
 * Animates the races' spheres on the star map from their known position and strength to the
 * current ones. AnimateKnownFleets goes through the race list; MoveSphere and GrowSphere step the
 * known values themselves, ComputeSphereRects measures each step, and RedrawSphereRegion repaints
 * only the part of the chart concerned. One Animation is shared by the whole run, so a key press
 * also ends it for the races still to come, whose known values are then set directly.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "graphics/context.h"
#include "graphics/font.h"
#include "graphics/graphics_lock.h"
#include "vtl/content_handles.h"
#include "vtl/controls.h"
#include "vtl/core_content.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/state/fleet_records.h"
#include "vtl/state/game_state.h"
#include "vtl/travel/starmap/star_map.h"
#include "vtl/travel/starmap/star_map_state.h"

namespace {

/// By race. Three races have black spheres, which cannot be seen on the black chart; so it has always been.
constexpr std::array<Color, kSphereRaceCount> kSphereColors{{
    {0, 0, 132}, {0, 0, 0},    {0, 8, 255}, {115, 0, 115}, {0, 49, 66}, {0, 0, 0},    {99, 41, 0},    {99, 41, 0},
    {0, 49, 66}, {0, 49, 66},  {0, 0, 132}, {82, 0, 140},  {0, 49, 66}, {123, 0, 0},  {115, 0, 115},  {115, 0, 115},
    {99, 41, 0}, {82, 0, 140}, {0, 66, 0},  {123, 0, 0},   {0, 0, 0},   {49, 49, 49}, {165, 57, 255},
}};

/// A sphere's diameter, in universe units, for each unit of strength.
constexpr int kSphereUnitsPerStrength = 11;

constexpr int kLabelLift = 1;
constexpr Extent kLabelArea{50, 9};

/// How many steps of a walk pass between two redraws.
constexpr int kMoveStepsPerRedraw = 32;
// As in the walk, a step counts only when it changes the sphere on the screen.
constexpr int kGrowthStepsPerRedraw = 16;

const char* LabelText(const RaceListEntry& race) {
    return TextAt(race.strings, 1);
}

// The distance between two mapped points, in either order, because screen y runs against universe
// y. The minimum of 1 keeps a rectangle from being empty.
int SphereExtent(std::int64_t a, std::int64_t b) {
    const std::int64_t extent = std::llabs(a - b);
    return extent == 0 ? 1 : static_cast<int>(std::min<std::int64_t>(extent, INT16_MAX));
}

Rect SphereOf(Point known, std::uint16_t strength) {
    // Strength 100 gives a diameter of 1100 universe units. Mapping both that and 0 and taking the
    // difference cancels the view's centre, apart from rounding, and leaves the zoomed length.
    const std::int64_t diameter = std::int64_t{kSphereUnitsPerStrength} * strength;
    const int width = SphereExtent(MapUniverseToScreenX(diameter), MapUniverseToScreenX(0));
    const int height = SphereExtent(MapUniverseToScreenY(diameter), MapUniverseToScreenY(0));
    const Point centre = MapScreenPoint(known);
    return {{centre.x - (width >> 1), centre.y - (height >> 1)}, {width, height}};
}

Point LabelCentre(const Rect& sphere) {
    return {sphere.corner.x + sphere.extent.width / 2, sphere.corner.y + sphere.extent.height / 2 - kLabelLift};
}

/// Where the label moves so that it stays inside the window.
int KeptInside(int at, int size, int limit) {
    if (at <= 0)
        return 1;
    // With a limit of 100 and a size of 20, a label at 85 goes back to 79 and covers 79 to 98, so
    // one pixel stays free at the edge.
    if (at + size >= limit)
        return limit - size - 1;
    return at;
}

/// Whether the keys end the animation: a key that was down when it began counts only once it has been let go.
bool KeyCutsShort(bool& held) {
    if (held) {
        // The call that first finds the keys up only clears the flag; a press is reported by the
        // next call at the earliest.
        held = AnyKeyPressed();
        return false;
    }
    return AnyKeyPressed();
}

// The state of one run over all races. `held` starts as true, so a key still down from before
// cannot skip the animation.
struct Animation {
    bool held = true;
    bool skip = false;
    bool drawn = false;

    /// A key press cuts the rest short.
    void testKeys() {
        // Skipping also counts the chart as drawn, so a later drawOnce does nothing.
        if (KeyCutsShort(held))
            skip = drawn = true;
    }
    // Puts off the full chart until a race has something to animate; if none has, it is not drawn
    // here at all.
    void drawOnce() {
        if (!drawn)
            DrawStarMap(kChartOnly);
        drawn = true;
    }
};

/// The line steps of the autopilot's line, one universe unit at a time along the longer axis.
struct LineWalk {
    Point at;
    Point to;
    int sx;
    int sy;
    int dx;
    int dy;
    int most;
    // What is left on each axis before its next unit step. Starting both at half of `most` spreads
    // the shorter axis's steps evenly.
    int ex;
    int ey;
    int left;

    // Distances are doubled so that half of the longer one is a whole number. From (0, 0) to (4,
    // 2), dx is 8, dy 4 and `most` 8, which gives 4 steps: x moves in each, y in the first and
    // third, and the walk ends on the target. Equal points give no steps.
    LineWalk(Point from, Point target)
        : at(from), to(target), sx(target.x - from.x >= 0 ? 1 : -1), sy(target.y - from.y >= 0 ? 1 : -1),
          dx(2 * std::abs(target.x - from.x)), dy(2 * std::abs(target.y - from.y)), most(std::max(dx, dy)),
          ex(most / 2), ey(most / 2), left(most / 2) {}

    bool done() const { return left == 0; }
    // Call it only while done() is false: below 0 the counter would run on past the end.
    void step() {
        --left;
        ex -= dx;
        if (ex <= 0) {
            at.x = static_cast<std::int16_t>(at.x + sx);
            ex += most;
        }
        ey -= dy;
        if (ey <= 0) {
            at.y = static_cast<std::int16_t>(at.y + sy);
            ey += most;
        }
    }
};

void MoveSphere(RaceListEntry& race, int highlight, Animation& animation) {
    animation.drawOnce();
    Rect sphere;
    Rect box;
    ComputeSphereRects(sphere, box, race);
    Rect oldBox = box;
    bool redrawn = false;
    int stepsSinceRedraw = 0;
    LineWalk walk{race.knownPosition, race.position};
    while (!walk.done()) {
        const Point corner = sphere.corner;
        walk.step();
        // The race's own record is moved, as the sphere is measured from it.
        race.knownPosition = walk.at;
        ComputeSphereRects(sphere, box, race);
        // A step of less than a pixel leaves the corner in place.
        const bool moved = sphere.corner != corner;
        if (moved)
            ++stepsSinceRedraw;
        // The last step comes here whatever the count, so a walk of fewer than 32 visible steps
        // still reads the keys.
        if ((moved && stepsSinceRedraw == kMoveStepsPerRedraw) || walk.done()) {
            stepsSinceRedraw = 0;
            animation.testKeys();
            if (animation.skip)
                break;
            if (moved) {
                RedrawSphereRegion(box, oldBox, highlight);
                redrawn = true;
            }
        }
    }
    // Repaints without the highlight once the sphere has arrived.
    if (redrawn && !animation.skip)
        RedrawSphereRegion(box, oldBox, kChartOnly);
}

void GrowSphere(RaceListEntry& race, int highlight, Animation& animation) {
    animation.drawOnce();
    Rect sphere;
    Rect box;
    ComputeSphereRects(sphere, box, race);
    Rect oldBox = box;
    const Extent startSize = sphere.extent;
    bool redrawn = false;
    int stepsSinceRedraw = 0;
    // With both values 16 bits wide, counting by one is bound to reach the target, upwards or
    // downwards.
    const auto target = static_cast<std::uint16_t>(race.strength);
    while (race.knownStrength != target) {
        const int height = sphere.extent.height;
        race.knownStrength = static_cast<std::uint16_t>(race.knownStrength + (race.knownStrength < target ? 1 : -1));
        ComputeSphereRects(sphere, box, race);
        // True for a shrinking sphere too, as it only compares the heights.
        const bool grew = sphere.extent.height != height;
        if (grew)
            ++stepsSinceRedraw;
        if ((grew && stepsSinceRedraw == kGrowthStepsPerRedraw) || race.knownStrength == target) {
            stepsSinceRedraw = 0;
            animation.testKeys();
            if (animation.skip)
                break;
            if (grew) {
                RedrawSphereRegion(box, oldBox, highlight);
                redrawn = true;
            }
        }
    }
    // Width and height are rounded separately, so the width may have changed although no step led
    // to a redraw.
    if (!animation.skip && (redrawn || sphere.extent.width != startSize.width))
        RedrawSphereRegion(box, oldBox, kChartOnly);
}

} // namespace

// Races count from 0 here, while highlight numbers count from 1. A race outside the table gets
// black.
Color SphereColor(int race) {
    if (race < 0 || race >= kSphereRaceCount)
        return kBlack;
    return kSphereColors[static_cast<std::size_t>(race)];
}

Color LabelColor(Color sphere) {
    constexpr int kLift = 24;
    // The sum is an int and is capped before it can wrap: (165, 57, 255) becomes (189, 81, 255).
    const auto lift = [](std::uint8_t c) { return static_cast<std::uint8_t>(std::min(c + kLift, 255)); };
    return {lift(sphere.r), lift(sphere.g), lift(sphere.b)};
}

// Takes GraphicsMutex itself, since the animation measures without holding it, and puts the
// context's old font back.
Rect SphereLabelRect(const Rect& sphere, const RaceListEntry& race) {
    const MutexGuard graphics{GraphicsMutex};
    const ContextScope space{SpaceContext};
    Font* const old = Context_SetFont(TinyFont);
    TextRecord text{LabelCentre(sphere), LabelText(race), TextAlign::Center};
    Rect label{};
    Font_TextRect(text, label);
    Context_SetFont(old);
    label.corner = {KeptInside(label.corner.x, label.extent.width, kMapWidth),
                    KeptInside(label.corner.y, label.extent.height, kMapHeight)};
    return label;
}

void DrawSphereLabel(const Rect& sphere, const RaceListEntry& race, Color color) {
    TextRecord text{LabelCentre(sphere), LabelText(race), TextAlign::Center};
    Rect unmoved{};
    Font* const old = Context_SetFont(TinyFont);
    Font_TextRect(text, unmoved);
    Context_SetFont(old);
    const Rect label = SphereLabelRect(sphere, race);
    // The text is placed by its baseline, not by its corner, so the baseline is shifted by as much
    // as the label was moved to stay inside the window.
    text.baseline += label.corner - unmoved.corner;
    DrawPlainText(text, TinyFont, color);
}

// The sphere alone tells whether a step was visible; the box, with the label and one pixel more to
// the right and below, is what a redraw has to cover.
void ComputeSphereRects(Rect& sphere, Rect& box, const RaceListEntry& race) {
    sphere = SphereOf(race.knownPosition, race.knownStrength);
    UnionRect(sphere, SphereLabelRect(sphere, race), box);
    box.extent = {box.extent.width + 1, box.extent.height + 1};
}

void RedrawSphereRegion(const Rect& newBox, Rect& oldBox, int highlight) {
    // A fixed label area, centred across the box and ending at its middle line: a box at (100, 60)
    // of 40 by 20 puts it at (95, 61).
    const int labelX = newBox.corner.x + newBox.extent.width / 2 - kLabelArea.width / 2;
    const int labelY = newBox.corner.y + newBox.extent.height / 2 - kLabelArea.height;
    const Rect label{
        {std::clamp(labelX, 0, kMapWidth - kLabelArea.width), std::clamp(labelY, 0, kMapHeight - kLabelArea.height)},
        kLabelArea};
    Rect region;
    UnionRect(oldBox, label, region);
    UnionRect(region, newBox, region);
    // Remembered even when nothing is drawn below, so the next call covers the place of this one.
    oldBox = newBox;

    int left = region.corner.x;
    int top = region.corner.y;
    // The far edges are taken from the unclipped corner: a region at -10 of width 30 ends at 20,
    // and is 20 wide once its left edge is moved to 0.
    const int right = std::min(region.corner.x + region.extent.width, kMapWidth);
    const int bottom = std::min(region.corner.y + region.extent.height, kMapHeight);
    left = std::max(left, 0);
    top = std::max(top, 0);
    // Comes after the clipping, so `top` cannot turn negative. 7 becomes 6, and the area gains a
    // row because `bottom` stays.
    if (top % 2 != 0)
        --top;
    if (right <= left || bottom <= top)
        return;
    const Rect area{{left, top}, {right - left, bottom - top}};
    DrawStarMap(highlight, &area);
}

void AnimateKnownFleets() {
    DiscardPendingInput();
    Animation animation;
    int index = 0;
    for (RaceListEntry& race : GameState.global.raceList) {
        // Counted before any race is passed over, so the number keeps to the place in the list.
        const int highlight = ++index;
        // Asked for each race, so that letting go of a held key is noticed even while nothing
        // moves.
        if (!animation.skip)
            animation.testKeys();
        // A race with no known strength keeps its known position as well.
        if (race.knownStrength == 0 || highlight > kSphereRaceCount)
            continue;
        if (race.knownPosition != race.position && !animation.skip)
            MoveSphere(race, highlight, animation);
        // Set outright, because a skipped walk stops part-way. The growth that follows then
        // happens at the final place.
        race.knownPosition = race.position;
        const auto strength = static_cast<std::uint16_t>(race.strength);
        if (race.knownStrength != strength && !animation.skip)
            GrowSphere(race, highlight, animation);
        race.knownStrength = strength;
    }
}
