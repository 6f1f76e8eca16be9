/*
 * Plays a score into tracker channels, one row for each step, and writes them as a module. Obey
 * carries out the lines in order, so voices and sections must be defined above their use. A "play"
 * line writes each section's notes into the voices at the module's row count and then moves that
 * count on. Once the last line is done, CompileScore applies the level, pads the channels to equal
 * length and adds the echoes.
 */
#include "audio/score.h"

#include "audio/instruments.h"
#include "audio/notation.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSoftPercent = 55;
constexpr int kEchoPercent = 30;

/// One player of the band. It has a channel for each note that it sounds at once.
struct Voice {
    // An index into the module's instruments, which stays valid because they are only ever
    // appended to.
    size_t instrument;
    int volume, pan, octave, transposition;
    size_t echoSteps;
    // Rows of each channel up to the last cell written; AddChannels pads them to the length of the
    // piece.
    std::vector<std::vector<TrackerCell>> channels;
};

// The first line is kept so that mistakes found while playing can still name a line. An inherited
// phrase came from another section through "like", and is replaced, not extended, by the voice's
// next line.
struct Phrase {
    AudioStatement firstLine;
    std::vector<PhraseEvent> events;
    bool inherited = false;
};

/// A stretch of the piece, as long as its chords. A shorter phrase repeats.
struct Section {
    std::vector<Chord> chords;
    std::map<std::string, Phrase> phrases;
};

struct Score {
    std::string_view instrumentsSource;
    // Its row count doubles as the place where the next section will start.
    TrackerModule module;
    size_t stepsPerBar = 4 * kRowsPerBeat;
    std::map<std::string, Voice> voices;
    std::map<std::string, Section> sections;
    // Points into the map above, whose elements stay where they are when others are added.
    Section* openSection = nullptr;
    double level = 0; ///< Decibels by which every voice plays louder; balance holds below full volume.
};

// Voices that name the same instrument share one copy, so it is synthesized and stored once.
size_t FindOrAddInstrument(Score& score, const AudioStatement& line, const std::string& name) {
    auto& instruments = score.module.instruments;
    const auto known = std::ranges::find(instruments, name, &TrackerInstrument::name);
    if (known != instruments.end())
        return known - instruments.begin();

    auto made = MakeInstrument(score.instrumentsSource, name);
    if (!made)
        line.fail("there is no instrument called '" + name + "'");
    instruments.push_back(std::move(*made));
    return instruments.size() - 1;
}

// Defining a voice again replaces it, together with the notes it has played so far.
void AddVoice(Score& score, AudioStatement& line) {
    score.voices[line.word(0)] = {.instrument = FindOrAddInstrument(score, line, line.word(1)),
                                  .volume = static_cast<int>(line.takeNumber("volume", 32, 0, kFullVolume)),
                                  .pan = static_cast<int>(line.takeNumber("pan", 0, -127, 127)),
                                  .octave = static_cast<int>(line.takeNumber("octave", 3, 0, 7)),
                                  .transposition = static_cast<int>(line.takeNumber("transpose", 0, -48, 48)),
                                  .echoSteps = static_cast<size_t>(line.takeNumber("echo", 0, 0, 64))};
}

const Section& FindSection(const Score& score, const AudioStatement& line, const std::string& name) {
    const auto found = score.sections.find(name);
    if (found == score.sections.end())
        line.fail("there is no section called '" + name + "' above");
    return found->second;
}

// The model's chords and phrases are copied before the new section is stored, so later changes to
// either leave the other alone, and a section may even be "like" an earlier one of its own name.
void OpenSection(Score& score, AudioStatement& line) {
    const auto model = line.take("like");
    Section section = model ? FindSection(score, line, *model) : Section{};
    for (auto& [voice, phrase] : section.phrases)
        phrase.inherited = true;
    score.openSection = &(score.sections[line.word(0)] = std::move(section));
}

void AddToSection(Score& score, const AudioStatement& line) {
    // Obey sends any keyword it does not know here, so this is also where misspelt keywords are
    // refused.
    if (!score.openSection || (line.keyword != "chords" && !score.voices.contains(line.keyword)))
        line.fail("'" + line.keyword + "' is no keyword, nor a voice inside a section");
    if (line.keyword == "chords") {
        // A second line of chords replaces the first, whereas a voice's further lines extend its
        // phrase.
        score.openSection->chords = ReadChords(line, score.stepsPerBar);
        return;
    }

    Phrase& phrase = score.openSection->phrases[line.keyword];
    // Starting afresh also clears the inherited mark, so the voice's next line in this section is
    // appended.
    if (phrase.inherited || phrase.events.empty())
        phrase = {.firstLine = line};
    for (PhraseEvent& event : ReadPhrase(line, score.stepsPerBar))
        phrase.events.push_back(std::move(event));
}

// Fills any gap before the row with empty cells. It would cut off rows after this one, so a
// channel must be written in rising order, as playing from front to back does.
void SetCell(std::vector<TrackerCell>& rows, size_t row, TrackerCell cell) {
    rows.resize(row + 1);
    rows[row] = cell;
}

