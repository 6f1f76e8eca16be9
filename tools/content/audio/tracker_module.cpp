/*
 * Writes a TrackerModule out as the bytes of an XM file. WriteModule checks the size limits, then
 * appends in the order a player reads: the header, the patterns of up to 64 rows, and each
 * instrument header followed directly by its sample. Everything goes through one ByteWriter into
 * one buffer, and nothing is patched afterwards, so each size or count must be known before the
 * data it describes is written.
 */
#include "audio/tracker_module.h"

#include "audio/synthesizer.h"
#include "support/byte_writer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr size_t kRowsPerPattern = 64;
constexpr size_t kOrderTableSize = 256;
constexpr size_t kNameSize = 22;

// Rounds up, so a last partial pattern counts too: 64 rows give 1 pattern, 65 give 2.
size_t PatternCount(const TrackerModule& module) {
    return (module.rowCount + kRowsPerPattern - 1) / kRowsPerPattern;
}

void WriteHeader(ByteWriter& out, const TrackerModule& module) {
    constexpr size_t kTitleSize = 20;
    constexpr uint8_t kEndOfText = 0x1A;
    constexpr uint16_t kVersion = 0x0104, kLinearFrequencies = 1, kTicksPerRow = 6;
    // The size counts from its own field: 4 bytes for it, eight 16-bit fields, and the order
    // table.
    constexpr uint32_t kHeaderSize = 20 + kOrderTableSize;

    out.text("Extended Module: ");
    out.paddedText("Vantrel", kTitleSize);
    out.u8(kEndOfText);
    out.paddedText("Vantrel content", kTitleSize);
    out.u16le(kVersion);
    out.u32le(kHeaderSize);
    out.u16le(PatternCount(module));
    out.u16le(0); // Restart position.
    out.u16le(module.channels.size());
    out.u16le(PatternCount(module));
    out.u16le(module.instruments.size());
    out.u16le(kLinearFrequencies);
    out.u16le(kTicksPerRow);
    out.u16le(module.beatsPerMinute);
    // Patterns play once each in the order they are stored; the table has a fixed length, so the
    // entries past the last pattern are filled with 0.
    for (size_t order = 0; order < kOrderTableSize; ++order)
        out.u8(order < PatternCount(module) ? order : 0);
}

// A byte with the top bit set is a mask of the fields that follow; without it, the byte is the
// note of a full five-byte cell. Notes up to 96 leave that bit clear, so played notes need no
// mask.
void WriteCell(ByteWriter& out, const TrackerChannel& channel, size_t row) {
    constexpr uint8_t kPacked = 0x80, kHasNote = 0x01, kSetVolume = 0x10, kSetPanning = 0x08;
    const TrackerCell& cell = channel.rows[row];
    if (cell.note == 0) {
        out.u8(kPacked);
    } else if (cell.note == kNoteOff) {
        out.u8(kPacked | kHasNote);
        out.u8(kNoteOff);
    } else {
        out.u8(cell.note);
        // Instruments count from 1 in the file, as 0 stands for none.
        out.u8(channel.instrument + 1);
        // The volume column sets volumes with 0x10 to 0x50, so a volume must lie within 0 to 64.
        out.u8(kSetVolume + cell.volume);
        out.u8(kSetPanning);
        out.u8(channel.pan);
    }
}

void WritePattern(ByteWriter& out, const TrackerModule& module, size_t firstRow) {
    constexpr uint32_t kHeaderSize = 9;
    // Needs firstRow below rowCount, or the unsigned subtraction wraps. With 100 rows, the pattern
    // from row 64 gets 36.
    const size_t rowCount = std::min(kRowsPerPattern, module.rowCount - firstRow);
    // Cells vary in length, and their total size precedes them, so they are gathered here first.
    // At most 64 rows of 32 channels at 5 bytes make 10240, which fits the 16-bit field.
    std::vector<uint8_t> cells;
    ByteWriter cellsOut{cells};
    for (size_t row = firstRow; row < firstRow + rowCount; ++row) {
        for (const TrackerChannel& channel : module.channels)
            WriteCell(cellsOut, channel, row);
    }

    out.u32le(kHeaderSize);
    out.u8(0); // Packing type.
    out.u16le(rowCount);
    out.u16le(cells.size());
    out.bytes(cells);
}

