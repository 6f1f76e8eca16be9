/*
 * Walks a chain of linked prims and passes each to the drawing function for its kind, with the
 * origin worked out once for the whole chain.
 */
#include "graphics/display_list.h"

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"

namespace {

void DrawPrim(const DisplayPrim& prim, DrawMode mode, Point origin) {
    switch (prim.kind) {
    case PrimKind::Point:
        return PGX_Prim_Point(prim.point, prim.color, mode, origin);
    case PrimKind::Stamp:
        return PGX_Prim_Stamp({prim.point, prim.frame}, mode, origin);
    case PrimKind::FilledStamp:
        return PGX_Prim_StampFill({prim.point, prim.frame}, prim.color, mode, origin);
    case PrimKind::Line:
        return PGX_Prim_Line({prim.point, prim.lineEnd}, prim.color, mode, origin);
    case PrimKind::Text:
        return Font_DrawText(prim.text);
    case PrimKind::RectOutline:
        return PGX_Prim_Rect({prim.point, prim.extent}, prim.color, mode, origin);
    case PrimKind::FilledRect:
        return PGX_Prim_FillRect({prim.point, prim.extent}, prim.color, mode, origin);
    case PrimKind::None:
        break;
    }
}

} // namespace

void Draw_DisplayList(std::span<const DisplayPrim> prims, PrimIndex first, ListBackground background) {
    Rect valid;
    Point origin;
    if (!Context_ValidRect(&valid, &origin))
        return;
    // Holds the cleared background back until the prims are queued too, so that the screen is not
    // presented bare in between.
    const DrawBatch batch;
    if (background == ListBackground::Clear)
        Context_FillBackground(valid);
    // The succ links set the order, whatever the places in the array. The chain must end in
    // kNoPrim, or the loop never does.
    for (PrimIndex index = first; index != kNoPrim; index = prims[index].succ)
        DrawPrim(prims[index], CurrentContext->drawMode, origin);
}
