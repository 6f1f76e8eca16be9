/*
 * Holds the state that drawing reads, with at most one context current. The current frame and font
 * are also kept outside the contexts: Context_MakeCurrent copies them from the context, and their
 * setters write both places. Setters that affect text mark the font backing dirty, and
 * Context_UpdateFontBacking later decides whether to rebuild it. The list of all contexts lets the
 * two forget functions clear pointers to a freed set or font wherever they are kept.
 */
#include "graphics/context.h"

#include "graphics/draw_queue.h"
#include "graphics/font.h"
#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "graphics/image.h"

#include <utility>
#include <vector>

DrawContext* CurrentContext = nullptr;

namespace {

constexpr DrawContext kNewContext;

// These outlast the context that they came from.
Frame* currentFrame = nullptr;
Font* currentFont = nullptr;

/// Every context that exists. Guarded by GraphicsMutex, which is taken here for the sake of code that only loads
/// and frees.
auto& allContexts = *new std::vector<DrawContext*>;

template <class Value>
Value SetField(Value DrawContext::*field, Value value) {
    return CurrentContext != nullptr ? std::exchange(CurrentContext->*field, value) : kNewContext.*field;
}

bool GetFontMetric(uint16_t Font::*metric, int& out) {
    out = currentFont != nullptr ? currentFont->*metric : 0;
    return currentFont != nullptr;
}

/// Clears the pointer if it leads into the set, and says whether it did.
bool Forget(Frame*& frame, const FrameSet& set) {
    // The pointer may be null here, so Frame_Owner has to accept null.
    if (Frame_Owner(frame) != &set)
        return false;
    frame = nullptr;
    return true;
}

} // namespace

DrawContext* Context_New() {
    const MutexGuard graphics{GraphicsMutex};
    return allContexts.emplace_back(new DrawContext);
}

bool Context_Delete(DrawContext* context) {
    if (context == nullptr)
        return false;
    const MutexGuard graphics{GraphicsMutex};
    if (context == CurrentContext)
        Context_MakeCurrent(nullptr);
    // Goes through the queue because glyphs queued earlier may still be drawn through this
    // backing.
    DCQ_PushDeleteImage(context->fontBacking);
    std::erase(allContexts, context);
    delete context;
    return true;
}

DrawContext* Context_MakeCurrent(DrawContext* context) {
    // With null the last frame and font stay. A ContextScope opened while no context was current
    // therefore leaves its context's frame and font current when it ends.
    if (context != nullptr) {
        currentFrame = context->frame;
        currentFont = context->font;
    }
    return std::exchange(CurrentContext, context);
}

Color Context_SetFgColor(Color color) {
    // Compared before SetField overwrites the old colour. Under a font effect the backing does not
    // contain fg, and removing the effect marks it dirty anyway.
    if (CurrentContext != nullptr && CurrentContext->fg != color && CurrentContext->fontEffect == nullptr)
        CurrentContext->backingDirty = true;
    return SetField(&DrawContext::fg, color);
}

Color Context_SetBgColor(Color color) {
    return SetField(&DrawContext::bg, color);
}

DrawMode Context_SetDrawMode(DrawMode mode) {
    return SetField(&DrawContext::drawMode, mode);
}

Frame* Context_SetFrame(Frame* frame) {
    SetField(&DrawContext::frame, frame);
    return std::exchange(currentFrame, frame);
}

Frame* Context_GetFrame() {
    return currentFrame;
}

Rect Context_FrameRect() {
    return {{0, 0}, currentFrame != nullptr ? currentFrame->size : Extent{}};
}

bool Context_SetClipRect(const Rect* rect) {
    // Off is stored as an empty rect, not as the frame's size, so it still means the whole frame
    // after a frame of another size is set. A rect of width 0 also switches clipping off.
    const bool clips = rect != nullptr && rect->extent.width != 0 && *rect != Context_FrameRect();
    SetField(&DrawContext::clip, clips ? *rect : Rect{});
    return CurrentContext != nullptr;
}

bool Context_GetClipRect(Rect& out) {
    if (CurrentContext == nullptr)
        return false;
    const bool clips = CurrentContext->clip.extent.width != 0;
    out = clips ? CurrentContext->clip : Context_FrameRect();
    return clips;
}

