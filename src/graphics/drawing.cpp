/*
 * Turns drawing calls into work for the current frame. The Draw_ functions take the mode, and
 * where needed the colour, from the current context and the origin from Context_ValidRect, then
 * call the PGX_Prim_ functions. Those add the origin and choose the target: a screen frame gets a
 * command in the draw queue, to be executed later, while any other frame has its image changed at
 * once. Scale and scaling method are kept here, not in the context, so they stay in force when the
 * context changes.
 */
#include "graphics/drawing.h"

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/image.h"
#include "support/log.h"

#include <utility>

namespace {

// Never 0, as Draw_SetScale turns that into kScaleIdentity.
int drawScale = kScaleIdentity;
ScaleMethod scaleMethod = ScaleMethod::Nearest;

bool DrawsToScreen() {
    const Frame* frame = Context_GetFrame();
    return frame != nullptr && frame->kind == FrameKind::Screen;
}

/// The image that drawing goes straight into; null for the screen, and when there is nothing to draw into.
PGX_Image* TargetImage() {
    const Frame* frame = Context_GetFrame();
    return frame != nullptr ? frame->image : nullptr;
}

Extent Scaled(Extent size) {
    // Rounds to the nearest whole pixel: at scale 128 a length of 5 gives (640 + 128) / 256 = 3.
    // At scale 64 a length of 1 becomes 0, and FillArea then skips the area.
    const auto scaled = [](int length) { return (drawScale * length + kScaleIdentity / 2) / kScaleIdentity; };
    return drawScale == kScaleIdentity ? size : Extent{scaled(size.width), scaled(size.height)};
}

// Expects the area in the frame's own coordinates, with origin and scale already applied.
void FillArea(const Rect& area, Color color, DrawMode mode) {
    if (area.empty())
        return;
    if (DrawsToScreen())
        DCQ_PushRect(&area, color, mode, Screen::Main);
    else if (PGX_Image* target = TargetImage())
        PGX_DrawImage_Rect(area, color, mode, *target);
}

/// The stamp's image, with the frame's hot spot; null, with a warning, when it has none.
PGX_Image* ImageToStamp(const char* function, const Stamp& stamp) {
    if (stamp.frame == nullptr) {
        LogPrint(LogLevel::Warning, "%s: Tried to draw a NULL frame (Stamp address = %p)", function,
                 static_cast<const void*>(&stamp));
        return nullptr;
    }
    PGX_Image* image = stamp.frame->image;
    if (image == nullptr) {
        LogPrint(LogLevel::Warning, "Non-existent image to %s()", function);
        return nullptr;
    }
    // Held only while the hot spot is set, and free again before the image is queued or drawn.
    const MutexGuard guard{image->lock};
    PGX_DrawImage_SetHotSpot(*image, stamp.frame->hotSpot);
    return image;
}

/// A reference to the map that the image is drawn through, or null. An image's kind and index never change.
ColorMap* TakeColorMap(const PGX_Image& image) {
    // Only a paletted image with a map index has colours to look up; for others no reference is
    // taken.
    const bool followsMap = image.colorMapIndex != kNoColorMap && PGX_DrawCanvas_IsPaletted(image.normal);
    return followsMap ? get_colormap(image.colorMapIndex) : nullptr;
}

/// Hands a shape to its primitive with the current context's colour, mode and origin.
template <class Primitive, class Shape>
void DrawInContext(Primitive primitive, const Shape& shape) {
    // Context_ValidRect is false without a context, so CurrentContext can be read once it has
    // succeeded.
    if (Point origin; Context_ValidRect(nullptr, &origin))
        primitive(shape, CurrentContext->fg, CurrentContext->drawMode, origin);
}

} // namespace

void Draw_Point(Point point) {
    DrawInContext(PGX_Prim_Point, point);
}

void Draw_Line(const Line& line) {
    DrawInContext(PGX_Prim_Line, line);
}

void Draw_RectOutline(const Rect& rect) {
    DrawInContext(PGX_Prim_Rect, rect);
}

void Draw_FilledRect(const Rect& rect) {
    DrawInContext(PGX_Prim_FillRect, rect);
}

void Draw_Stamp(const Stamp& stamp) {
    if (Point origin; Context_ValidRect(nullptr, &origin))
        PGX_Prim_Stamp(stamp, CurrentContext->drawMode, origin);
}

void Draw_FilledStamp(const Stamp& stamp) {
    DrawInContext(PGX_Prim_StampFill, stamp);
}

void Context_Clear() {
    if (Rect valid; Context_ValidRect(&valid, nullptr))
        Context_FillBackground(valid);
}

void Context_FillBackground(const Rect& rect) {
    // The rect already counts from the frame's corner, so its corner serves as the origin and the
    // hot spot plays no part. The context's own mode is passed over in favour of replacing.
    if (CurrentContext != nullptr)
        PGX_Prim_FillRect({{0, 0}, rect.extent}, CurrentContext->bg, {DrawKind::Replace, 0}, rect.corner);
}

