#pragma once

// The game thread's view of the keys: a snapshot for each poll, so that a frame sees one consistent set.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "input/input_vector.h"
#include "support/clock.h"
#include "support/flags.h"

inline constexpr int kFlightVectorSize = kKeyTemplateCount * kFlightKeyCount;

// The live state, which the main thread's input layer writes. Tests press keys by storing into them.
inline std::array<InputState, kMenuVectorSize> menuInputVector{};
inline std::array<InputState, kFlightVectorSize> flightInputVector{};

inline InputState& LiveKey(MenuKey key) {
    return menuInputVector[static_cast<std::size_t>(key)];
}

/// Whether each key of a set counts as down.
template <class Key, std::size_t Count>
struct KeyStates {
    std::array<bool, Count> down{};

    bool operator[](Key key) const { return down[static_cast<std::size_t>(key)]; }
    template <class... Keys>
    bool any(Keys... keys) const {
        return ((*this)[keys] || ...);
    }
    bool operator==(const KeyStates&) const = default;
};
using MenuKeyStates = KeyStates<MenuKey, kMenuVectorSize>;
using FlightKeyStates = KeyStates<FlightKey, kFlightKeyCount>;

struct KeySnapshot {
    std::array<FlightKeyStates, kKeyTemplateCount> flight{};
    MenuKeyStates menu;

    bool operator==(const KeySnapshot&) const = default;
};

/// The keys that were held at the last poll, or tapped since the one before.
inline KeySnapshot HeldKeys;

/// The menu keys that act in this pass: on the poll that first sees them, and then as they repeat. Read as
/// `MenuKeys[MenuKey::Select]` or `MenuKeys.any(MenuKey::Left, MenuKey::Right)`.
inline MenuKeyStates MenuKeys;

/// Raised by the poll that sees the key, and acted on by the next. A screen that cannot pause clears the request.
inline std::atomic<bool> PauseRequested{false};
inline std::atomic<bool> ExitRequested{false};

/// The key template of each side.
inline std::array<int, 2> SideKeyTemplate{0, 3};

/// One side's keys in a battle. Peers exchange this byte.
enum class BattleKey : std::uint8_t {
    Left = 0x01,
    Right = 0x02,
    Thrust = 0x04,
    Weapon = 0x08,
    Special = 0x10,
    Escape = 0x20,
    Down = 0x40,
};
using BattleKeyBits = Flags<BattleKey>;

/// The keys that the side holds.
BattleKeyBits SideBattleInput(int side);
/// The side's keys as they repeat, for moving a cursor.
BattleKeyBits SideBattleInputPulsed(int side);

/// Shows the pause screen or the quit box when one was requested, and takes the next snapshot.
void PollGameControls();

/// Polls, and tells whether any key is held.
bool AnyKeyPressed();

/// Forgets the keys that are down; they count again when they are pressed anew.
void DiscardPendingInput();

/// A held key repeats after `initialDelay`, and then each time `step` sooner, down to `minimum`.
struct KeyRepeatTimes {
    Ticks minimum = 70;
    Ticks initialDelay = 420;
    Ticks step = 70;
    bool combined = false; ///< All keys share one timer, which runs for as long as any is held.
};

/// The times hold for every screen, so one that sets its own restores the defaults.
void SetKeyRepeatTimes(const KeyRepeatTimes& times);
void DefaultKeyRepeatTimes();

/// ConfirmQuitDialog with the default key repeat. True when the player chose to quit.
bool AskQuitConfirmation();
