#pragma once

#include <cstdint>
#include <optional>

#include "support/clock.h"
#include "support/flags.h"
#include "vtl/controls.h"

/// How long a menu sleeps between two passes of its loop.
inline constexpr Ticks kMenuFrameTicks = kTicksPerSecond / 30;

/// Whether keys that are already down, or still down afterwards, count.
enum class PendingInput { Keep, Discard };

/// The menu keys that can play a click.
enum class ClickKey : std::uint16_t {
    Up = 0x1,
    Down = 0x2,
    Left = 0x4,
    Right = 0x8,
    Select = 0x10,
    Cancel = 0x20,
    Special = 0x40,
    PageUp = 0x80,
    PageDown = 0x100,
    Delete = 0x200, ///< Backspace as well.
};
using MenuKeyBits = Flags<ClickKey>;

inline constexpr MenuKeyBits kArrowKeys{ClickKey::Up, ClickKey::Down, ClickKey::Left, ClickKey::Right};

/// Which keys play the move click and which the select click.
struct MenuClickSounds {
    MenuKeyBits move;
    MenuKeyBits select;
};

void SetMenuClickSounds(MenuKeyBits move, MenuKeyBits select);
MenuClickSounds GetMenuClickSounds();

/// Installs a function, or null, to be called on every pass of every input loop. Returns the one it replaces.
using InputLoopHook = void (*)();
InputLoopHook SetFrameHook(InputLoopHook hook);

/// What comes before the frame function in each pass: yield, poll, click, frame hook.
void BeginInputPass();

/// Runs a screen: polls the controls and calls `state.inputFunc(state)` until that returns false. The frame function
/// paces itself, and may put another in its place.
template <class ScreenState>
void RunInputLoop(ScreenState& state, PendingInput pending) {
    if (pending == PendingInput::Discard)
        DiscardPendingInput();
    do
        BeginInputPass();
    while (state.inputFunc(state));
    if (pending == PendingInput::Discard)
        DiscardPendingInput();
}

/// The limit of a wait: a duration or a tick, as the function's name says.
/// Aborting or quitting ends every wait.
using WaitLimit = std::optional<Ticks>;
inline constexpr WaitLimit kNoTimeLimit;

/// Whether a key that is down when the wait begins ends it.
enum class HeldKey { Counts, ReleaseFirst };

/// True when no key is held at the end.
bool WaitInputReleased(WaitLimit duration, PendingInput after);
bool WaitInputReleasedUntil(WaitLimit until, PendingInput after);

/// While set, a wait for any key ends at once as though one came: a game that a test plays through has nobody at the
/// keyboard to answer its pauses. Off unless a test sets it.
void SetKeyWaitsAnswered(bool answered);

/// True when a key came.
bool WaitAnyKey(HeldKey held, WaitLimit duration, PendingInput after);
bool WaitAnyKeyUntil(HeldKey held, WaitLimit until, PendingInput after);
