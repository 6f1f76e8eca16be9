#pragma once

#include <optional>

#include "graphics/color.h"
#include "graphics/geometry.h"

struct Frame;

// All of these work on the current context. The caller holds GraphicsMutex.

/// Draws a box with a raised edge 0, 1 or 2 pixels wide, filled when a colour
/// is given. A box without an edge is filled as if it had the widest. The
/// foreground colour is left at the last colour used.
void DrawBevelBox(const Rect &rect, int border, Color light, Color dark,
                  std::optional<Color> fill);

/// A copy of a part of the picture, to put back when what covered it goes away.
/// Frees the copy when it ends.
class SavedArea {
public:
  SavedArea() = default;
  SavedArea(Point corner, Frame *copy);
  SavedArea(SavedArea &&other) noexcept;
  SavedArea &operator=(SavedArea &&other) noexcept;
  ~SavedArea();

  /// Draws the copy where it was taken. Does nothing when there is none.
  void restore() const;
  Frame *frame() const { return copy; }

private:
  Point corner{};
  Frame *copy = nullptr;
};

/// Copies that area of the current context, or all of it.
SavedArea SaveScreenArea(std::optional<Rect> area = std::nullopt);

/// Makes SpaceContext current, showing the screen through the window in which
/// space is seen.
void SelectSpaceWindow();
