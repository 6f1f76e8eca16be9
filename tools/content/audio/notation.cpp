/*
 * Turns the words of a score line into phrase events or chords. A phrase word is a bar line, a
 * grid of hits, or pitches with an optional length; chord words are spread over the steps of a
 * bar. Degrees stay unresolved here, because the chord under them is known only when the phrase is
 * played, and Pitch::resolve then turns them into notes.
 */
#include "audio/notation.h"

#include "audio/tracker_module.h"
#include "syntax.h"

#include <array>
#include <cctype>

namespace {

constexpr int kSemitonesPerOctave = 12;
constexpr int kDegreesPerOctave = 7;

// The semitone may lie outside 0 to 11 and then crosses into a neighbouring octave: "cb4" gives
// -1, the B below.
int NoteAt(int octave, int semitone) {
    return kLowestNote + octave * kSemitonesPerOctave + semitone;
}

/// Takes a letter and its sharp or flat off the front of the text, as semitones above C.
int TakeNoteName(const AudioStatement& line, std::string_view& text) {
    // A letter's position is its semitone, with spaces for the black keys: c is 0, e is 4, f is 5
    // and b is 11.
    constexpr std::string_view kKeyboard = "c d ef g a b";
    const size_t key = text.empty() ? std::string_view::npos : kKeyboard.find(static_cast<char>(std::tolower(text[0])));
    if (key == std::string_view::npos)
        line.fail("'" + std::string{text} + "' is no note or chord");

    text.remove_prefix(1);
    // The letter is already gone, so in "bb" the second b is a flat: 11 - 1 = 10.
    const int accidental = text.starts_with('#') - text.starts_with('b');
    text.remove_prefix(accidental != 0 ? 1 : 0);
    return static_cast<int>(key) + accidental;
}

Pitch ReadPitch(const AudioStatement& line, std::string_view text) {
    if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0])))
        return {.degree = static_cast<int>(line.number(text, 1, 22))};
    // This must come before the octave is read, as it strips the name from the text: "f#4" leaves
    // "4", and the note is 4 * 12 + 6 = 54 above kLowestNote.
    const int semitone = TakeNoteName(line, text);
    return {.note = NoteAt(static_cast<int>(line.number(text, 1, 7)), semitone)};
}

Chord ReadChord(const AudioStatement& line, std::string_view text) {
    // The numbers are root, third, fifth and seventh; the root is filled in below. Plain and "aug"
    // chords have 12 as their seventh, so degree 7 doubles the root an octave up.
    const std::map<std::string_view, Chord> kinds{
        {"", {0, 4, 7, 12}},    {"m", {0, 3, 7, 10}},  {"7", {0, 4, 7, 10}},  {"maj7", {0, 4, 7, 11}},
        {"sus", {0, 5, 7, 10}}, {"dim", {0, 3, 6, 9}}, {"aug", {0, 4, 8, 12}}};
    const int root = TakeNoteName(line, text);
    const auto kind = kinds.find(text);
    if (kind == kinds.end())
        line.fail("there is no kind of chord called '" + std::string{text} + "'");

    Chord chord = kind->second;
    chord.root = root;
    return chord;
}

void ReadHits(std::vector<PhraseEvent>& events, std::string_view grid) {
    for (const char mark : grid) {
        if (mark == '.')
            events.push_back({.kind = PhraseEvent::Kind::Hold});
        else
            events.push_back(
                {.kind = PhraseEvent::Kind::Notes, .pitches = {{.note = kSampleNote}}, .soft = mark == 'o'});
    }
}

/// A word without a length of its own is as long as the one before it.
PhraseEvent ReadEvent(const AudioStatement& line, const std::string& word, size_t previousSteps) {
    const auto halves = Split(word, ":");
    PhraseEvent event{.steps = halves.size() > 1 ? static_cast<size_t>(line.number(halves[1], 1, 256)) : previousSteps};
    // "-" falls through both branches and keeps the default kind, Hold.
    if (halves[0] == "r") {
        event.kind = PhraseEvent::Kind::Rest;
    } else if (halves[0] != "-") {
        event.kind = PhraseEvent::Kind::Notes;
        for (const std::string& pitch : Split(halves[0], "+"))
            event.pitches.push_back(ReadPitch(line, pitch));
    }
    return event;
}

} // namespace

int Pitch::resolve(const Chord& chord, int octave) const {
    if (degree == 0)
        return note;
    // Only the third, fifth and seventh follow the chord. Degree 9 over A minor in octave 3 is one
    // octave up plus the second: NoteAt(4, 9 + 2).
    const std::array<int, kDegreesPerOctave> scale{0, 2, chord.third, 5, chord.fifth, 9, chord.seventh};
    return NoteAt(octave + (degree - 1) / kDegreesPerOctave, chord.root + scale[(degree - 1) % kDegreesPerOctave]);
}

std::vector<PhraseEvent> ReadPhrase(const AudioStatement& line, size_t stepsPerBar) {
    std::vector<PhraseEvent> events;
    size_t bar = 0;
    // Counts from the start of the phrase, so with 16 steps a bar the first bar line must fall at
    // 16 and the second at 32. An event cannot reach across a bar line.
    const auto closeBar = [&] {
        size_t steps = 0;
        for (const PhraseEvent& event : events)
            steps += event.steps;
        if (steps != ++bar * stepsPerBar)
            line.fail("bar " + std::to_string(bar) + " does not have " + std::to_string(stepsPerBar) + " steps");
    };

    for (const std::string& word : line.words) {
        if (word == "|")
            closeBar();
        else if (word.find_first_not_of("xo.") == std::string::npos)
            ReadHits(events, word);
        else
            events.push_back(ReadEvent(line, word, events.empty() ? 1 : events.back().steps));
    }
    // The last bar is closed here, so a line that ends in "|" fails for an empty extra bar, as
    // does a line without words.
    closeBar();
    return events;
}

std::vector<Chord> ReadChords(const AudioStatement& line, size_t stepsPerBar) {
    std::vector<Chord> steps;
    for (const std::string& bar : line.words) {
        const auto names = Split(bar, ",");
        // The names share the bar as evenly as whole steps allow: of 16 steps, two names get 8
        // each, and three get 6, 5 and 5.
        for (size_t step = 0; step < stepsPerBar; ++step)
            steps.push_back(ReadChord(line, names[step * names.size() / stepsPerBar]));
    }
    return steps;
}
