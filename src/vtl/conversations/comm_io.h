#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sound/speech/speech_track.h"

// Where a talk meets sound, screen and keys: the lines that scripts queue, their playing, and the player's choice of
// a reply. The comm screen and the phrases go through these three and nothing else, so that a test may play any
// script without a window by putting a recorder in their place.

/// One piece of an alien line as a script queued it.
struct SpokenPiece {
    enum class Kind : std::uint8_t {
        Phrase, ///< A new page, or more text for the last one when it has no clip.
        Append, ///< Continues the last page.
        Number, ///< A number: its clips and text continue the last page.
        Name,   ///< The commander's or the flagship's name, as text of the last page.
    };
    Kind kind = Kind::Phrase;
    int phrase = 0;             ///< The phrase number, the number said, or the name's code.
    const char* text = nullptr; ///< What the subtitle shows.
    const char* clip = nullptr; ///< The voice clip, or null.
    const char* timestamps = nullptr;
    TrackPageCallback callback = nullptr;
    std::vector<const char*> clips; ///< A number's clips.
};

/// A reply as the menu offers it.
struct OfferedReply {
    std::uint16_t phrase = 0;
    const char* text = nullptr;
};

struct CommIo {
    /// Takes one piece; the screen's own splices it into the speech track.
    void (*queue)(const SpokenPiece& piece);
    /// Plays the queued speech up to the end of page `upToPage` (0xFFFF: all of it; 0: all of it again); true once
    /// this turn's speech has been played out. The screen's own runs the talking picture.
    bool (*play)(std::uint16_t upToPage);
    /// One pass of the reply menu: the phrase number chosen, or 0 while none is yet. The screen's own runs the menu.
    std::uint16_t (*choose)(std::span<const OfferedReply> replies);
};

/// The three in use.
const CommIo& CurrentCommIo();
/// Puts others in place of the screen's own; null restores them.
void SetCommIo(const CommIo* io);

/// The screen's own queue: splices the piece into the speech track.
void SpliceSpokenPiece(const SpokenPiece& piece);
