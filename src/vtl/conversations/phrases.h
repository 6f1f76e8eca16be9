#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "sound/speech/speech_track.h"

// The alien's lines and the player's replies are numbered phrases of the conversation's dialogue table: phrase n is
// entry n - 1. These queue lines for the comm screen and build reply texts. For the game thread, during a talk.

/// Said in place of a phrase: the player's names, as text of the last page.
inline constexpr int kCommanderNamePhrase = -1000000;
inline constexpr int kFlagshipNamePhrase = -999999;

/// Where scripts build reply texts.
inline constexpr std::size_t kSharedPhraseBufSize = 2048;
extern char shared_phrase_buf[kSharedPhraseBufSize];

/// Queues an alien line: phrase n starts a page (or continues the last one when it has no clip); the name codes add a
/// name; 0 says nothing. The callback, if any, runs as the page starts to play.
void SayPhrase(int phrase, TrackPageCallback callback = nullptr);

/// Continues the last line with that phrase's clip and text. 0 says nothing.
void AppendPhrase(std::uint16_t phrase);

/// Speaks a number with the conversation's number table, as the last page's continuation; without a table its
/// digits are added as text. Nothing for a negative number. The format is printf's, for the subtitle ("%d" if null).
void SayNumber(int number, const char* format = nullptr);

/// The text of a phrase, empty for an entry without one. Lookups wrap around the table.
const char* PhraseText(int phrase);

/// Whether the phrase still has its text; one that has been asked, or never had one, has not.
bool PhraseEnabled(int phrase);

/// Marks a phrase as said for the rest of this talk.
void DisablePhrase(int phrase);

/// A phrase and the text that follows it; a null text ends the list after this phrase.
struct PhrasePiece {
    int phrase;
    const char* text;
};

/// Writes each phrase's text followed by its text into the buffer. A result too long for the shared buffer ends the
/// program; in another buffer it is cut at a character.
void JoinPhrases(std::span<char> destination, std::initializer_list<PhrasePiece> pieces);

/// AllianceName: the choice of a name with the commander's in it, after the ready names.
inline constexpr int kAllianceNameWithCommander = 3;

/// The alliance name the player chose: phrase base + choice; the fourth choice is the commander's name between
/// phrases base + 3 and base + 4. Cut to the buffer at a character.
void FormatAllianceName(std::span<char> destination, int basePhrase);
