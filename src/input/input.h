#pragma once

// Turns window events into the state of the input vectors and into typed text.

#include "input/input_vector.h"

union SDL_Event;

/// True while a mouse button is held.
extern std::atomic<bool> mouseButtonDown;

/// Registers the vectors, which must outlive the input layer. A negative size is fatal.
void PGX_SetInputVectors(InputState* menuVector, int menuSize, InputState* flightVector, int templateCount,
                         int keysPerTemplate);

/// Starts the joysticks and loads the key files. Main thread, after SDL's video has started. Returns 0.
int InitInput();
/// Drops all bindings and closes the joysticks. Main thread, once the game thread has ended.
void UninitInput();

/// Whether a joystick is attached. SDL looks at joysticks when events are pumped, so their moves wake nobody.
bool JoysticksAttached();

/// Takes one event from the main thread's pump; ignores it while the input layer is not running.
void ProcessInputEvent(const SDL_Event& event);

/// Releases every control and forgets what was typed.
void ResetInputState();
/// Forgets the presses since the last call; held controls stay down.
void ClearInputLatches();
/// Reads a control and clears its latch in one step, so that no tap falls between the two.
int TakeInputState(InputState& state);

/// Between these two, the keypad types digits while Num Lock is on. Both release every control and empty the text.
void BeginTextInput();
void EndTextInput();
/// The oldest unread character, or 0. At most 255 are kept.
char32_t GetTypedChar();
/// The character typed last, or 0.
char32_t LastTypedChar();
