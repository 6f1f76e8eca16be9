#include "graphics/dirty_box.h"

#include <algorithm>
#include <array>

namespace {

Rect screen;
Rect clip;
std::optional<Rect> box;
std::array<Rect, kDirtyAreaLimit> areas;
int areaCount = 0;

/// Whether two rects overlap or touch, so that one rect holds both with little to spare.
bool Adjoin(const Rect& a, const Rect& b) {
    return a.corner.x <= b.right() + 1 && b.corner.x <= a.right() + 1 && a.corner.y <= b.bottom() + 1 &&
           b.corner.y <= a.bottom() + 1;
}

int Size(const Rect& rect) {
    return rect.extent.width * rect.extent.height;
}

Rect Union(const Rect& a, const Rect& b) {
    Rect both;
    UnionRect(a, b, both);
    return both;
}

void AddArea(Rect rect) {
    // An area that the new one meets is taken into it, and so on for the grown one.
    for (int i = 0; i < areaCount;) {
        if (Adjoin(areas[i], rect)) {
            rect = Union(areas[i], rect);
            areas[i] = areas[--areaCount];
            i = 0;
        } else {
            ++i;
        }
    }
    if (areaCount < kDirtyAreaLimit) {
        areas[areaCount++] = rect;
        return;
    }
    // No room: it joins the area that grows least by it.
    Rect* best = &areas[0];
    for (Rect& area : std::span{areas.data(), static_cast<std::size_t>(areaCount)})
        if (Size(Union(area, rect)) - Size(area) < Size(Union(*best, rect)) - Size(*best))
            best = &area;
    *best = Union(*best, rect);
}

/// Within the run, which may be empty or start off the screen, and in any case on the screen.
int ClampToRun(int value, int first, int last, int screenSize) {
    return std::max(0, std::min({std::max(value, first), last, screenSize - 1}));
}

} // namespace

void BBox_init(int width, int height) {
    screen = {{0, 0}, {width, height}};
    clip = screen;
    BBox_reset();
}

void BBox_reset() {
    box.reset();
    areaCount = 0;
}

void BBox_setClip(const Rect* rect) {
    if (rect == nullptr) {
        clip = screen;
        return;
    }
    clip.corner = {std::max<int>(rect->corner.x, 0), std::max<int>(rect->corner.y, 0)};
    clip.extent = {std::min<int>(rect->extent.width, screen.extent.width - clip.corner.x),
                   std::min<int>(rect->extent.height, screen.extent.height - clip.corner.y)};
}

void BBox_addPoint(int x, int y) {
    BBox_addRect({{x, y}, {1, 1}});
}

void BBox_addRect(const Rect& rect) {
    const Point first{ClampToRun(rect.corner.x, clip.corner.x, clip.right(), screen.extent.width),
                      ClampToRun(rect.corner.y, clip.corner.y, clip.bottom(), screen.extent.height)};
    const Point last{ClampToRun(rect.right(), clip.corner.x, clip.right(), screen.extent.width),
                     ClampToRun(rect.bottom(), clip.corner.y, clip.bottom(), screen.extent.height)};
    const Rect clamped = Union({first, {1, 1}}, {last, {1, 1}});
    box = box ? Union(*box, clamped) : clamped;
    AddArea(clamped);
}

void BBox_addCanvasAt(const PGX_Canvas* canvas, int x, int y) {
    BBox_addRect({{x, y}, PGX_DrawCanvas_GetExtent(canvas)});
}

std::optional<Rect> BBox_get() {
    return box;
}

std::span<const Rect> BBox_areas() {
    return {areas.data(), static_cast<std::size_t>(areaCount)};
}
