// Eight resampled stereo sources mixed to 44.1 kHz stereo. The audio callback may not allocate.

#include <benchmark/benchmark.h>

#include <array>

#include "bench/harness/allocation_count.h"
#include "bench/harness/figures.h"
#include "bench/harness/timing.h"
#include "sound/mixer/mixer.h"
#include "tests/sound/fixtures/sound_files.h"

namespace {

constexpr int kOutputRate = 44100;
constexpr int kCallbackFrames = 4096;

/// The size in which streams queue their sound.
constexpr std::size_t kBufferSamples = 2048;
constexpr std::size_t kBuffersPerSource = 64;

// A source with its own queue of buffers. The handles are 0 until start() has run, which must come
// before keepPlaying().
class PlayingSource {
public:
    void start(int rate) {
        const Samples tone = Tone(440, 1000, rate, 3000);
        mixer_GenSources(1, &source);
        mixer_GenBuffers(buffers.size(), buffers.data());
        for (const mixer_Handle buffer : buffers)
            mixer_BufferData(buffer, mixer_Format(2, 2), tone.data(), kBufferSamples * sizeof tone[0], rate);
        mixer_SourceQueueBuffers(source, buffers.size(), buffers.data());
    }

    ~PlayingSource() {
        // The source goes first, because its queue still names the buffers.
        mixer_DeleteSources(1, &source);
        mixer_DeleteBuffers(buffers.size(), buffers.data());
    }

    /// Starts over well before the queue runs out, so that no silence is measured.
    void keepPlaying() const {
        mixer_Int played = 0;
        mixer_GetSourcei(source, MIX_BUFFERS_PROCESSED, &played);
        // Rewinds once more than 32 of the 64 buffers have played. The fastest source, at 35025
        // Hz, uses about 3.2 buffers of 1024 stereo frames a callback, so plenty remain.
        if (played > mixer_Int{kBuffersPerSource / 2})
            mixer_SourceRewind(source);
        mixer_SourcePlay(source);
    }

private:
    mixer_Handle source = 0;
    std::array<mixer_Handle, kBuffersPerSource> buffers{};
};

void MixEightSources(benchmark::State& state, const char* name, mixer_Quality quality, Target target) {
    mixer_Init(kOutputRate, mixer_Format(2, 2), quality, 0);
    std::array<PlayingSource, kMixerSlotCount> sources;
    int rate = 11025;
    // Raised before use: the rates run from 14025 Hz in steps of 3000, to 35025 for the eighth, so
    // none matches the output rate and all are resampled.
    for (PlayingSource& source : sources)
        source.start(rate += 3000);

    std::array<std::uint8_t, kCallbackFrames * 4> output{};
    static long made = 0; // At every quality so far.
    const CpuStopwatch stopwatch;
    for (auto _ : state) {
        for (const PlayingSource& source : sources)
            source.keepPlaying();
        // Only the mixing is counted for allocations, though the stopwatch also covers
        // keepPlaying().
        made += AllocationsOf([&] { mixer_MixOutput(nullptr, output.data(), output.size()); });
        benchmark::DoNotOptimize(output);
    }
    // 100 callbacks are 409600 frames, or 9.3 s of sound; if they took 0.031 s of processor time,
    // the figure is about 300.
    const double soundSeconds = static_cast<double>(state.iterations()) * kCallbackFrames / kOutputRate;
    RecordFigure(std::string{"mixing 8 sources, "} + name, soundSeconds / stopwatch.seconds(), "x real time", target);
    // One name serves all qualities: each run replaces the row with the running total, so an
    // allocation at an earlier quality still shows.
    RecordFigure("audio callback", static_cast<double>(made), "allocations", AtMost(0));
}

BENCHMARK_CAPTURE(MixEightSources, low, "low quality", mixer_Quality::Nearest, Target{});
BENCHMARK_CAPTURE(MixEightSources, medium, "medium quality", mixer_Quality::Linear, AtLeast(300));
BENCHMARK_CAPTURE(MixEightSources, high, "high quality", mixer_Quality::Cubic, AtLeast(100));

} // namespace
