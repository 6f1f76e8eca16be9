/*
 * Edits one line of UTF-8 text in the caller's buffer, one frame at a time. A frame decodes the
 * buffer into characters, applies typed characters, editing keys and joystick steps in that order,
 * and encodes the result back before the callbacks see it. The buffer and cursor in TextEntryState
 * thus carry the text between frames, and what a callback changes there is picked up by the next
 * frame. Editor keeps the rest: the joystick's alphabet and case, the time of the last typing and
 * the outcome.
 */
#include "vtl/menus/text_entry.h"

#include <algorithm>
#include <array>
#include <string>

#include "input/input.h"
#include "support/log.h"
#include "support/utf8.h"
#include "vtl/content_handles.h"
#include "vtl/game_sound.h"
#include "vtl/input_loop.h"
#include "vtl/state/activity.h"

namespace {

/// When keys overlap in fast typing, some key is held throughout; that is no reason to repeat the last one.
constexpr Ticks kQuietTicksBeforeRepeat = KeyRepeatTimes{}.initialDelay / 2;

std::u32string SplitUtf8Chars(std::string_view text) {
    std::u32string characters;
    const char* cursor = text.data();
    // A zero character ends the loop, so bytes after the buffer's NUL are not taken as text.
    while (const char32_t character = Utf8_DecodeCharBounded(cursor, text.data() + text.size()))
        characters += character;
    return characters;
}

std::string JoinUtf8Chars(const std::u32string& characters) {
    std::string text;
    for (const char32_t character : characters) {
        std::array<char, kMaxUtf8Bytes> bytes{};
        const int size = Utf8_EncodeChar(bytes.data(), bytes.size(), character);
        text.append(bytes.data(), static_cast<std::size_t>(size));
    }
    return text;
}

/// Enter, Backspace, Escape and Delete type these besides acting as keys.
bool IsControlChar(char32_t character) {
    return character < U' ' || character == U'\x7F';
}

/// The letters that a joystick steps through. The two registers hold the cases of a letter at the same position.
struct JoystickAlphabet {
    std::u32string letters;
    std::u32string upper;
    std::u32string lower;
};

bool IsLowerRegisterChar(const JoystickAlphabet& alphabet, char32_t character) {
    return alphabet.lower.find(character) != std::u32string::npos;
}

// A character missing from the first register comes back unchanged, so digits or punctuation pass
// through. Indexing the other register is valid because LoadJoystickAlphabet cuts both to the same
// length.
char32_t MapCharBetweenRegisters(const std::u32string& from, const std::u32string& to, char32_t character) {
    const std::size_t index = from.find(character);
    return index == std::u32string::npos ? character : to[index];
}

char32_t ToUpperRegister(const JoystickAlphabet& alphabet, char32_t character) {
    return MapCharBetweenRegisters(alphabet.lower, alphabet.upper, character);
}

char32_t ToLowerRegister(const JoystickAlphabet& alphabet, char32_t character) {
    return MapCharBetweenRegisters(alphabet.upper, alphabet.lower, character);
}

// Looks the character up in its upper-case form and wraps at both ends. Going back adds size - 1
// instead of subtracting 1, which would underflow at index 0: with 26 letters, (0 + 25) % 26 is
// 25. A character outside the alphabet leads to its first or last letter. The alphabet must not be
// empty, which ApplyJoystickKey checks.
char32_t NeighbourLetter(const JoystickAlphabet& alphabet, char32_t character, bool forward) {
    const std::u32string& letters = alphabet.letters;
    const std::size_t index = letters.find(ToUpperRegister(alphabet, character));
    if (index == std::u32string::npos)
        return forward ? letters.front() : letters.back();
    return letters[(index + (forward ? 1 : letters.size() - 1)) % letters.size()];
}

JoystickAlphabet LoadJoystickAlphabet() {
    StringEntry* table = LoadFirstString("text.joyalpha");
    JoystickAlphabet alphabet{SplitUtf8Chars(TextAt(table, 0)), SplitUtf8Chars(TextAt(table, 1)),
                              SplitUtf8Chars(TextAt(table, 2))};
    FreeStrings(table);

    // Only positions present in both registers can be mapped: 26 upper and 24 lower letters leave
    // 24 pairs.
    const std::size_t pairs = std::min(alphabet.upper.size(), alphabet.lower.size());
    if (alphabet.upper.size() != alphabet.lower.size())
        LogPrint(LogLevel::Warning,
                 "Warning: Joystick upper-lower registers size mismatch; using the smallest subset (%d)",
                 static_cast<int>(pairs));
    alphabet.upper.resize(pairs);
    alphabet.lower.resize(pairs);
    return alphabet;
}

/// The caller's text while one frame works on it.
struct EditLine {
    std::u32string text;
    std::size_t cursor = 0;

