/*
 * Converts a Gesture to and from the text kept in key files, and to a short label for the player.
 * VControl_ParseGesture takes words off the front of one string_view: the device word picks
 * ParseKey or ParseJoystick, which read on from there. A failed step logs and leads to a gesture
 * of type None. Nothing here checks that the joystick or control exists; that is left to binding.
 */
#include "input/gesture.h"

#include "input/key_names.h"
#include "support/integer_text.h"
#include "support/log.h"
#include "support/text_scan.h"

#include <SDL_joystick.h>

#include <array>
#include <cstdio>

namespace {

constexpr std::size_t kMaxTextLength = 256;
constexpr std::size_t kMaxWordLength = 63;
/// Gestures come out of the resource index, which does not remember lines.
constexpr int kUnknownLine = -1;

template <class T>
struct Word {
    std::string_view text;
    T meaning;
};

enum class Device { Keyboard, Joystick };

constexpr auto kDevices = std::to_array<Word<Device>>({{"key", Device::Keyboard}, {"joystick", Device::Joystick}});
constexpr auto kJoystickControls = std::to_array<Word<GestureType>>(
    {{"axis", GestureType::Axis}, {"button", GestureType::Button}, {"hat", GestureType::Hat}});
constexpr auto kPolarities = std::to_array<Word<int>>({{"positive", +1}, {"negative", -1}});
constexpr auto kHatDirections = std::to_array<Word<int>>(
    {{"left", SDL_HAT_LEFT}, {"right", SDL_HAT_RIGHT}, {"up", SDL_HAT_UP}, {"down", SDL_HAT_DOWN}});

std::string TakeWord(std::string_view& text) {
    // Words are cut to 63 characters before anything compares them.
    return std::string{TakeToken(text, kWhiteSpace).substr(0, kMaxWordLength)};
}

template <class T, std::size_t Count>
std::optional<T> TakeChoice(std::string_view& text, const std::array<Word<T>, Count>& choices, const char* expected) {
    const std::string word = TakeWord(text);
    for (const Word<T>& choice : choices) {
        if (EqualsIgnoringCase(word, choice.text))
            return choice.meaning;
    }
    // The quotes inside expected complete those of the format, so the polarity text prints as
    // 'positive' or 'negative'.
    LogPrint(LogLevel::Warning, "VControl: Expected '%s' on config file line %d", expected, kUnknownLine);
    return std::nullopt;
}

std::optional<int> TakeNumber(std::string_view& text) {
    const std::string word = TakeWord(text);
    // The copy in word supplies the terminator that the test below looks for; 12x is refused
    // because the cursor then stops at x.
    const char* cursor = word.c_str();
    const auto number = ReadInteger(cursor);
    if (number && *cursor == '\0')
        return number;
    LogPrint(LogLevel::Warning, "VControl: Expected integer on config line %d", kUnknownLine);
    return std::nullopt;
}

std::optional<int> TakeDirection(std::string_view& text, GestureType type) {
    if (type == GestureType::Axis)
        return TakeChoice(text, kPolarities, "positive' or 'negative");
    if (type == GestureType::Hat)
        return TakeChoice(text, kHatDirections, "left', 'right', 'up' or 'down");
    // Buttons have no direction, so no further word is read, and 0 is a valid result rather than a
    // failure.
    return 0;
}

Gesture ParseKey(std::string_view text) {
    const std::string name = TakeWord(text);
    if (const auto code = KeyCode(name))
        return {.type = GestureType::Key, .control = *code};
    LogPrint(LogLevel::Warning, "VControl: Illegal key name '%s' on config file line %d", name.c_str(), kUnknownLine);
    return {};
}

Gesture ParseJoystick(std::string_view text) {
    const auto joystick = TakeNumber(text);
    if (!joystick)
        return {};
    const auto type = TakeChoice(text, kJoystickControls, "axis', 'button', or 'hat");
    if (!type)
        return {};
    const auto control = TakeNumber(text);
    if (!control)
        return {};
    const auto direction = TakeDirection(text, *type);
    if (!direction)
        return {};
    return {.type = *type, .joystick = *joystick, .control = *control, .direction = *direction};
}

std::string_view HatDirectionName(int direction) {
    const auto* word = std::ranges::find(kHatDirections, direction, &Word<int>::meaning);
    // Centred and diagonal values have no word and fall back to right, so only a hat gesture with
    // a single direction bit reads back as itself.
    return word != kHatDirections.end() ? word->text : "right";
}

} // namespace

Gesture VControl_ParseGesture(std::string_view text) {
    std::string_view rest = text.substr(0, kMaxTextLength);
    Gesture gesture;
    // By the time rest is handed on, it has moved past the device word.
    if (const auto device = TakeChoice(rest, kDevices, "key' or 'joystick"))
        gesture = *device == Device::Keyboard ? ParseKey(rest) : ParseJoystick(rest);
    // A view need not be terminated, hence the copy for printf. It shows the whole text, though
    // only the first 256 characters were parsed.
    if (gesture.type == GestureType::None)
        std::printf("Error parsing %s\n", std::string{text}.c_str());
    return gesture;
}

std::string VControl_GestureText(const Gesture& gesture) {
    const std::string joystick = "joystick " + std::to_string(gesture.joystick);
    const std::string control = std::to_string(gesture.control);
    switch (gesture.type) {
    case GestureType::Key:
        return std::string{"key "}.append(KeyName(gesture.control));
    case GestureType::Axis:
        return joystick + " axis " + control + (gesture.direction > 0 ? " positive" : " negative");
    case GestureType::Button:
        return joystick + " button " + control;
    case GestureType::Hat:
        // The direction name is a string_view, which C++20 cannot join to a string with operator+,
        // hence append.
        return (joystick + " hat " + control + ' ').append(HatDirectionName(gesture.direction));
    case GestureType::None:
        break;
    }
    return {};
}

std::string GestureLabel(const Gesture& gesture) {
    // Each case that uses this prefix closes the bracket. Joysticks are numbered from 0: axis 1 of
    // joystick 0, pushed to the positive side, gives [J0 A1 +].
    const std::string joystick = "[J" + std::to_string(gesture.joystick);
    const std::string control = std::to_string(gesture.control);
    switch (gesture.type) {
    case GestureType::Key:
        return std::string{KeyName(gesture.control)};
    case GestureType::Axis:
        return joystick + " A" + control + (gesture.direction > 0 ? " +]" : " -]");
    case GestureType::Button:
        // Buttons are labelled from 1, as they are on the devices.
        return joystick + " B" + std::to_string(gesture.control + 1LL) + ']';
    case GestureType::Hat:
        // The direction is shown as its number, so up on hat 0 of joystick 0 gives [J0 H0 1].
        return joystick + " H" + control + ' ' + std::to_string(gesture.direction) + ']';
    case GestureType::None:
        break;
    }
    return {};
}
