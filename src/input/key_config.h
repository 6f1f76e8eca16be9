#pragma once

// The bindings of the key files, and the changes that the setup menu makes to the flight keys.
// Templates, keys and alternatives count from 0; a bad index is logged and changes nothing.

#include "input/input_vector.h"

#include <array>
#include <cstddef>
#include <span>

struct vfo_Dir;

/// Each flight key can have this many bindings.
inline constexpr int kBindingAlternatives = 2;

inline constexpr std::size_t kKeyTemplateNameSize = 30;
extern std::array<std::array<char, kKeyTemplateNameSize>, kKeyTemplateCount> keyTemplateNames;

/// Binds the vectors as "menu.key", "override.cfg" and "flight.cfg" or "vtl.key" say. InitInput calls it.
void initKeyConfig(std::span<InputState> menuVector, std::span<InputState> flightVector, int keysPerTemplate);

/// Writes the text that shows a binding to the player: empty when there is none.
void InterrogateInputState(int keyTemplate, int key, int alternative, char* buffer, std::size_t size);
void RemoveInputState(int keyTemplate, int key, int alternative);
/// Waits until the player presses something, and binds it. When the window is closed first, the old binding stays.
/// Game thread: the main thread must keep pumping events.
void RebindInputState(int keyTemplate, int key, int alternative);

/// Writes the flight bindings and template names. False, with the old file intact, on failure.
bool SaveKeyBindings(vfo_Dir* dir, const char* name);
