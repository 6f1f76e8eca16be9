#pragma once

// What the screens that are built of widgets share.

#include <string_view>

#include "graphics/color.h"
#include "support/clock.h"

struct TextEntryWidget;

inline constexpr Ticks kWidgetFrameTicks = kTicksPerSecond / 20;

// The colours of the game's boxes.
inline constexpr Color kBoxFill{165, 165, 165};
inline constexpr Color kBoxShadow{66, 66, 66};
inline constexpr Color kBoxHighlight{132, 132, 132};

/// Gives the widgets the main font and the colours above.
void UseGameWidgetStyle();

/// The arrow keys click as they move, and select as it selects.
void UseWidgetClickSounds();

/// Sends the menu keys of this pass to the focused widget.
void DispatchMenuKeys();

/// Runs the edit of a text-entry widget, calling `redraw` once a frame. An accepted edit calls the widget's onChange;
/// an abandoned one gets its text back. None of the `refused` characters can be entered.
void EditWidgetText(TextEntryWidget& entry, void (*redraw)(), std::string_view refused = {});
