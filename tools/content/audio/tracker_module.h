#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Notes are semitones from C0, which is 1.
constexpr int kLowestNote = 1;
constexpr int kHighestNote = 96;
constexpr int kNoteOff = 97;

/// The note at which an instrument's sample plays as it was made: A3, 220 Hz.
constexpr int kSampleNote = 46;

constexpr int kFullVolume = 64;
constexpr int kCentrePan = 128;
constexpr size_t kMostChannels = 32;
constexpr int kRowsPerBeat = 4;

struct TrackerInstrument {
    std::string name;
    std::vector<int16_t> samples; ///< At kSynthRate.
    size_t loopLength = 0;        ///< So many samples at the end repeat while a note is held.
    int releaseTicks = 0;         ///< How long a note takes to die after its end; six ticks make a row.
    int vibratoDepth = 0;
};

struct TrackerCell {
    int note = 0; ///< 0 leaves the channel as it is.
    int volume = 0;
};

struct TrackerChannel {
    size_t instrument = 0;
    int pan = kCentrePan;
    std::vector<TrackerCell> rows;
};

struct TrackerModule {
    int beatsPerMinute = 120;
    size_t rowCount = 0;
    std::vector<TrackerInstrument> instruments;
    std::vector<TrackerChannel> channels; ///< Each has rowCount rows.
};

/// The module as an XM file.
std::vector<uint8_t> WriteModule(const TrackerModule& module);
