#pragma once

#include <span>

/// One line of UTF-8 text being edited in the caller's buffer.
struct TextEntryState {
    std::span<char> buffer; ///< NUL-terminated; its size limits the text.
    int cursor = 0;         ///< In characters. One beyond the text is moved to its end.

    /// Called after each change of the text or the cursor; false undoes the change. May be null.
    bool (*onChange)(TextEntryState&) = nullptr;
    /// Called at the end of each frame, which it must pace; false abandons the entry. May be null.
    bool (*onFrame)(TextEntryState&) = nullptr;
    void* owner = nullptr; ///< For the callbacks' own use.

    /// Set while the letters come from the joystick, when the cursor should cover a character.
    bool joystickMode = false;
};

/// Lets the player edit the text. True when it was accepted. An abandoned entry leaves the buffer as it was edited, so
/// keep a copy. The change callback does not hear of changes made in the very frame that ends the entry.
bool RunTextEntry(TextEntryState& state);
