/*
 * Keeps the one landing cursor in a single struct that the functions share: its place, frame,
 * pulse and the map saved beneath it. PlaceLandingCursor sets the frame and pixel position that
 * saving and drawing use. A move therefore has to restore the old copy, place the cursor, save the
 * new spot and only then draw, or the copy would be of the wrong place or contain the cursor.
 */
#include "vtl/planets/scan/landing_cursor.h"

#include "graphics/context.h"
#include "graphics/drawing.h"
#include "graphics/frame.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/screen/status_graphics.h"

namespace {

constexpr int kCursorFrame = 105;
constexpr int kBrightestLevel = 26;
constexpr int kLevelStep = 2;
constexpr Ticks kPulseTicks = 52;

struct LandingCursor {
    LandingPoint point;
    Point position; ///< In pixels of the map window.
    Frame* frame = nullptr;
    SavedArea under;
    int level = 0;
    int step = -kLevelStep;
    // No point on the surface gives this position, so the first blink counts as a move.
    Point lastPosition{-1, -1};
    Ticks due = 0;
};

LandingCursor cursor;

Rect CursorRect() {
    const Point corner = cursor.position - Frame_GetHotSpot(cursor.frame);
    return {corner, cursor.frame ? cursor.frame->size : Extent{}};
}

void StampCursor(Color grey) {
    if (!cursor.frame)
        return;
    const Color oldColor = Context_SetFgColor(grey);
    Draw_FilledStamp({cursor.position, cursor.frame});
    Context_SetFgColor(oldColor);
}

} // namespace

LandingPoint LandingCursorPoint() {
    return cursor.point;
}

void PlaceLandingCursor(LandingPoint point) {
    // The status pictures are loaded again for every game, so the frame is looked up afresh.
    cursor.frame = MiscDataFrame ? Frame_AtIndex(MiscDataFrame, kCursorFrame) : nullptr;
    cursor.point = point;
    cursor.position = {point.x >> 2, point.y >> 2};
}

LandingPoint StepLandingPoint(LandingPoint point, int dx, int dy) {
    // The remainder of a negative number is negative in C++, hence the added width: x 2 with dx -1
    // gives -2, then kLandingWidth - 2.
    const int x = ((point.x + dx * kLandingStep) % kLandingWidth + kLandingWidth) % kLandingWidth;
    const int y = point.y + dy * kLandingStep;
    point.x = static_cast<std::int16_t>(x);
    if (y >= 0 && y < kLandingHeight)
        point.y = static_cast<std::int16_t>(y);
    return point;
}

void SaveUnderLandingCursor() {
    if (cursor.frame)
        cursor.under = SaveScreenArea(CursorRect());
}

void RestoreUnderLandingCursor() {
    cursor.under.restore();
}

void ForgetUnderLandingCursor() {
    cursor.under = SavedArea{};
}

void DrawLandingCursor() {
    if (cursor.frame)
        Draw_Stamp({cursor.position, cursor.frame});
}

// Widens five bits to eight by repeating the top three at the bottom: 26 gives 208 | 6 = 214.
int LandingCursorGrey(int level) {
    return level * 8 | level >> 2;
}

void BlinkLandingCursor(Ticks now) {
    if (cursor.position.x != cursor.lastPosition.x || cursor.position.y != cursor.lastPosition.y) {
        cursor.lastPosition = cursor.position;
        cursor.level = 0;
        cursor.step = -kLevelStep;
        cursor.due = now + kPulseTicks;
    } else {
        // The signed difference keeps the test right when the tick count wraps round.
        if (static_cast<std::int32_t>(now - cursor.due) < 0)
            return;
        // The pulse turns only on exactly 0 or 26, so kLevelStep must divide kBrightestLevel. The
        // step starts out negative because it is flipped here, at level 0, before its first use.
        if (cursor.level == 0 || cursor.level == kBrightestLevel)
            cursor.step = -cursor.step;
        cursor.level += cursor.step;
        const bool fellBehind = static_cast<std::int32_t>(now - cursor.due) > static_cast<std::int32_t>(kPulseTicks);
        // Counting from the old due time keeps the rate even. When more than a whole pulse late it
        // counts from now, so missed steps are not made up in a burst.
        cursor.due = (fellBehind ? now : cursor.due) + kPulseTicks;
    }
    const auto grey = static_cast<std::uint8_t>(LandingCursorGrey(cursor.level));
    StampCursor(Color{grey, grey, grey});
}
