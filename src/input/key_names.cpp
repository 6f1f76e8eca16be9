/*
 * Translates between SDL key codes and the names used in key files, in both directions, from two
 * constant tables. One table pairs a spelled-out name with its code, and the other is a string
 * whose characters are name and code at once. Both lookups scan the named table first and then the
 * characters, and report a miss in their own way. Nothing here changes at run time, so the
 * functions need no setup or lock.
 */
#include "input/key_names.h"

#include "support/text_scan.h"

#include <SDL_keysym.h>

#include <array>

namespace {

struct NamedKey {
    std::string_view name;
    int code;
};

/// These keys are named by their own character, which is also their code. "#" would start a comment in a key file.
constexpr std::string_view kCharacterKeys = R"keys(!"$&'()*+,-./0123456789:;<=>?@[\]^_`abcdefghijklmnopqrstuvwxyz)keys";

// A key belongs either here or in kCharacterKeys. A code in both would be written under the name
// given here, as KeyName looks here first.
constexpr auto kNamedKeys = std::to_array<NamedKey>({
    {"Backspace", SDLK_BACKSPACE},
    {"Tab", SDLK_TAB},
    {"Clear", SDLK_CLEAR},
    {"Return", SDLK_RETURN},
    {"Pause", SDLK_PAUSE},
    {"Escape", SDLK_ESCAPE},
    {"Space", SDLK_SPACE},
    {"Hash", SDLK_HASH},
    {"Delete", SDLK_DELETE},
    {"Keypad-0", SDLK_KP0},
    {"Keypad-1", SDLK_KP1},
    {"Keypad-2", SDLK_KP2},
    {"Keypad-3", SDLK_KP3},
    {"Keypad-4", SDLK_KP4},
    {"Keypad-5", SDLK_KP5},
    {"Keypad-6", SDLK_KP6},
    {"Keypad-7", SDLK_KP7},
    {"Keypad-8", SDLK_KP8},
    {"Keypad-9", SDLK_KP9},
    {"Keypad-.", SDLK_KP_PERIOD},
    {"Keypad-/", SDLK_KP_DIVIDE},
    {"Keypad-*", SDLK_KP_MULTIPLY},
    {"Keypad--", SDLK_KP_MINUS},
    {"Keypad-+", SDLK_KP_PLUS},
    {"Keypad-Enter", SDLK_KP_ENTER},
    {"Keypad-=", SDLK_KP_EQUALS},
    {"Up", SDLK_UP},
    {"Down", SDLK_DOWN},
    {"Right", SDLK_RIGHT},
    {"Left", SDLK_LEFT},
    {"Insert", SDLK_INSERT},
    {"Home", SDLK_HOME},
    {"End", SDLK_END},
    {"PageUp", SDLK_PAGEUP},
    {"PageDown", SDLK_PAGEDOWN},
    {"F1", SDLK_F1},
    {"F2", SDLK_F2},
    {"F3", SDLK_F3},
    {"F4", SDLK_F4},
    {"F5", SDLK_F5},
    {"F6", SDLK_F6},
    {"F7", SDLK_F7},
    {"F8", SDLK_F8},
    {"F9", SDLK_F9},
    {"F10", SDLK_F10},
    {"F11", SDLK_F11},
    {"F12", SDLK_F12},
    {"F13", SDLK_F13},
    {"F14", SDLK_F14},
    {"F15", SDLK_F15},
    {"RightShift", SDLK_RSHIFT},
    {"LeftShift", SDLK_LSHIFT},
    {"RightControl", SDLK_RCTRL},
    {"LeftControl", SDLK_LCTRL},
    {"RightAlt", SDLK_RALT},
    {"LeftAlt", SDLK_LALT},
    {"RightMeta", SDLK_RMETA},
    {"LeftMeta", SDLK_LMETA},
    {"RightSuper", SDLK_RSUPER},
    {"LeftSuper", SDLK_LSUPER},
    {"AltGr", SDLK_MODE},
    {"Compose", SDLK_COMPOSE},
    {"Help", SDLK_HELP},
    {"Print", SDLK_PRINT},
    {"SysReq", SDLK_SYSREQ},
    {"Break", SDLK_BREAK},
    {"Menu", SDLK_MENU},
    {"Power", SDLK_POWER},
    {"Euro", SDLK_EURO},
    {"Undo", SDLK_UNDO},
});

} // namespace

// The view points into the constant tables, so it stays valid for the whole run. A one-character
// name has no terminating null after it: the data for "a" runs on into "bcd", so use the view's
// length.
std::string_view KeyName(int code) {
    if (const auto* key = std::ranges::find(kNamedKeys, code, &NamedKey::code); key != kNamedKeys.end())
        return key->name;
    // Letters are listed in lower case only, so code 97 gives "a", while 65 falls through to
    // "Unknown".
    if (const auto* character = std::ranges::find(kCharacterKeys, code); character != kCharacterKeys.end())
        return {character, 1};
    return "Unknown";
}

std::optional<int> KeyCode(std::string_view name) {
    for (const NamedKey& key : kNamedKeys) {
        if (EqualsIgnoringCase(name, key.name))
            return key.code;
    }
    for (const char& character : kCharacterKeys) {
        // The result is the table's character, not the caller's: "A" and "a" both give 97.
        if (EqualsIgnoringCase(name, {&character, 1}))
            return character;
    }
    return std::nullopt;
}
