// Eight resampled sources mixed to 44.1 kHz stereo. "real_time_x" is seconds of sound for each second of work.

#include <benchmark/benchmark.h>

#include <array>

#include "bench/allocation_count.h"
#include "sound/mixer/mixer.h"
#include "tests/sound/fixtures/sound_files.h"

namespace {

constexpr int kOutputRate = 44100;
constexpr int kCallbackFrames = 4096;

/// The size in which streams queue their sound.
constexpr std::size_t kBufferSamples = 2048;
constexpr std::size_t kBuffersPerSource = 64;

class PlayingSource {
public:
    void start(int rate, std::uint32_t channels) {
        const Samples tone = Tone(440, 1000, rate, 3000);
        mixer_GenSources(1, &source);
        mixer_GenBuffers(buffers.size(), buffers.data());
        for (const mixer_Handle buffer : buffers)
            mixer_BufferData(buffer, mixer_Format(channels, 2), tone.data(), kBufferSamples * sizeof tone[0], rate);
        mixer_SourceQueueBuffers(source, buffers.size(), buffers.data());
    }

    ~PlayingSource() {
        mixer_DeleteSources(1, &source);
        mixer_DeleteBuffers(buffers.size(), buffers.data());
    }

    /// Starts over well before the queue runs out, so that no silence is measured.
    void keepPlaying() const {
        mixer_Int played = 0;
        mixer_GetSourcei(source, MIX_BUFFERS_PROCESSED, &played);
        if (played > mixer_Int{kBuffersPerSource / 2})
            mixer_SourceRewind(source);
        mixer_SourcePlay(source);
    }

private:
    mixer_Handle source = 0;
    std::array<mixer_Handle, kBuffersPerSource> buffers{};
};

void MixEightSources(benchmark::State& state, mixer_Quality quality, std::uint32_t channels) {
    mixer_Init(kOutputRate, mixer_Format(2, 2), quality, 0);
    std::array<PlayingSource, kMixerSlotCount> sources;
    int rate = 11025;
    for (PlayingSource& source : sources)
        source.start(rate += 3000, channels);

    std::array<std::uint8_t, kCallbackFrames * 4> output{};
    for (auto _ : state) {
        for (const PlayingSource& source : sources)
            source.keepPlaying();
        const long before = allocations;
        mixer_MixOutput(nullptr, output.data(), output.size());
        benchmark::DoNotOptimize(output);
        if (allocations != before) {
            state.SkipWithError("the audio callback allocated");
            break;
        }
    }
    state.counters["real_time_x"] = {double{kCallbackFrames} / kOutputRate,
                                     benchmark::Counter::kIsIterationInvariantRate};
}

BENCHMARK_CAPTURE(MixEightSources, low_stereo, mixer_Quality::Nearest, 2);
BENCHMARK_CAPTURE(MixEightSources, medium_mono, mixer_Quality::Linear, 1);
BENCHMARK_CAPTURE(MixEightSources, medium_stereo, mixer_Quality::Linear, 2);
BENCHMARK_CAPTURE(MixEightSources, high_mono, mixer_Quality::Cubic, 1);
BENCHMARK_CAPTURE(MixEightSources, high_stereo, mixer_Quality::Cubic, 2);

} // namespace
