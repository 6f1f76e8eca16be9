/*
 * Renders a sound recipe as a mono 16-bit WAV file. RenderSound sums up the "level" statements,
 * synthesizes the others, scales the signal to that level and wraps it in the file's headers.
 */
#include "audio/sound_recipe.h"

#include "audio/synthesizer.h"
#include "support/byte_writer.h"

#include <stdexcept>

namespace {

/// Loud enough to be heard over the music, which plays near -20 dBFS; peaks stay below -1 dBFS.
constexpr double kEffectLevel = -5;

std::vector<uint8_t> WaveFile(std::span<const int16_t> samples) {
    constexpr uint32_t kFormatSize = 16;
    // Counts what follows the RIFF size field besides the samples: 4 for "WAVE", 24 for the format
    // chunk and 8 for the data chunk's header. For 1000 samples the field holds 2036.
    constexpr uint32_t kHeadersAfterRiff = 36;
    constexpr uint16_t kPcm = 1, kChannels = 1, kFrameSize = sizeof(int16_t);
    const auto dataSize = static_cast<uint32_t>(samples.size_bytes());

    std::vector<uint8_t> file;
    ByteWriter out{file};
    out.text("RIFF");
    out.u32le(kHeadersAfterRiff + dataSize);
    out.text("WAVEfmt ");
    out.u32le(kFormatSize);
    out.u16le(kPcm);
    out.u16le(kChannels);
    out.u32le(kSynthRate);
    out.u32le(kSynthRate * kFrameSize);
    out.u16le(kFrameSize);
    out.u16le(8 * kFrameSize);
    out.text("data");
    out.u32le(dataSize);
    for (const int16_t sample : samples)
        out.u16le(static_cast<uint16_t>(sample));
    return file;
}

} // namespace

std::vector<uint8_t> RenderSound(std::string_view source) {
    double level = kEffectLevel;
    std::vector<AudioStatement> recipe;
    for (AudioStatement& statement : ReadAudioStatements(source)) {
        // Levels are relative to the default: 3 gives -5 + 3 = -2. They are kept from Synthesize,
        // which would take the keyword for a wave.
        if (statement.keyword == "level")
            level += statement.number(statement.word(0), -30, 10);
        else
            recipe.push_back(std::move(statement));
    }

    const Signal signal = Synthesize(std::move(recipe));
    if (signal.empty())
        throw std::runtime_error("the recipe has no layer");
    return WaveFile(ToSamples(signal, level));
}
