/*
 * Paints the fixed frame from lists of rectangles in screen coordinates, one list per colour. The
 * full frame goes through DrawFrameParts; the status column alone is painted from the same lists
 * by FillInColumn, so a change to a list can show in both. Some rectangles overlap, which makes
 * the order of the layers part of the picture.
 */
#include "vtl/status/screen_frame.h"

#include <algorithm>
#include <array>
#include <span>

#include "graphics/context.h"
#include "graphics/display.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "vtl/core_content.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/status/flagship_panel.h"

namespace {

constexpr int W = ScreenWidth;
constexpr int H = ScreenHeight;

constexpr Color kFrameGrey{82, 82, 82};
constexpr Color kLightEdge{132, 132, 132};
constexpr Color kDarkEdge{66, 66, 66};
constexpr Color kBoxLight{0, 0, 115};
constexpr Color kBoxDark{0, 8, 231};
constexpr Color kBoxFill{0, 0, 165};

constexpr Rect kGreyAreas[] = {
    {{0, 0}, {W - 70, 9}}, {{0, 0}, {6, H - 2}}, {{0, H - 2}, {W - 70, 2}}, {{W - 70, 0}, {70, H}}};
constexpr Rect kBlackLines[] = {{{W - 65, 0}, {1, H}}, {{W - 64, 139}, {1, 1}}, {{W - 1, 139}, {1, 1}}};
constexpr Rect kLightLines[] = {
    {{6, 1}, {1, 8}},       {{W - 129, 1}, {1, 8}},     {{0, H - 1}, {W - 65, 1}},   {{W - 66, 0}, {1, H - 1}},
    {{W - 1, 0}, {1, 139}}, {{W - 64, H - 1}, {64, 1}}, {{W - 1, 140}, {1, H - 141}}};
constexpr Rect kDarkLines[] = {{{W - 140, 1}, {1, 8}},  {{W - 71, 1}, {1, 9}},    {{W - 71, 0}, {5, 1}},
                               {{0, 0}, {7, 1}},        {{W - 140, 0}, {12, 1}},  {{0, 1}, {1, H - 2}},
                               {{W - 64, 0}, {1, 139}}, {{W - 63, 139}, {62, 1}}, {{W - 64, 140}, {1, H - 140}}};

void Fill(std::span<const Rect> rects, Color color) {
    Context_SetFgColor(color);
    for (const Rect& rect : rects)
        Draw_FilledRect(rect);
}

/// The parts of the rectangles that lie in the status column, in the column's own coordinates. The frame's bevelled
/// boxes end before it.
void FillInColumn(std::span<const Rect> rects, Color color) {
    constexpr int kColumnLeft = W - kStatusStripWidth;
    Context_SetFgColor(color);
    for (const Rect& rect : rects) {
        // For a column 64 wide, the grey area from W - 70 with width 70 is cut on the left and
        // drawn from 0 with width 64; a rectangle that ends before the column is skipped.
        const int left = std::max<int>(rect.corner.x, kColumnLeft);
        const int right = rect.corner.x + rect.extent.width;
        if (right > left)
            Draw_FilledRect({{left - kColumnLeft, rect.corner.y}, {right - left, rect.extent.height}});
    }
}

/// Everything but the flagship's column, on the screen.
void DrawFrameParts() {
    // Grey goes first as the ground for the boxes, and the two upper boxes cover part of the
    // window box's top edge. The dark lines come last and win the corner pixel at (W - 64, H - 1)
    // from a light one.
    Fill(kGreyAreas, kFrameGrey);
    DrawBevelBox({{6, 9}, {W - 76, H - 11}}, 1, kLightEdge, kDarkEdge, kBlack);
    DrawBevelBox({{7, 0}, {W - 147, 10}}, 1, kBoxLight, kBoxDark, kBoxFill);
    DrawBevelBox({{W - 128, 0}, {57, 10}}, 1, kBoxLight, kBoxDark, kBoxFill);
    Fill(kBlackLines, kBlack);
    Fill(kLightLines, kLightEdge);
    Fill(kDarkLines, kDarkEdge);
}

} // namespace

void DrawScreenFrame() {
    const DrawBatch batch;
    DrawBareScreenFrame();
    // The bare frame paints over the column, so the gauges have to follow it.
    RedrawFlagshipPanel(PanelPart::Gauges);
}

void DrawBareScreenFrame() {
    const DrawBatch batch;
    {
        // This scope ends before SelectSpaceWindow, so that leaving it cannot undo the context
        // chosen there.
        const ContextScope screen{ScreenContext};
        DrawFrameParts();
    }
    SelectSpaceWindow();
}

void DrawEmptyStatusColumn() {
    const DrawBatch batch;
    const ContextScope status{StatusContext};
    FillInColumn(kGreyAreas, kFrameGrey);
    FillInColumn(kBlackLines, kBlack);
    FillInColumn(kLightLines, kLightEdge);
    FillInColumn(kDarkLines, kDarkEdge);
}

void DrawSpaceWindowBorder() {
    const ContextScope screen{ScreenContext};
    const DrawBatch batch;
    // These repeat the left, right and bottom edges of the first bevel box in DrawFrameParts (6 +
    // W - 76 - 1 = W - 71) and have to move with it.
    constexpr std::array<Rect, 1> kLit{{{{6, 9}, {1, H - 11}}}};
    constexpr std::array<Rect, 2> kShaded{{{{W - 71, 9}, {1, H - 11}}, {{6, H - 3}, {W - 76, 1}}}};
    Fill(kLit, kLightEdge);
    Fill(kShaded, kDarkEdge);
}
