#pragma once

// VControl: binds keys and joystick controls to input states, and remembers the last gesture for rebinding.
// Any thread may call these; outside VControl_Init .. VControl_Uninit nothing is bound and nothing can be.

#include "input/gesture.h"
#include "input/input_vector.h"
#include "input/joystick_driver.h"

union SDL_Event;

/// A joystick is opened when a binding first names it.
void VControl_Init(const JoystickDriver& joysticks = kSdlJoysticks);
void VControl_Uninit();

/// Presses or releases the states bound to the event's control.
void VControl_HandleEvent(const SDL_Event& event);

/// Zeroes every bound state.
void VControl_ResetTargets();
/// Clears the latch of every bound state.
void VControl_ClearLatches();

/// These return false when the gesture names no control that exists. Binding twice is binding once, and
/// unbinding releases the state.
bool VControl_AddGestureBinding(const Gesture& gesture, InputState& target);
bool VControl_RemoveGestureBinding(const Gesture& gesture, InputState& target);

bool VControl_BindKey(int code, InputState& target);
bool VControl_UnbindKey(int code, InputState& target);
bool VControl_BindAxis(int joystick, int axis, int polarity, InputState& target);
bool VControl_UnbindAxis(int joystick, int axis, int polarity, InputState& target);
bool VControl_BindButton(int joystick, int button, InputState& target);
bool VControl_UnbindButton(int joystick, int button, InputState& target);
/// `direction` is exactly one of SDL's four hat bits.
bool VControl_BindHat(int joystick, int hat, int direction, InputState& target);
bool VControl_UnbindHat(int joystick, int hat, int direction, InputState& target);

void VControl_ForgetLastGesture();
/// The last key press, button press, firm axis movement or hat movement since VControl_ForgetLastGesture.
std::optional<Gesture> VControl_TakeLastGesture();
