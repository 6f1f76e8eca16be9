#pragma once

// The in-game menu in the lower part of the status column: one icon at a time, or a list of text lines, as
// opt_textmenu says. Its groups and items are in game_menu_items.h. Both operations take GraphicsMutex for their
// drawing and leave the current context as they found it.

#include <cstdint>

#include "graphics/geometry.h"

/// Draws the group that starts at `first` with `item` highlighted, numbered as that group's callers number it. A
/// negative item is the item of the opposite sign, drawn without a highlight bar in the text style. A group without
/// such an item, and GameMenuGroup::None, leave the menu box empty.
void DrawGameMenu(int first, std::int16_t item);

/// One input step of the menu whose highlighted item is `current`. Arrows move the highlight, redraw and store the new
/// item; in the text style select and cancel also open and leave the sub-menu. True when the step was handled, and the
/// caller then leaves select and cancel alone.
bool StepGameMenu(std::uint8_t& current, int first);

/// Draws the items `first` to `last` as text lines in a box of the status column, the line `highlighted` (relative to
/// `first`) with a bar when `highlight` is set. Lines that do not fit are logged and drawn from the box's top. The
/// caller holds GraphicsMutex with the status column's context current.
void DrawTextMenu(Rect box, int first, int last, int highlighted, bool highlight);
