#pragma once

#include <optional>

/// A joystick that is open and sends events.
struct OpenJoystick {
    void* handle = nullptr;
    int axes = 0;
    int buttons = 0;
    int hats = 0;
};

/// Where joysticks come from.
struct JoystickDriver {
    int (*count)();
    std::optional<OpenJoystick> (*open)(int index);
    void (*close)(void* handle);
};

extern const JoystickDriver kSdlJoysticks;

/// Starts SDL's joystick subsystem and logs what it found. Failure is fatal.
void StartSdlJoysticks();
