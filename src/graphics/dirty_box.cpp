#include "graphics/dirty_box.h"

#include <algorithm>

namespace {

Rect screen;
Rect clip;
std::optional<Rect> box;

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
    const Rect pixel{{ClampToRun(x, clip.corner.x, clip.right(), screen.extent.width),
                      ClampToRun(y, clip.corner.y, clip.bottom(), screen.extent.height)},
                     {1, 1}};
    if (box)
        UnionRect(*box, pixel, *box);
    else
        box = pixel;
}

void BBox_addRect(const Rect& rect) {
    BBox_addPoint(rect.corner.x, rect.corner.y);
    BBox_addPoint(rect.right(), rect.bottom());
}

void BBox_addCanvasAt(const PGX_Canvas* canvas, int x, int y) {
    BBox_addRect({{x, y}, PGX_DrawCanvas_GetExtent(canvas)});
}

std::optional<Rect> BBox_get() {
    return box;
}
