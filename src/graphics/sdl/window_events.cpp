/*
 * Gets the X11 connection's descriptor from what SDL reports about its window.
 */
#include "graphics/sdl/window_events.h"

#include <SDL_syswm.h>

int SDL_WindowEventDescriptor() {
    SDL_SysWMinfo window{};
    // SDL requires the version to be filled in before the query.
    SDL_VERSION(&window.version);
    if (SDL_GetWMInfo(&window) != 1 || window.subsystem != SDL_SYSWM_X11)
        return -1;
    return ConnectionNumber(window.info.x11.display);
}
