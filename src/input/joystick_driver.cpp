/*
 * Implements JoystickDriver on top of SDL, so that the binding code opens and closes joysticks
 * through a table of functions; StartSdlJoysticks has to run before that table is used.
 */
#include "input/joystick_driver.h"

#include "support/log.h"

#include <SDL.h>

namespace {

const char* JoystickName(int index) {
    // SDL may return null here, which must not reach a %s.
    const char* name = SDL_JoystickName(index);
    return name != nullptr ? name : "";
}

std::optional<OpenJoystick> Open(int index) {
    SDL_Joystick* handle = SDL_JoystickOpen(index);
    if (handle == nullptr)
        return std::nullopt;
    const OpenJoystick joystick{.handle = handle,
                                .axes = SDL_JoystickNumAxes(handle),
                                .buttons = SDL_JoystickNumButtons(handle),
                                .hats = SDL_JoystickNumHats(handle)};
    LogPrint(LogLevel::Info, "VControl opened joystick: %s", JoystickName(index));
    LogPrint(LogLevel::Info, "%d axes, %d buttons, %d hats.", joystick.axes, joystick.buttons, joystick.hats);
    return joystick;
}

void Close(void* handle) {
    SDL_JoystickClose(static_cast<SDL_Joystick*>(handle));
}

} // namespace

// VControl_Init uses this table by default. The extern declaration in the header gives the const
// external linkage.
const JoystickDriver kSdlJoysticks{.count = SDL_NumJoysticks, .open = Open, .close = Close};

void StartSdlJoysticks() {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
        LogFatal("Couldn't initialize joystick subsystem: %s", SDL_GetError());

    const int count = SDL_NumJoysticks();
    LogPrint(LogLevel::Info, "%i joysticks were found.", count);
    if (count <= 0)
        return;
    LogPrint(LogLevel::Info, "The names of the joysticks are:");
    for (int i = 0; i < count; ++i)
        LogPrint(LogLevel::Info, "    %s", JoystickName(i));
    // With events enabled, SDL reads the open joysticks while it pumps events, so nobody has to
    // call SDL_JoystickUpdate.
    SDL_JoystickEventState(SDL_ENABLE);
}
