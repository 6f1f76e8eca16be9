/*
 * Paints the chart in layers, from the background through fuel range, grid, spheres and stars to
 * the autopilot line, with the cursor stamped last. DrawStarMap frames this work: it takes the
 * lock, selects the space window, limits drawing to an area if one is given and runs a pending
 * cross-fade. It then saves the cursor-free chart to the extra screen, from which EraseMapCursor
 * later repairs the spot under the cursor. Positions go through the projection for the current
 * MapView, so the saved copy is good only until the view changes.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "graphics/screen.h"
#include "vtl/core_content.h"
#include "vtl/screen/clipped_ellipse.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/starmap/star_map.h"
#include "vtl/travel/starmap/star_map_state.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

constexpr Color kHyperspaceChart = kBlack;
constexpr Color kHyperspaceGrid{0, 0, 57};
constexpr Color kQuasispaceChart{0, 66, 0};
constexpr Color kQuasispaceGrid{0, 90, 0};
constexpr Color kFuelRange{24, 24, 24};
constexpr Color kAutopilotLine{33, 33, 255};

constexpr int kGridStep = 500;
constexpr int kUniverseSide = 10000;

/// Beyond this many pixels across, the fuel range holds the whole window wherever the flagship is, and cannot be
/// given as a rectangle of 16-bit extents either.
constexpr std::int64_t kWindowInsideRange = 16384;

constexpr Point kEncounterStar{6134, 5900};
constexpr int kQuasispaceStarFrame = 7;
constexpr int kEncounterStarFrame = 13;
constexpr int kPortalFrame = 7;

bool HasAutopilotTarget() {
    const Point target = GameState.global.location.autopilotTarget;
    return target.x != -1 && target.y != -1;
}

void DrawFuelRange() {
    const std::int64_t fuel = GameState.flagship.fuel;
    if (fuel == 0 || InQuasispace())
        return;
    // Fuel is measured in universe units here, so 2 * fuel is the diameter of the range.
    // Subtracting the projection of 0 leaves a pure length, whatever the chart's centre; y needs
    // the absolute value because it runs the other way on screen.
    const std::int64_t width = std::llabs(MapUniverseToScreenX(2 * fuel) - std::int64_t{MapUniverseToScreenX(0)});
    const std::int64_t height = std::llabs(MapUniverseToScreenY(2 * fuel) - std::int64_t{MapUniverseToScreenY(0)});
    Context_SetFgColor(kFuelRange);
    if (width > kWindowInsideRange || height > kWindowInsideRange) {
        Draw_FilledRect({{0, 0}, {kMapWidth, kMapHeight}});
        return;
    }
    const Point flagship = MapScreenPoint(FlagshipUniversePoint());
    const auto w = static_cast<int>(width);
    const auto h = static_cast<int>(height);
    FillClippedEllipse({{flagship.x - (w >> 1), flagship.y - (h >> 1)}, {w, h}});
}

void DrawGrid(Color color) {
    Context_SetFgColor(color);
    const int left = MapUniverseToScreenX(0);
    const int top = MapUniverseToScreenY(kUniverseSide);
    for (int v = kUniverseSide; v >= 0; v -= kGridStep) {
        // The chart doubles in size with each zoom level, so the lines do too: at zoom 2 each is
        // four window widths or heights long.
        Draw_FilledRect({{left, MapUniverseToScreenY(v)}, {kMapWidth << MapView.zoom, 1}});
        Draw_FilledRect({{MapUniverseToScreenX(v), top}, {1, kMapHeight << MapView.zoom}});
    }
}

bool Overlaps(const Rect& a, const Rect& b) {
    Rect common;
    return IntersectRect(a, b, common) != 0;
}

void DrawSpheres(int highlight, const Rect* area) {
    int race = 0;
    for (const RaceListEntry& entry : GameState.global.raceList) {
        // Counted before any entry is skipped, so that the index stays the race's number.
        // Highlight 1 therefore whitens race 0, and kChartOnly matches no race at all.
        const int index = race++;
        if (entry.knownStrength == 0 || index >= kSphereRaceCount)
            continue;
        Rect sphere;
        Rect box;
        ComputeSphereRects(sphere, box, entry);
        if (sphere.corner.x >= kMapWidth || sphere.corner.y >= kMapHeight ||
            sphere.corner.x + sphere.extent.width <= 0 || sphere.corner.y + sphere.extent.height <= 0)
            continue;
        // Tests the box rather than the sphere, so that a label reaching into the area is redrawn
        // even when its sphere lies outside.
        if (area != nullptr && !Overlaps(box, *area))
            continue;
        const Color color = highlight == index + 1 ? kWhite : SphereColor(index);
        Context_SetFgColor(color);
        DrawClippedEllipse(sphere, 0);
        DrawSphereLabel(sphere, entry, LabelColor(color));
    }
}

void DrawStars() {
    const auto catalogue = StarCatalogue();
    const bool quasispace = InQuasispace();
    // The quasispace stars follow the hyperspace ones in the catalogue, with one record between
    // them that is passed over.
    const auto first = quasispace ? catalogue.begin() + kHyperspaceStarCount + 1 : catalogue.begin();
    const auto end = first + (quasispace ? kQuasispaceStarCount : kHyperspaceStarCount);
    for (auto star = first; star != end; ++star) {
        // The pictures come in groups of six colours per size: size 2 with colour 1 gives frame
        // 13.
        int frame = static_cast<int>(StarSizeOf(*star)) * 6 + StarColor(*star);
        if (quasispace)
            frame = Point{star->x, star->y} == kEncounterStar ? kEncounterStarFrame : kQuasispaceStarFrame;
        Draw_Stamp({MapScreenPoint({star->x, star->y}), MapPicture(kFirstStarPicture + frame)});
    }
    if (GetState(State::PortalOpen) != 0)
        Draw_Stamp({MapScreenPoint(MapPortalPoint()), MapPicture(kFirstStarPicture + kPortalFrame)});
}

void PlotPixel(Point pixel, void* /*user*/) {
    Draw_Point(pixel);
}

