/*
 * Renders one named instrument from the instruments source into a looped or one-shot tracker
 * sample. MakeInstrument parses the whole source, finds the first heading with the wanted name and
 * passes Build that heading with the statements up to the next one. Build reads the heading's
 * options, synthesizes the statements, closes the loop if one is asked for, and scales the signal
 * last, so that the blend is part of what gets measured.
 */
#include "audio/instruments.h"

#include "audio/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

/// As loud as each sample's peaks allow: a module cannot play a sample louder than it was made.
constexpr double kInstrumentLevel = 0;

/// Drops the signal's fading end, and blends what is now its end into what comes before the loop, to hide the seam.
void CloseLoop(Signal& signal, size_t loopLength, const AudioStatement& heading) {
    constexpr size_t kFadingEnd = kSynthRate / 100;
    constexpr size_t kBlend = kSynthRate / 20;
    // This keeps signal[at - loopLength] in range: after the cut, at least loopLength + kBlend
    // values remain.
    if (loopLength < kBlend || signal.size() < kFadingEnd + loopLength + kBlend)
        heading.fail("a loop needs 0.05 seconds or more, and layers that are 0.06 seconds longer than it");

    signal.resize(signal.size() - kFadingEnd);
    for (size_t step = 0; step < kBlend; ++step) {
        const size_t at = signal.size() - kBlend + step;
        // The weight climbs from 1 / kBlend to 1, so the last value becomes the one that stood
        // just before the loop. A jump back by loopLength then continues as the signal first did.
        signal[at] = std::lerp(signal[at], signal[at - loopLength], static_cast<double>(step + 1) / kBlend);
    }
}

TrackerInstrument Build(AudioStatement heading, std::vector<AudioStatement> recipe) {
    TrackerInstrument instrument{.name = heading.word(0),
                                 .loopLength = static_cast<size_t>(heading.takeNumber("loop", 0, 0, 5) * kSynthRate),
                                 .releaseTicks = static_cast<int>(heading.takeNumber("release", 6, 0, 300)),
                                 .vibratoDepth = static_cast<int>(heading.takeNumber("vibrato", 0, 0, 15))};
    heading.refuseOtherOptions();

    Signal signal = Synthesize(std::move(recipe));
    if (signal.empty())
        heading.fail("the instrument has no layer");
    if (instrument.loopLength != 0)
        CloseLoop(signal, instrument.loopLength, heading);
    instrument.samples = ToSamples(signal, kInstrumentLevel);
    return instrument;
}

bool IsHeading(const AudioStatement& statement) {
    return statement.keyword == "instrument";
}

} // namespace

std::optional<TrackerInstrument> MakeInstrument(std::string_view source, const std::string& name) try {
    const auto statements = ReadAudioStatements(source);
    // The name is read from each heading up to the match, so a nameless heading before it fails.
    const auto heading = std::ranges::find_if(
        statements, [&](const AudioStatement& statement) { return IsHeading(statement) && statement.word(0) == name; });
    if (heading == statements.end())
        return std::nullopt;
    return Build(*heading, {heading + 1, std::find_if(heading + 1, statements.end(), IsHeading)});
} catch (const std::runtime_error& mistake) {
    throw std::runtime_error(std::string{"in the instruments file, "} + mistake.what());
}
