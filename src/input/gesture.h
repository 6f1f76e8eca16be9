#pragma once

#include <string>
#include <string_view>

enum class GestureType { None, Key, Axis, Button, Hat };

/// Something a player can press.
struct Gesture {
    GestureType type = GestureType::None;
    int joystick = 0;
    int control = 0;   ///< The key code, or the number of the axis, button or hat.
    int direction = 0; ///< The polarity of an axis (+1 or -1), or the direction bits of a hat.

    bool operator==(const Gesture&) const = default;
};

/// Reads "key NAME", "joystick N axis N positive|negative", "joystick N button N" or
/// "joystick N hat N left|right|up|down", in any letter case. Other text is logged and gives the type None.
Gesture VControl_ParseGesture(std::string_view text);

/// The text that VControl_ParseGesture reads; empty for the type None.
std::string VControl_GestureText(const Gesture& gesture);

/// The short text that shows a gesture to the player.
std::string GestureLabel(const Gesture& gesture);
