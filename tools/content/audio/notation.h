#pragma once

#include "audio/statement.h"

#include <vector>

struct Chord {
    int root;                  ///< Semitones above C.
    int third, fifth, seventh; ///< Semitones above the root.
};

/// A pitch as it is written: a note such as "f#4", or a degree of whatever chord is sounding.
struct Pitch {
    int note = 0;
    int degree = 0;

    /// For a degree, the chord's root is taken in the given octave.
    int resolve(const Chord& chord, int octave) const;
};

/// What a voice does for some steps.
struct PhraseEvent {
    enum class Kind { Notes, Rest, Hold };

    Kind kind = Kind::Hold;
    size_t steps = 1;
    std::vector<Pitch> pitches;
    bool soft = false;
};

/// Reads a voice's line of a score, and checks that its bars are whole.
std::vector<PhraseEvent> ReadPhrase(const AudioStatement& line, size_t stepsPerBar);

/// Reads a line of chords, one word a bar, into one chord for each step.
std::vector<Chord> ReadChords(const AudioStatement& line, size_t stepsPerBar);