    bool atEnd() const { return cursor == text.size(); }
    bool operator==(const EditLine&) const = default;
};

EditLine ReadLine(const TextEntryState& state) {
    // The last byte is left out, as it can only hold the NUL. The buffer must not be empty, or the
    // size would wrap; RunTextEntry sees to that.
    EditLine line{SplitUtf8Chars({state.buffer.data(), state.buffer.size() - 1})};
    // A cursor of -3 becomes 0, and one of 9 in a text of 5 characters becomes 5.
    line.cursor = std::min(static_cast<std::size_t>(std::max(state.cursor, 0)), line.text.size());
    return line;
}

void WriteLine(TextEntryState& state, const EditLine& line) {
    Utf8_Copy(state.buffer, JoinUtf8Chars(line.text));
    state.cursor = static_cast<int>(line.cursor);
}

// RunTextEntry fills the first three members by position, so their order matters.
struct Editor {
    bool (*inputFunc)(Editor&);
    TextEntryState& state;
    JoystickAlphabet alphabet;
    EditLine line{};
    bool upperCaseAtEnd = true; ///< The case of a letter that the joystick appends.
    Ticks lastTypedTime = 0;
    bool accepted = false;
};

/// Replaces `count` characters at the cursor by one. False, with nothing changed, when the buffer has no room.
bool PutChar(Editor& editor, std::size_t count, char32_t character) {
    // Works on a copy, so a refusal leaves the line alone. The replace clips its count to the
    // characters that remain, so at the end of the text a count of 1 simply appends.
    std::u32string text = editor.line.text;
    text.replace(editor.line.cursor, count, 1, character);
    // The limit is in bytes and keeps one for the NUL: a buffer of 8 holds 7 bytes, so a two-byte
    // character no longer fits after 6.
    if (JoinUtf8Chars(text).size() >= editor.state.buffer.size())
        return false;
    editor.line.text = std::move(text);
    return true;
}

void TypeChar(Editor& editor, char32_t character) {
    // Control characters leave before the joystick mode is touched and before the refusal sound,
    // since the keys that type them are handled elsewhere.
    if (IsControlChar(character))
        return;
    editor.state.joystickMode = false;
    if (IsPrintableOrSpace(character) && PutChar(editor, 0, character))
        ++editor.line.cursor;
    else
        PlayMenuSoundEffect(MenuSound::Refusal);
}

void TakeTypedChars(Editor& editor) {
    while (const char32_t character = GetTypedChar()) {
        TypeChar(editor, character);
        editor.lastTypedTime = Time_Now();
    }
    // A repeated character does not renew lastTypedTime, so once the quiet time has passed,
    // repeats follow at the pace of the key itself.
    if (MenuKeys[MenuKey::HeldCharacters] && Time_Now() - editor.lastTypedTime >= kQuietTicksBeforeRepeat)
        TypeChar(editor, LastTypedChar());
}

// Applies one key a frame, the first that matches. Delete at the end of the text removes nothing,
// as erase accepts a position equal to the size.
void ApplyEditingKey(EditLine& line) {
    if (MenuKeys[MenuKey::Delete]) {
        line.text.erase(line.cursor, 1);
    } else if (MenuKeys[MenuKey::Backspace]) {
        if (line.cursor > 0)
            line.text.erase(--line.cursor, 1);
    } else if (MenuKeys[MenuKey::Left]) {
        if (line.cursor > 0)
            --line.cursor;
    } else if (MenuKeys[MenuKey::Right]) {
        if (!line.atEnd())
            ++line.cursor;
    } else if (MenuKeys[MenuKey::Home]) {
        line.cursor = 0;
    } else if (MenuKeys[MenuKey::End]) {
        line.cursor = line.text.size();
    }
}

void ApplyJoystickKey(Editor& editor) {
    const JoystickAlphabet& alphabet = editor.alphabet;
    const bool steps = MenuKeys.any(MenuKey::Up, MenuKey::Down);
    const bool flipsCase = MenuKeys.any(MenuKey::PageUp, MenuKey::PageDown);
    if (alphabet.letters.empty() || !(steps || flipsCase))
        return;
    editor.state.joystickMode = true;

    const bool atEnd = editor.line.atEnd();
    // There is no letter under the cursor to change here, so the key only switches the case of the
    // next one to be appended.
    if (atEnd && flipsCase) {
        editor.upperCaseAtEnd = !editor.upperCaseAtEnd;
        return;
    }
    const char32_t current = atEnd ? alphabet.letters.front() : editor.line.text[editor.line.cursor];
    // Within the text, a step keeps the case and a flip reverses it: for a lower-case letter the
    // test is true only when flipping, for any other character only when stepping.
    const bool upperCase = atEnd ? editor.upperCaseAtEnd : IsLowerRegisterChar(alphabet, current) == flipsCase;
    // Up goes backwards through the alphabet. With the letters ABC, Up turns b into a and Down
    // turns it into c; at the end of the text, counting starts from A, so Down appends B and Up
    // appends C.
    const char32_t letter = steps ? NeighbourLetter(alphabet, current, !MenuKeys[MenuKey::Up]) : current;
    const char32_t chosen = upperCase ? ToUpperRegister(alphabet, letter) : ToLowerRegister(alphabet, letter);
    // The cursor stays put, so an appended letter ends up under it and the next step replaces that
    // letter instead of adding another.
    if (chosen != current && !PutChar(editor, 1, chosen) && atEnd)
        PlayMenuSoundEffect(MenuSound::Refusal);
}

bool TextEntryFrame(Editor& editor) {
    if (AbortRequested())
        return false;
    TextEntryState& state = editor.state;
    const EditLine before = editor.line = ReadLine(state);
    const bool wasJoystickMode = state.joystickMode;

    TakeTypedChars(editor);
    ApplyEditingKey(editor.line);
    ApplyJoystickKey(editor);
    // Written back before the ending keys are checked, so an accepted text includes what was typed
    // in this frame.
    WriteLine(state, editor.line);

    if (MenuKeys.any(MenuKey::Select, MenuKey::EditCancel)) {
        // Select wins when both keys are down.
        editor.accepted = MenuKeys[MenuKey::Select];
        return false;
    }
    // Entering or leaving joystick mode counts as a change even if text and cursor stay the same.
    const bool changed = editor.line != before || state.joystickMode != wasJoystickMode;
    if (changed && state.onChange && !state.onChange(state)) {
        WriteLine(state, before);
        PlayMenuSoundEffect(MenuSound::Refusal);
    }
    if (state.onFrame)
        return state.onFrame(state);
    Thread_Sleep(kMenuFrameTicks);
    return true;
}

} // namespace

bool RunTextEntry(TextEntryState& state) {
    // An abort or an empty buffer ends the entry before the alphabet is loaded or text input
    // begins.
    if (AbortRequested() || state.buffer.empty())
        return false;
    state.joystickMode = false;
    Editor editor{TextEntryFrame, state, LoadJoystickAlphabet()};
    BeginTextInput();
    RunInputLoop(editor, PendingInput::Discard);
    EndTextInput();
    // Still false unless Select ended the loop, so an abort or a false from onFrame counts as
    // abandoned.
    return editor.accepted;
}
