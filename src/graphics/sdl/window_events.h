#pragma once

// Kept apart from the rest of the display, since the window system's headers take names that the game uses.

/// The descriptor of the window system's connection, on which the window's events arrive; -1 without one.
int SDL_WindowEventDescriptor();
