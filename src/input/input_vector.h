#pragma once

// The two arrays of control states that key and joystick bindings drive and the game reads.

#include <atomic>

/// One control: nonzero means down. The low half counts the bound keys that are held; the latch shows a press since
/// the last ClearInputLatches, so that a tap between two polls is not lost.
using InputState = std::atomic<int>;

inline constexpr int kInputHeldMask = 0xFFFF;
inline constexpr int kInputLatch = 0x10000;

/// The places of the menu vector.
enum class MenuKey {
    Pause,
    Exit,
    Abort,
    Debug,
    Fullscreen,
    Up,
    Down,
    Left,
    Right,
    Select,
    Cancel,
    Special,
    PageUp,
    PageDown,
    Home,
    End,
    ZoomIn,
    ZoomOut,
    Delete,
    Backspace,
    EditCancel,
    Search,
    Next,
    HeldCharacters, ///< Not bindable: the number of character keys that are held.
};

inline constexpr int kMenuVectorSize = static_cast<int>(MenuKey::HeldCharacters) + 1;

/// The keys of one template. In the flight vector, key k of template t is at t * kFlightKeyCount + k.
enum class FlightKey { Up, Down, Left, Right, Weapon, Special, Escape };

inline constexpr int kFlightKeyCount = static_cast<int>(FlightKey::Escape) + 1;
inline constexpr int kKeyTemplateCount = 6;
