#pragma once

#include <string>
#include <vector>

/// The game's form of a string table. Throws when the game could not read an entry back.
std::string StringTableText(const std::vector<std::string>& entries);

/// A ".strings" source in the game's form: "# comments" are dropped, and a header that begins with a number, as in
/// "#(443 ship name)", puts its entry at that position and leaves those that it skips empty.
std::string CompileStrings(const std::string& source);

/// The game's form of a binary table: its records one after the other, behind a header of their lengths.
std::string BinaryTable(const std::vector<std::string>& entries);

/// A ".dialogue" source in the game's conversation form. Each entry is a header "#(name clip.ogg)" and up to 50 lines,
/// one a subtitle page; the game finds a phrase by its place, so entries are numbered by their order. Throws for a
/// header without its ")", a clip without a known lower-case extension, or too many lines: any of these would lose
/// subtitles in the game without a word.
std::string CompileDialogue(const std::string& source);

/// Throws unless the value of a CONVERSATION key names its clip directory with a closing "/".
void CheckConversationValue(const std::string& value);