// The chord is the one at the event's first step; a note held across a chord change does not
// follow it.
void PlayEvent(Voice& voice, const Phrase& phrase, const PhraseEvent& event, const Chord& chord, size_t row) {
    if (event.kind == PhraseEvent::Kind::Hold)
        return;

    // Channels are added as needed and kept. After a three-note event, a single note takes the
    // first channel and the other two get a note-off; a rest has no pitches and so silences them
    // all.
    voice.channels.resize(std::max(voice.channels.size(), event.pitches.size()));
    for (size_t i = 0; i < voice.channels.size(); ++i) {
        TrackerCell cell{.note = kNoteOff};
        if (i < event.pitches.size()) {
            // Transposition comes after the octave and chord, and before the range check. A soft
            // hit at volume 32 plays at 32 * 55 / 100 = 17.
            cell = {.note = event.pitches[i].resolve(chord, voice.octave) + voice.transposition,
                    .volume = event.soft ? voice.volume * kSoftPercent / 100 : voice.volume};
            if (cell.note < kLowestNote || cell.note > kHighestNote)
                phrase.firstLine.fail("a note is out of range");
        }
        SetCell(voice.channels[i], row, cell);
    }
}

// The chords set the length: with 64 of them, a 16-step phrase plays four times. It must end
// exactly with the section. ReadPhrase gives at least one event, and each lasts at least one step,
// so the loop ends.
void PlayPhrase(Voice& voice, const Phrase& phrase, const std::vector<Chord>& chords, size_t firstRow) {
    for (size_t step = 0; step < chords.size();) {
        for (const PhraseEvent& event : phrase.events) {
            if (step >= chords.size())
                phrase.firstLine.fail("the section's bars are no multiple of this voice's");
            PlayEvent(voice, phrase, event, chords[step], firstRow + step);
            step += event.steps;
        }
    }
}

void PlaySection(Score& score, const Section& section) {
    for (auto& [name, voice] : score.voices) {
        const auto phrase = section.phrases.find(name);
        // A voice without a phrase here is given a rest, or its last note would ring on from the
        // section before.
        if (phrase != section.phrases.end())
            PlayPhrase(voice, phrase->second, section.chords, score.module.rowCount);
        else
            PlayEvent(voice, {}, {.kind = PhraseEvent::Kind::Rest}, {}, score.module.rowCount);
    }
    // Moves on only after every voice has started from the same row.
    score.module.rowCount += section.chords.size();
}

// "steps" affects only the lines below it, while the last "tempo" and the last "level" hold for
// the whole piece.
void Obey(Score& score, AudioStatement& line) {
    if (line.keyword == "level") {
        score.level = line.number(line.word(0), -24, 24);
    } else if (line.keyword == "tempo") {
        score.module.beatsPerMinute = static_cast<int>(line.number(line.word(0), 32, 255));
    } else if (line.keyword == "steps") {
        score.stepsPerBar = static_cast<size_t>(line.number(line.word(0), 1, 64));
    } else if (line.keyword == "voice") {
        AddVoice(score, line);
    } else if (line.keyword == "section") {
        OpenSection(score, line);
    } else if (line.keyword == "play") {
        for (const std::string& name : line.words)
            PlaySection(score, FindSection(score, line, name));
    } else {
        AddToSection(score, line);
    }
    // Must follow the handler, which takes out the options it knows.
    line.refuseOtherOptions();
}

/// The same notes later, softer and from the other side.
TrackerChannel EchoOf(TrackerChannel channel, size_t steps) {
    const size_t rowCount = channel.rows.size();
    // Shifts the rows later, then cuts what runs past the end, so the echo stays as long as the
    // piece.
    channel.rows.insert(channel.rows.begin(), steps, {});
    channel.rows.resize(rowCount);
    for (TrackerCell& cell : channel.rows)
        cell.volume = cell.volume * kEchoPercent / 100;
    // Mirrors the pan about the centre: 40 to one side becomes 40 to the other.
    channel.pan = 2 * kCentrePan - channel.pan;
    return channel;
}

/// Brings the piece to its level. A note that would pass full volume plays at full volume.
void ApplyLevel(Voice& voice, double level) {
    // Decibels to a factor: at -6, about 0.5, volume 32 becomes 16.
    const double gain = std::pow(10, level / 20);
    for (auto& rows : voice.channels) {
        for (TrackerCell& cell : rows)
            cell.volume = std::min(kFullVolume, static_cast<int>(std::lround(cell.volume * gain)));
    }
}

void AddChannels(TrackerModule& module, const Voice& voice) {
    for (const auto& rows : voice.channels) {
        TrackerChannel channel{.instrument = voice.instrument, .pan = kCentrePan + voice.pan, .rows = rows};
        channel.rows.resize(module.rowCount);
        module.channels.push_back(channel);
        if (voice.echoSteps != 0)
            module.channels.push_back(EchoOf(channel, voice.echoSteps));
    }
}

} // namespace

std::vector<uint8_t> CompileScore(std::string_view source, std::string_view instruments) {
    Score score{.instrumentsSource = instruments};
    for (AudioStatement& line : ReadAudioStatements(source))
        Obey(score, line);
    // Waits for the last line, since both the level and the row count may change until then. The
    // level goes first because AddChannels copies the cells, and echoes are made from those
    // copies. Channels follow the order of the voices' names, not of the score.
    for (auto& [name, voice] : score.voices) {
        ApplyLevel(voice, score.level);
        AddChannels(score.module, voice);
    }
    return WriteModule(score.module);
}
