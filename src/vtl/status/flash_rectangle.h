#pragma once

#include "graphics/display.h"
#include "graphics/geometry.h"

// The highlight of the status window: a rectangle of the screen that a task of its own makes blink, brighter and back,
// about 16 times a second. The caller holds GraphicsMutex; "FlashRect Lock" comes after it.

/// The menu area of the status column, on the screen.
inline constexpr Rect kStatusMenuArea{{ScreenWidth - 60, ScreenHeight - 56}, {56, 53}};

/// Areas that a flash may name in place of a rectangle.
enum class FlashArea {
    StatusMenu,       ///< The menu area of the status column while the menus are icons; with text menus, nothing.
    StatusMenuAlways, ///< The menu area of the status column.
};

/// Starts the flash of a rectangle, which counts from the corner of the current context's clip rect, or moves it there.
/// Null or a rectangle of width 0 stops it, and waits for its task to end with GraphicsMutex released meanwhile.
/// Whatever the flash covered is put back when it stops or moves.
void SetFlashRectangle(const Rect* rect);
void SetFlashRectangle(FlashArea area);

/// The flashing rectangle on the screen; width 0 when none flashes.
Rect FlashRectangle();

/// Whether the task that makes it blink is running.
bool FlashTaskRunning();
