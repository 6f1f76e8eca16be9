#pragma once

#include <optional>

#include "graphics/color.h"
#include "graphics/context.h"
#include "graphics/display.h"
#include "graphics/geometry.h"

struct Font;
struct Frame;
struct TextRecord;

// Drawing that many screens share. It goes to the current context, and the caller holds GraphicsMutex.

/// Draws a box with a raised edge 0, 1 or 2 pixels wide, filled when a colour is given. A box without an edge is filled
/// as if it had the widest. The foreground colour is left at the last colour used.
void DrawBevelBox(const Rect& rect, int border, Color light, Color dark, std::optional<Color> fill);

/// A copy of a part of the picture, to put back when what covered it goes away.
/// Frees the copy when it ends.
class SavedArea {
public:
    SavedArea() = default;
    SavedArea(Point at, Frame* pixels);
    SavedArea(SavedArea&& other) noexcept;
    SavedArea& operator=(SavedArea&& other) noexcept;
    ~SavedArea();

    /// Draws the copy where it was taken. Does nothing when there is none.
    void restore() const;
    Frame* frame() const { return copy; }

private:
    Point corner{};
    Frame* copy = nullptr;
};

/// Copies that area of the current context, or all of it.
SavedArea SaveScreenArea(std::optional<Rect> area = std::nullopt);

/// Confines the current context to an area for a scope, without moving what is drawn.
class [[nodiscard]] AreaClip {
public:
    explicit AreaClip(const Rect& area);
    ~AreaClip();
    AreaClip(const AreaClip&) = delete;
    AreaClip& operator=(const AreaClip&) = delete;

private:
    Rect whole;
    Point origin;
};

/// Sends all drawing into a memory frame for a scope, by way of MessageContext.
class [[nodiscard]] FrameDrawing {
public:
    explicit FrameDrawing(Frame* target);

private:
    ContextScope context;
};

inline constexpr Rect kSpaceWindow{{7, 10}, {ScreenWidth - 78, ScreenHeight - 13}};

/// Makes SpaceContext current, showing the screen through the window in which space is seen.
void SelectSpaceWindow();

/// Draws text in that font and colour, without a font effect, and leaves the context as it was.
void DrawPlainText(const TextRecord& text, Font* font, Color color);

/// The same with a font effect, which draws instead of the colour when there is one.
void DrawEffectText(const TextRecord& text, Font* font, Frame* effect, Color color);

/// Fills the whole of the current clip area with a colour, which stays the background colour.
void ClearToColor(Color color);

/// The rect with every edge moved inwards, or outwards by a negative amount.
constexpr Rect InsetRect(const Rect& rect, int by) {
    return {rect.corner + Point{by, by}, {rect.extent.width - 2 * by, rect.extent.height - 2 * by}};
}

/// A rect of that size in the middle of the screen.
constexpr Rect CenteredOnScreen(Extent size) {
    return {{(ScreenWidth - size.width) / 2, (ScreenHeight - size.height) / 2}, size};
}

// These two take GraphicsMutex themselves.

/// A new context that draws on the screen, within `clip` unless that is null.
DrawContext* NewScreenContext(const Rect* clip);
/// Frees the context, if there is one, and nulls the handle.
void FreeContext(DrawContext*& context);
