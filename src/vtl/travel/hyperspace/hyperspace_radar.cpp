/*
 * Draws the radar's grid, flagship mark and border into the current context, and writes the
 * coordinates only when they change. The grid clears the box, so it comes first; the frame goes on
 * last, over any marks at the edge.
 */
#include "vtl/travel/hyperspace/hyperspace_radar.h"

#include <algorithm>

#include "graphics/context.h"
#include "graphics/drawing.h"
#include "graphics/frame.h"
#include "vtl/status/status_titles.h"
#include "vtl/travel/hyperspace/hyperspace_coords.h"
#include "vtl/travel/hyperspace/hyperspace_view.h"

namespace {

constexpr Color kGridColor{0, 132, 0};
constexpr Color kBorderLight{115, 115, 115};
constexpr Color kBorderDark{49, 49, 49};
constexpr Color kBorderCorner{66, 66, 66};
constexpr int kGridStep = 200;
constexpr int kUniverseSize = 10000;
// Lies outside the universe, so the first comparison after a reset always differs.
constexpr Point kNeverShown{-9999, -9999};

Point ShownCoordinates = kNeverShown;

int GridStart(int value) {
    // Rounds down to a grid line, so 1350 gives 1200, and anything below zero gives 0.
    return std::max(0, value) / kGridStep * kGridStep;
}

} // namespace

// Takes y before x, unlike Point. The lines stop at the universe's edges, so the space beyond
// stays bare.
void DrawRadarGrid(int universeY, int universeX, Point radarOrigin) {
    Context_Clear();
    Context_SetFgColor(kGridColor);
    const int x0 = GridStart(universeX - kRadarSpan.width / 2);
    const int x1 = std::min(kUniverseSize, universeX + kRadarSpan.width / 2);
    const int y0 = GridStart(universeY - kRadarSpan.height / 2);
    const int y1 = std::min(kUniverseSize, universeY + kRadarSpan.height / 2);
    // The larger universe y is the top, since y runs upward in the universe and downward on the
    // screen.
    const int top = RadarPoint({0, y1}, radarOrigin).y;
    const int bottom = RadarPoint({0, y0}, radarOrigin).y;
    const int left = RadarPoint({x0, 0}, radarOrigin).x;
    const int right = RadarPoint({x1, 0}, radarOrigin).x;
    for (int x = x0; x <= x1; x += kGridStep) {
        const int column = RadarPoint({x, 0}, radarOrigin).x;
        Draw_Line({{column, top}, {column, bottom}});
    }
    for (int y = y0; y <= y1; y += kGridStep) {
        const int row = RadarPoint({0, y}, radarOrigin).y;
        Draw_Line({{left, row}, {right, row}});
    }
}

void DrawRadarFrame() {
    Draw_Stamp({kRadarFlagship, Frame_AtIndex(HyperspaceGraphics.ambient.large, kRadarFlagshipFrame)});
    const int right = kRadarBox.width - 1;
    const int bottom = kRadarBox.height - 1;
    Context_SetFgColor(kBorderLight);
    // The lines stop short of the two corners where light meets dark, and those get a colour of
    // their own.
    Draw_Line({{0, 0}, {right - 1, 0}});
    Draw_Line({{0, 1}, {0, bottom - 1}});
    Context_SetFgColor(kBorderDark);
    Draw_Line({{1, bottom}, {right, bottom}});
    Draw_Line({{right, 1}, {right, bottom - 1}});
    Context_SetFgColor(kBorderCorner);
    Draw_Point({right, 0});
    Draw_Point({0, bottom});
}

void ForgetShownCoordinates() {
    ShownCoordinates = kNeverShown;
}

void DrawShownCoordinates(Point universe) {
    if (universe == ShownCoordinates)
        return;
    ShownCoordinates = universe;
    DrawStarCoordinates(universe);
}