bool Context_ValidRect(Rect* rect, Point* origin) {
    // Both outs are written even when the result is false, so callers must check it before they
    // use them.
    Rect valid = Context_FrameRect();
    Point start = Frame_GetHotSpot(Context_GetFrame());
    bool drawable = CurrentContext != nullptr && Context_GetFrame() != nullptr;
    if (Rect clip; drawable && Context_GetClipRect(clip)) {
        drawable = IntersectRect(clip, valid, valid) != 0;
        // The origin moves by the clip's own corner, not by that of the intersection. A hot spot
        // of (5, 5) and a clip at (20, 10) give (25, 15); a clip that starts left of the frame
        // moves the origin left.
        if (drawable)
            start += clip.corner;
    }
    if (rect != nullptr)
        *rect = valid;
    if (origin != nullptr)
        *origin = start;
    return drawable;
}

int Draw_SetScale(int scale) {
    return std::exchange(drawScale, scale != 0 ? scale : kScaleIdentity);
}

int Draw_GetScale() {
    return drawScale;
}

ScaleMethod Draw_SetScaleMode(ScaleMethod method) {
    return std::exchange(scaleMethod, method);
}

ScaleMethod Draw_GetScaleMode() {
    return scaleMethod;
}

void PGX_Prim_Point(Point point, Color color, DrawMode mode, Point origin) {
    // The single pixel bypasses Scaled, so a small scale cannot make it vanish.
    FillArea({point + origin, {1, 1}}, color, mode);
}

void PGX_Prim_FillRect(const Rect& rect, Color color, DrawMode mode, Point origin) {
    FillArea({rect.corner + origin, Scaled(rect.extent)}, color, mode);
}

void PGX_Prim_Rect(const Rect& rect, Color color, DrawMode mode, Point origin) {
    if (rect.empty())
        return;
    // The scaled size only places the far sides, while row and column stay unscaled because
    // PGX_Prim_FillRect scales them itself. At scale 128 a 100 by 40 rect becomes 50 by 20, with
    // its right side at offset 49 and its bottom at 19.
    const Extent scaled = Scaled(rect.extent);
    const Extent row{rect.extent.width, 1};
    const Extent column{1, rect.extent.height};
    PGX_Prim_FillRect({rect.corner, row}, color, mode, origin);
    PGX_Prim_FillRect({rect.corner, column}, color, mode, origin);
    PGX_Prim_FillRect({rect.corner + Point{scaled.width - 1, 0}, column}, color, mode, origin);
    PGX_Prim_FillRect({rect.corner + Point{0, scaled.height - 1}, row}, color, mode, origin);
}

void PGX_Prim_Line(const Line& line, Color color, DrawMode mode, Point origin) {
    // Only the origin is applied to the ends; the scale does not affect lines.
    const Point a = line.first + origin;
    const Point b = line.second + origin;
    if (DrawsToScreen())
        DCQ_PushLine(a.x, a.y, b.x, b.y, color, mode, Screen::Main);
    else if (PGX_Image* target = TargetImage())
        PGX_DrawImage_Line(a.x, a.y, b.x, b.y, color, mode, *target);
}

void PGX_Prim_Stamp(const Stamp& stamp, DrawMode mode, Point origin) {
    PGX_Image* image = ImageToStamp(__func__, stamp);
    if (image == nullptr)
        return;
    const Point at = stamp.origin + origin;
    // Scale and method go into the command by value, so changing them later leaves queued stamps
    // alone. The colour map is taken inside the branches: with no target, no reference is taken
    // that nobody would release.
    if (DrawsToScreen())
        DCQ_PushImage(image, at.x, at.y, drawScale, scaleMethod, TakeColorMap(*image), mode, Screen::Main);
    else if (PGX_Image* target = TargetImage())
        PGX_DrawImage_Image(image, at.x, at.y, drawScale, scaleMethod, TakeColorMap(*image), mode, *target);
}

void PGX_Prim_StampFill(const Stamp& stamp, Color color, DrawMode mode, Point origin) {
    PGX_Image* image = ImageToStamp(__func__, stamp);
    if (image == nullptr)
        return;
    const Point at = stamp.origin + origin;
    if (DrawsToScreen())
        DCQ_PushFilledImage(image, at.x, at.y, drawScale, scaleMethod, color, mode, Screen::Main);
    else if (PGX_Image* target = TargetImage())
        PGX_DrawImage_FilledImage(image, at.x, at.y, drawScale, scaleMethod, color, mode, *target);
}

void PGX_Prim_FontChar(Point origin, const Glyph& glyph, PGX_Image* backing, DrawMode mode, Point position) {
    const Point at = position + origin;
    if (DrawsToScreen())
        DCQ_PushFontChar(&glyph, backing, at.x, at.y, mode, Screen::Main);
    else if (PGX_Image* target = TargetImage())
        PGX_DrawImage_FontChar(&glyph, backing, at.x, at.y, mode, *target);
}
