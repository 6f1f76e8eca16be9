#pragma once

#include "support/flags.h"

// The message box above the space window. The caller holds GraphicsMutex.

enum class MessageFlag : unsigned {
    FlashBox = 0x1,   ///< The whole box flashes once the text is drawn.
    StopFlash = 0x2,  ///< Any flash stops first.
    WideCursor = 0x4, ///< A cursor inside the text covers its character.
    KeepColor = 0x8,  ///< The text takes the caller's foreground colour.
};

/// Messages are cut to this many characters.
inline constexpr int kMostMessageCharacters = 128;

/// Shows the text left-aligned, with a cursor before character `cursor` and the first `brightLength` characters bright
/// and the rest dim; a negative cursor or length leaves that out, and with both negative the text is centred instead.
/// Null shows where the flagship is. False, with the box left as it was, when the text does not fit.
bool DrawFlagshipMessageAt(const char* text, int cursor, int brightLength, Flags<MessageFlag> flags);

/// Centres the text in the message box.
void DrawFlagshipMessage(const char* text);
