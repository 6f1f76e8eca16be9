/*
 * Builds the SDL events that the input tests feed to the code, and a driver of fake joysticks to
 * go with them.
 */
#pragma once

#include "input/joystick_driver.h"

#include <SDL_events.h>

/// One joystick with two axes, two buttons and a hat, and a second that does not open.
inline constexpr JoystickDriver kTestJoysticks{
    .count = [] { return 2; },
    .open =
        [](int index) {
            return index == 0 ? std::optional{OpenJoystick{nullptr, 2, 2, 1}} : std::nullopt;
        },
    .close = [](void*) {},
};

// The character is what the key types; 0 is for a key that types nothing, such as shift.
inline SDL_Event KeyDown(SDLKey key, Uint16 character = 0, SDLMod modifiers = KMOD_NONE) {
    return {.key = {.type = SDL_KEYDOWN, .keysym = {.sym = key, .mod = modifiers, .unicode = character}}};
}

inline SDL_Event KeyUp(SDLKey key) {
    return {.key = {.type = SDL_KEYUP, .keysym = {.sym = key}}};
}

// The joystick's number is left out and so is zero, the one joystick that opens; the same holds
// for hats and buttons below.
inline SDL_Event AxisAt(Uint8 axis, Sint16 value) {
    return {.jaxis = {.type = SDL_JOYAXISMOTION, .axis = axis, .value = value}};
}

inline SDL_Event HatAt(Uint8 directions) {
    return {.jhat = {.type = SDL_JOYHATMOTION, .value = directions}};
}

inline SDL_Event Button(Uint8 button, bool down) {
    return {.jbutton = {.type = static_cast<Uint8>(down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP), .button = button}};
}
