#pragma once

// Drawing contexts. All drawing goes through the current one; every caller holds GraphicsMutex.
// Setters return the previous value. Without a current context they change nothing and return a new context's value.

#include <optional>

#include "graphics/color.h"
#include "graphics/draw_mode.h"
#include "graphics/geometry.h"

struct Font;
struct Frame;
struct FrameSet;
struct PGX_Image;

struct DrawContext {
    Color fg = kWhite;
    Color bg = kBlack;
    DrawMode drawMode;
    Frame* frame = nullptr;
    Font* font = nullptr;
    Rect clip;                         ///< Width 0 means no clipping.
    Frame* fontEffect = nullptr;       ///< Its pixels colour text in place of fg.
    PGX_Image* fontBacking = nullptr;  ///< The colours that glyphs are drawn through.
    std::optional<Color> backingColor; ///< What the backing is filled with, unless it shows a font effect.
    bool backingDirty = false;
};

/// Null when none is current. Changed through Context_MakeCurrent only.
extern DrawContext* CurrentContext;

DrawContext* Context_New();

/// When it is the current context, none is current afterwards. False for null.
bool Context_Delete(DrawContext* context);

/// The current frame and font become the context's; null leaves them as they are.
DrawContext* Context_MakeCurrent(DrawContext* context);

/// Makes a context (or none) current for a scope, and then the previous one again.
class [[nodiscard]] ContextScope {
public:
    explicit ContextScope(DrawContext* context) : previous(Context_MakeCurrent(context)) {}
    ~ContextScope() { Context_MakeCurrent(previous); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    DrawContext* previous;
};

Color Context_SetFgColor(Color color);
Color Context_SetBgColor(Color color);
DrawMode Context_SetDrawMode(DrawMode mode);

/// Works without a context too.
Frame* Context_SetFrame(Frame* frame);
Frame* Context_GetFrame();

/// The size of the current frame at 0, 0; all zero without one.
Rect Context_FrameRect();

/// A clip rect also moves the origin to its corner. On memory frames that is all it does.
/// Null, or the whole frame, switches clipping off. False without a context.
bool Context_SetClipRect(const Rect* rect);

/// Gives the clip rect, or Context_FrameRect when clipping is off; true only while clipping.
/// Leaves out alone without a context.
bool Context_GetClipRect(Rect& out);

/// Sets the hot spot of the current frame.
Point Context_SetOrigin(Point origin);

/// Works without a context too.
Font* Context_SetFont(Font* font);
Font* Context_GetFont();

// These give 0 and false without a current font.
bool Context_GetFontLeading(int& out);
bool Context_GetFontMaxWidth(int& out);

/// Null goes back to the foreground colour.
Frame* Context_SetFontEffect(Frame* effect);

/// Rebuilds the font backing if the colour, effect or font has changed.
void Context_UpdateFontBacking();

/// A new one-frame set with a copy of the rect, which counts from the clip's corner (null: the whole clip area).
/// A copy of the screen is complete once the renderer has caught up. Null when there is nothing to copy.
FrameSet* Context_CopyRectToFrame(const Rect* rect);

// Called as a set or font is freed: no context, current or not, points at it afterwards.
void Context_ForgetFrameSet(const FrameSet& set);
void Context_ForgetFont(const Font& font);
