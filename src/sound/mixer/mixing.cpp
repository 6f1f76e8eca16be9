#include <algorithm>
#include <limits>
#include <utility>

#include "sound/mixer/mixer_state.h"
#include "sound/mixer/resampling.h"
#include "sound/pcm.h"

namespace {

/// Output is summed in blocks small enough for the stack and the first-level cache.
constexpr std::size_t kBlockFrames = 512;

struct WholeMixerLock {
    RecursiveMutexGuard sources{mixerState.sourceMutex};
    RecursiveMutexGuard buffers{mixerState.bufferMutex};
    RecursiveMutexGuard active{mixerState.activeMutex};
};

/// How many frames of output the rest of the current buffer gives.
std::size_t FramesLeft(const mixer_Source::Queue& queue) {
    const mixer_Buffer& buffer = *queue.current;
    const std::uint64_t end = std::uint64_t{buffer.frameCount} << kMixerFractionBits;
    return queue.position < end ? (end - queue.position + buffer.step - 1) / buffer.step : 0;
}

void FinishCurrentBuffer(mixer_Source::Queue& queue) {
    mixerState.bufferPlayed = true;
    queue.current->state = mixer_BufferState::Processed;
    queue.previous = queue.current;
    queue.current = queue.current->next;
    queue.position %= std::uint64_t{1} << kMixerFractionBits;
    ++queue.processed;
}

/// Moves a playing source on by so many frames of output, and adds its sound to the sum if there is one. A source
/// without gain adds nothing, and only moves on.
void Advance(mixer_Source& source, std::size_t frames, mixer_Frame* sum) {
    auto& queue = source.queue;
    if (source.gain == 0)
        sum = nullptr;
    for (std::size_t done = 0; done < frames;) {
        if (queue.current == nullptr) {
            mixerState.bufferPlayed = true;
            mixer_SourceDeactivate(source);
            source.state = MIX_STOPPED;
            return;
        }
        const std::size_t left = FramesLeft(queue);
        const std::size_t run = std::min(left, frames - done);
        if (sum != nullptr)
            mixer_Resample(source, {sum + done, run});
        done += run;
        queue.position += run * queue.current->step;
        if (run == left)
            FinishCurrentBuffer(queue);
        else
            queue.current->state = mixer_BufferState::Playing;
    }
}

/// False when no source added to the sum, which then holds silence.
bool AdvanceAll(std::size_t frames, mixer_Frame* sum) {
    bool heard = false;
    for (mixer_Source* source : mixerState.active) {
        if (source != nullptr && source->state == MIX_PLAYING) {
            heard = heard || (source->gain != 0 && source->queue.current != nullptr);
            Advance(*source, frames, sum);
        }
    }
    return heard;
}

template <class Sample>
int Clip(float value) {
    using Limits = std::numeric_limits<Sample>;
    return static_cast<int>(std::clamp<float>(value, Limits::min(), Limits::max()));
}

/// Returns the end of what was written.
std::uint8_t* Store(std::span<const mixer_Frame> sum, mixer_Layout layout, std::uint8_t* output) {
    const auto store = [&](float value) {
        if (layout.bytesPerSample == 2)
            output = StorePcm16(output, Clip<std::int16_t>(value));
        else
            *output++ = PcmTo8(Clip<std::int8_t>(value));
    };
    for (const mixer_Frame& frame : sum) {
        store(frame.left);
        if (layout.channels == 2)
            store(frame.right);
    }
    return output;
}

std::uint8_t* StoreSilence(std::size_t frames, mixer_Layout layout, std::uint8_t* output) {
    const std::size_t bytes = frames * layout.frameSize();
    std::fill_n(output, bytes, layout.bytesPerSample == 2 ? std::uint8_t{0} : PcmTo8(0));
    return output + bytes;
}

std::size_t FramesIn(int length) {
    return static_cast<std::size_t>(std::max(length, 0)) / mixerState.output.frameSize();
}

/// Made before the mixer's locks are taken, so that the hook runs after they are given up.
struct TellBuffersPlayed {
    TellBuffersPlayed() = default;
    TellBuffersPlayed(const TellBuffersPlayed&) = delete;
    TellBuffersPlayed& operator=(const TellBuffersPlayed&) = delete;
    ~TellBuffersPlayed() {
        if (std::exchange(mixerState.bufferPlayed, false) && mixerState.onBuffersPlayed != nullptr)
            mixerState.onBuffersPlayed();
    }
};

} // namespace

void mixer_SetBuffersPlayedHook(void (*hook)()) {
    mixerState.onBuffersPlayed = hook;
}

void mixer_MixOutput(void* /*userData*/, std::uint8_t* output, int length) {
    const TellBuffersPlayed tell;
    const WholeMixerLock lock;
    for (std::size_t frames = FramesIn(length); frames > 0;) {
        std::array<mixer_Frame, kBlockFrames> block{};
        const std::span sum{block.data(), std::min(frames, block.size())};
        if (AdvanceAll(sum.size(), mixerState.fake ? nullptr : sum.data()))
            output = Store(sum, mixerState.output, output);
        else
            output = StoreSilence(sum.size(), mixerState.output, output);
        frames -= sum.size();
    }
}

void mixer_MixFake(void* /*userData*/, std::uint8_t* /*output*/, int length) {
    const TellBuffersPlayed tell;
    const WholeMixerLock lock;
    AdvanceAll(FramesIn(length), nullptr);
}
