/*
 * Draws bevelled boxes and text on the current context, and sets up contexts, clips and saved
 * pixels for other screens. An AreaClip remembers a clip rect and an origin but not whose they
 * are, so the same context must be current when it ends as when it began. Copied pixels belong to
 * a SavedArea from SaveScreenArea until it is destroyed or moved from.
 */
#include "vtl/screen/screen_drawing.h"

#include <utility>

#include "graphics/context.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "graphics/graphics_lock.h"
#include "vtl/content_handles.h"
#include "vtl/core_content.h"

namespace {

constexpr int kWidestBevel = 2;

void DrawBevelRing(const Rect& ring, Color light, Color dark) {
    const auto [width, height] = ring.extent;
    Context_SetFgColor(light);
    Draw_FilledRect({ring.corner, {width, 1}});
    Draw_FilledRect({ring.corner, {1, height}});
    Context_SetFgColor(dark);
    // The dark right edge starts one row down, so the top right pixel stays light; the bottom row
    // then covers the last pixel of the light left edge.
    Draw_FilledRect({{ring.right(), ring.corner.y + 1}, {1, height - 1}});
    Draw_FilledRect({{ring.corner.x, ring.bottom()}, {width, 1}});
}

} // namespace

void DrawBevelBox(const Rect& rect, int border, Color light, Color dark, std::optional<Color> fill) {
    // On a 20 by 10 box, an edge of 2 draws rings of 20 by 10 and 18 by 8 and leaves 16 by 6 to
    // fill. An edge of 0 fills that same 16 by 6.
    for (int ring = 0; ring < border; ++ring)
        DrawBevelRing(InsetRect(rect, ring), light, dark);
    if (fill) {
        Context_SetFgColor(*fill);
        Draw_FilledRect(InsetRect(rect, border == 0 ? kWidestBevel : border));
    }
}

SavedArea::SavedArea(Point at, Frame* pixels) : corner(at), copy(pixels) {}

SavedArea::SavedArea(SavedArea&& other) noexcept : corner(other.corner), copy(std::exchange(other.copy, nullptr)) {}

SavedArea& SavedArea::operator=(SavedArea&& other) noexcept {
    corner = other.corner;
    // The old copy passes to the other object, whose destructor frees it.
    std::swap(copy, other.copy);
    return *this;
}

SavedArea::~SavedArea() {
    FreeFrames(copy);
}

void SavedArea::restore() const {
    if (copy)
        Draw_Stamp({corner, copy});
}

SavedArea SaveScreenArea(std::optional<Rect> area) {
    return {area ? area->corner : Point{}, FrameSet_FirstFrame(Context_CopyRectToFrame(area ? &*area : nullptr))};
}

AreaClip::AreaClip(const Rect& area) {
    Context_GetClipRect(whole);
    Rect visible{};
    IntersectRect({whole.corner + area.corner, area.extent}, whole, visible);
    Context_SetClipRect(&visible);
    // With the whole clip at (7, 10) and an area at (20, 30), the clip starts at (27, 40) and the
    // origin becomes (-20, -30), so a point drawn at (20, 30) still lands on (27, 40).
    origin = Context_SetOrigin(visible.empty() ? whole.corner : whole.corner - visible.corner);
}

AreaClip::~AreaClip() {
    Context_SetOrigin(origin);
    Context_SetClipRect(&whole);
}

// The member switches to MessageContext before the body runs, so the caller's context keeps its
// own frame and clip.
FrameDrawing::FrameDrawing(Frame* target) : context(MessageContext) {
    Context_SetFrame(target);
    Context_SetClipRect(nullptr);
}

void SelectSpaceWindow() {
    Context_MakeCurrent(SpaceContext);
    Context_SetFrame(ScreenFrame);
    Context_SetClipRect(&kSpaceWindow);
}

void DrawPlainText(const TextRecord& text, Font* font, Color color) {
    DrawEffectText(text, font, nullptr, color);
}

void DrawEffectText(const TextRecord& text, Font* font, Frame* effect, Color color) {
    Font* const oldFont = Context_SetFont(font);
    Frame* const oldEffect = Context_SetFontEffect(effect);
    const Color oldColor = Context_SetFgColor(color);
    Font_DrawText(text);
    Context_SetFgColor(oldColor);
    Context_SetFontEffect(oldEffect);
    Context_SetFont(oldFont);
}

void ClearToColor(Color color) {
    Context_SetBgColor(color);
    Context_Clear();
}

DrawContext* NewScreenContext(const Rect* clip) {
    MutexGuard graphics{GraphicsMutex};
    DrawContext* context = Context_New();
    ContextScope scope{context};
    Context_SetFrame(ScreenFrame);
    Context_SetClipRect(clip);
    return context;
}

void FreeContext(DrawContext*& context) {
    MutexGuard graphics{GraphicsMutex};
    Context_Delete(std::exchange(context, nullptr));
}