Point Context_SetOrigin(Point origin) {
    // The origin is kept in the frame, not in the context, so contexts that share the frame share
    // it too.
    return Frame_SetHotSpot(currentFrame, origin);
}

Font* Context_SetFont(Font* font) {
    SetField(&DrawContext::font, font);
    // Marked even when the font is the same; Context_UpdateFontBacking keeps a backing whose
    // colour and size still match.
    SetField(&DrawContext::backingDirty, true);
    return std::exchange(currentFont, font);
}

Font* Context_GetFont() {
    return currentFont;
}

bool Context_GetFontLeading(int& out) {
    return GetFontMetric(&Font::leading, out);
}

bool Context_GetFontMaxWidth(int& out) {
    return GetFontMetric(&Font::maxWidth, out);
}

Frame* Context_SetFontEffect(Frame* effect) {
    Frame* previous = SetField(&DrawContext::fontEffect, effect);
    if (previous != effect)
        SetField(&DrawContext::backingDirty, true);
    return previous;
}

void Context_UpdateFontBacking() {
    if (CurrentContext == nullptr || currentFont == nullptr)
        return;
    DrawContext& context = *CurrentContext;
    const Extent size{currentFont->maxWidth, currentFont->leading};
    // Empty under a font effect, which makes stillFits false. A match with backingColor implies
    // that a backing exists, since both are set together below, so its extent can be read before
    // the null test.
    const std::optional<Color> plainColor = context.fontEffect ? std::nullopt : std::optional{context.fg};
    // A text that is redrawn in every frame keeps its backing, whatever colours were used in between.
    const bool stillFits = plainColor && plainColor == context.backingColor && context.fontBacking->extent == size;
    if (context.fontBacking != nullptr && (!context.backingDirty || stillFits))
        return;

    // Queued glyphs still need the old colours, so the backing is replaced rather than repainted.
    DCQ_PushDeleteImage(context.fontBacking);
    PGX_Image& backing = *PGX_DrawImage_New_ForScreen(size.width, size.height, true);
    if (const Frame* effect = context.fontEffect)
        PGX_DrawImage_Image(effect->image, -effect->hotSpot.x, -effect->hotSpot.y, kScaleIdentity, ScaleMethod::Nearest,
                            nullptr, {}, backing);
    else
        PGX_DrawImage_Rect({{0, 0}, backing.extent}, context.fg, {}, backing);
    context.fontBacking = &backing;
    context.backingColor = plainColor;
    context.backingDirty = false;
}

FrameSet* Context_CopyRectToFrame(const Rect* rect) {
    if (CurrentContext == nullptr || currentFrame == nullptr)
        return nullptr;
    // The rect is placed from the clip's corner but cut only to the frame. With a clip at 10, 10
    // in a 40 x 40 frame, a 50 x 50 rect at 5, 5 copies 25 x 25 pixels from 15, 15.
    Rect area;
    Context_GetClipRect(area);
    if (rect != nullptr)
        area = {area.corner + rect->corner, rect->extent};
    if (IntersectRect(area, Context_FrameRect(), area) == 0)
        return nullptr;
    return currentFrame->kind == FrameKind::Screen ? LoadDisplayPixmap(area, nullptr)
                                                   : Frame_CopyRect(currentFrame, area);
}

void Context_ForgetFrameSet(const FrameSet& set) {
    const MutexGuard graphics{GraphicsMutex};
    Forget(currentFrame, set);
    for (DrawContext* context : allContexts) {
        Forget(context->frame, set);
        // The backing may still show the lost effect, so it has to be rebuilt from fg.
        if (Forget(context->fontEffect, set))
            context->backingDirty = true;
    }
}

void Context_ForgetFont(const Font& font) {
    const MutexGuard graphics{GraphicsMutex};
    // The backing needs no mark here: without a font Context_UpdateFontBacking returns early, and
    // Context_SetFont sets the mark.
    if (currentFont == &font)
        currentFont = nullptr;
    for (DrawContext* context : allContexts)
        if (context->font == &font)
            context->font = nullptr;
}