/// One sample for all notes, and a volume envelope that holds until the note ends and then dies away.
void WriteInstrumentHeader(ByteWriter& out, const TrackerInstrument& instrument) {
    constexpr uint32_t kHeaderSize = 263, kSampleHeaderSize = 40;
    constexpr size_t kEnvelopeSize = 48, kPointSize = 4;
    constexpr uint8_t kEnvelopeOnWithSustain = 0x03, kVibratoSweep = 40, kVibratoRate = 28;
    // The added 1 and 2 keep the ticks rising even when releaseTicks is 0. With 18, the points are
    // 64 at tick 0, 21 at tick 7 and 0 at tick 20.
    const struct {
        int tick, volume;
    } envelope[] = {
        {0, kFullVolume}, {instrument.releaseTicks / 3 + 1, kFullVolume / 3}, {instrument.releaseTicks + 2, 0}};

    out.u32le(kHeaderSize);
    out.paddedText(instrument.name, kNameSize);
    out.u8(0);    // Type.
    out.u16le(1); // Samples.
    out.u32le(kSampleHeaderSize);
    // A sample number for each of the 96 notes, all of them the first sample.
    out.zeros(kHighestNote);
    for (const auto& point : envelope) {
        out.u16le(point.tick);
        out.u16le(point.volume);
    }
    out.zeros(2 * kEnvelopeSize - std::size(envelope) * kPointSize); // The rest of it, and the one for panning.
    out.u8(std::size(envelope));
    // The zero sustain point is the first one, at full volume, where the envelope waits for the
    // note-off.
    out.zeros(7); // Panning points; sustain and loop points of both.
    out.u8(kEnvelopeOnWithSustain);
    out.zeros(2); // Panning type, vibrato wave.
    out.u8(kVibratoSweep);
    out.u8(instrument.vibratoDepth);
    out.u8(kVibratoRate);
    out.zeros(2 + kNameSize); // Fade-out, reserved.
}

void WriteSample(ByteWriter& out, const TrackerInstrument& instrument) {
    constexpr uint8_t kLoops = 0x01, kSixteenBits = 0x10;
    constexpr double kRateOfMiddleC = 8363;
    constexpr int kMiddleC = 49, kFineStepsPerSemitone = 128;
    // Semitones by which the player must shift the sample so that kSampleNote plays at kSynthRate.
    // It comes to about 19.78, which is stored as 20 semitones and -28 fine steps of 1/128.
    const double tuning = 12 * std::log2(kSynthRate / kRateOfMiddleC) + kMiddleC - kSampleNote;
    const bool loops = instrument.loopLength != 0;

    out.u32le(instrument.samples.size() * sizeof(int16_t));
    // The loop runs to the end of the sample, and loopLength must not exceed its length. Sizes are
    // in bytes: 1000 samples with a loop of 200 start it at 1600 and make it 400 long.
    out.u32le(loops ? (instrument.samples.size() - instrument.loopLength) * sizeof(int16_t) : 0);
    out.u32le(instrument.loopLength * sizeof(int16_t));
    out.u8(kFullVolume);
    out.u8(static_cast<uint8_t>(std::lround((tuning - std::round(tuning)) * kFineStepsPerSemitone)));
    out.u8(kSixteenBits | (loops ? kLoops : 0));
    out.u8(kCentrePan);
    out.u8(static_cast<uint8_t>(std::lround(tuning)));
    out.zeros(1 + kNameSize);

    int16_t previous = 0;
    for (const int16_t sample : instrument.samples) {
        // Samples are stored as differences, the first from 0. They wrap at 16 bits and the
        // player's sum wraps back: from 30000 to -30000 is stored as 5536.
        out.u16le(static_cast<uint16_t>(sample - previous));
        previous = sample;
    }
}

} // namespace

std::vector<uint8_t> WriteModule(const TrackerModule& module) {
    // The order table could hold 256 patterns, but 255 is the most accepted, or 16320 rows.
    if (module.rowCount == 0 || PatternCount(module) >= kOrderTableSize)
        throw std::runtime_error("the score plays nothing, or more than a module can hold");
    if (module.channels.empty() || module.channels.size() > kMostChannels)
        throw std::runtime_error("the voices must come to between 1 and 32 channels");

    std::vector<uint8_t> file;
    ByteWriter out{file};
    WriteHeader(out, module);
    for (size_t row = 0; row < module.rowCount; row += kRowsPerPattern)
        WritePattern(out, module, row);
    for (const TrackerInstrument& instrument : module.instruments) {
        WriteInstrumentHeader(out, instrument);
        WriteSample(out, instrument);
    }
    return file;
}
