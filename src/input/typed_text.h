#pragma once

// The characters typed and not yet read. Any thread may call these; GetTypedChar and LastTypedChar read them.

#include "input/input_vector.h"

/// Names the state that counts the character keys held, or null for none.
void SetHeldCharacterCounter(InputState* counter);

/// A key went down and produced `character`. It is dropped when 255 are unread.
void TypedText_KeyDown(int code, char32_t character);
void TypedText_KeyUp(int code);

/// Drops the unread characters and the last one.
void TypedText_Clear();
/// Counts no character key as held.
void TypedText_ReleaseKeys();