void DrawChart(int highlight, const Rect* area) {
    const bool quasispace = InQuasispace();
    ClearToColor(quasispace ? kQuasispaceChart : kHyperspaceChart);
    if (highlight == kNoHighlight)
        DrawFuelRange();
    DrawGrid(quasispace ? kQuasispaceGrid : kHyperspaceGrid);
    if (!quasispace)
        DrawSpheres(highlight, area);
    DrawStars();
    if (highlight == kNoHighlight && HasAutopilotTarget()) {
        Context_SetFgColor(kAutopilotLine);
        PlotAutopilotLine(GameState.global.location.autopilotTarget, PlotPixel, nullptr);
    }
}

} // namespace

Frame* MapPicture(int index) {
    return MiscDataFrame ? Frame_AtIndex(MiscDataFrame, index) : nullptr;
}

void DrawStarMap(int highlight, const Rect* area, bool withCursor) {
    const MutexGuard graphics{GraphicsMutex};
    const ContextScope space{SpaceContext};
    SelectSpaceWindow();
    // The cross-fade needs the outgoing picture, so it is copied before the new chart is drawn
    // over it.
    if (MapTransitionPending)
        Screen_CopyToTransition(nullptr);
    {
        DrawBatch batch;
        if (area != nullptr) {
            const AreaClip clip{*area};
            DrawChart(highlight, area);
        } else {
            DrawChart(highlight, nullptr);
        }
    }
    if (MapTransitionPending) {
        Screen_StartTransition(kCrossFade, &kSpaceWindow);
        MapTransitionPending = false;
    }
    if (highlight == kNoHighlight && withCursor) {
        const DrawBatch batch;
        // Saved while the chart is still free of the cursor. A call with a highlight or without
        // `withCursor` leaves the older copy in place, so the chart must be saved again before the
        // cursor next moves.
        Screen_SaveToExtra(&kSpaceWindow);
        DrawMapCursor(MapScreenPoint(MapView.cursor));
    }
}

void DrawMapCursor(Point screen) {
    const ContextScope space{SpaceContext};
    SelectSpaceWindow();
    Draw_Stamp({screen, MapPicture(kMapCursorPicture)});
}

void EraseMapCursor(Point screen) {
    Frame* const cursor = MapPicture(kMapCursorPicture);
    if (cursor == nullptr)
        return;
    // The hot spot is the cursor's reference point, so the picture's corner lies before it. The
    // rectangle is then cut to the window: a corner at x = -3 with width 9 leaves columns 0 to 5.
    // A cursor wholly outside leaves nothing to restore.
    const Point corner = screen - Frame_GetHotSpot(cursor);
    const int left = std::clamp<int>(corner.x, 0, kMapWidth);
    const int top = std::clamp<int>(corner.y, 0, kMapHeight);
    const int right = std::clamp<int>(corner.x + cursor->size.width, 0, kMapWidth);
    const int bottom = std::clamp<int>(corner.y + cursor->size.height, 0, kMapHeight);
    if (right <= left || bottom <= top)
        return;
    const Rect area{kSpaceWindow.corner + Point{left, top}, {right - left, bottom - top}};
    Screen_RestoreFromExtra(&area);
}

// Steps along the longer axis, with one error term per axis, and plots every second pixel. The
// step count is rounded down to an even number, so the first step is a gap and the flagship's own
// pixel stays free. From (0, 0) to (4, 2) it plots (1, 1) and (3, 2). When both ends share a
// pixel, nothing is plotted.
void PlotAutopilotLine(Point target, void (*plot)(Point pixel, void* user), void* user) {
    const Point from = MapScreenPoint(FlagshipUniversePoint());
    const Point to = MapScreenPoint(target);
    int x = from.x;
    int y = from.y;
    const int sx = to.x - x >= 0 ? 1 : -1;
    const int sy = to.y - y >= 0 ? 1 : -1;
    const int dx = 2 * std::abs(to.x - x);
    const int dy = 2 * std::abs(to.y - y);
    const int most = std::max(dx, dy);
    int ex = most / 2;
    int ey = most / 2;
    for (int n = (most / 2) & ~1; n != 0;) {
        --n;
        if (n % 2 == 0)
            plot({x, y}, user);
        ex -= dx;
        if (ex <= 0) {
            x += sx;
            ex += most;
        }
        ey -= dy;
        if (ey <= 0) {
            y += sy;
            ey += most;
        }
    }
}
