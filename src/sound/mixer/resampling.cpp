/*
 * Adds one source's current buffer to a running float sum, one output frame at a time. Quality and
 * channel count are chosen once per call and select a template instance, so the loop over the
 * frames tests neither at run time. Each output frame gathers four neighbouring samples per
 * channel, directly inside the buffer and through the queue's neighbours near its ends, then
 * interpolates them and applies the gain. The source is only read: position advances in a local
 * copy, and the caller moves the real one.
 */
#include "sound/mixer/resampling.h"

#include <algorithm>

namespace {

constexpr std::uint64_t kFractionMask = (1U << kMixerFractionBits) - 1;
constexpr float kFractionUnit = 1.0F / (1U << kMixerFractionBits);

/// The samples of one channel around a position, which lies between `at` and `after`.
struct Taps {
    float before;
    float at;
    float after;
    float beyond;
};

template <mixer_Quality kQuality>
float Interpolate(const Taps& s, float t) {
    if constexpr (kQuality == mixer_Quality::Nearest) {
        return s.at;
    } else if constexpr (kQuality == mixer_Quality::Linear) {
        return s.at + (s.after - s.at) * t;
    } else {
        // Catmull-Rom
        const float k3 = ((s.at - s.after) * 3 - s.before + s.beyond) / 2;
        const float k2 = 2 * s.after + s.before - (5 * s.at + s.beyond) / 2;
        const float k1 = (s.after - s.before) / 2;
        return s.at + ((k3 * t + k2) * t + k1) * t;
    }
}

/// A neighbouring buffer may be mono where the current one is stereo.
float SampleAt(const mixer_Buffer& buffer, std::size_t frame, std::uint32_t channel) {
    return buffer.samples[frame * buffer.channels + std::min(channel, buffer.channels - 1)];
}

/// Near its ends a buffer borrows from its neighbours in the queue, so that the seams do not click.
Taps EdgeTaps(const mixer_Source::Queue& queue, std::size_t frame, std::uint32_t channel) {
    const mixer_Buffer& buffer = *queue.current;
    const auto ahead = [&](std::size_t distance, float fallback) {
        const std::size_t wanted = frame + distance;
        if (wanted < buffer.frameCount)
            return SampleAt(buffer, wanted, channel);
        // With 100 frames, frame 99 and distance 2, wanted is 101 and overhang 1: the second frame
        // of the next buffer.
        const std::size_t overhang = wanted - buffer.frameCount;
        const bool borrowed = buffer.next != nullptr && overhang < buffer.next->frameCount;
        return borrowed ? SampleAt(*buffer.next, overhang, channel) : fallback;
    };

    const float at = SampleAt(buffer, frame, channel);
    float before = at;
    if (frame > 0)
        before = SampleAt(buffer, frame - 1, channel);
    else if (queue.previous != nullptr && queue.previous->frameCount > 0)
        before = SampleAt(*queue.previous, queue.previous->frameCount - 1, channel);
    // This also serves as the fallback for the tap beyond, so at the end of the queue the last
    // sample is held.
    const float after = ahead(1, at);
    return {before, at, after, ahead(2, after)};
}

template <int kChannels>
Taps InnerTaps(const std::int16_t* sample) {
    const auto tap = [sample](std::ptrdiff_t frames) { return static_cast<float>(sample[frames * kChannels]); };
    return {tap(-1), tap(0), tap(1), tap(2)};
}

template <mixer_Quality kQuality, int kChannels>
void Resample(const mixer_Source& source, std::span<mixer_Frame> sum) {
    const mixer_Buffer& buffer = *source.queue.current;
    const std::int16_t* const samples = buffer.samples.data();
    const std::size_t frameCount = buffer.frameCount;
    const std::uint64_t step = buffer.step;
    const float gain = source.gain;

    std::uint64_t position = source.queue.position;
    for (mixer_Frame& out : sum) {
        // The high bits are the whole frame and the low 16 the fraction: position 0x18000 is frame
        // 1 with t 0.5.
        const std::size_t frame = position >> kMixerFractionBits;
        const float t = static_cast<float>(position & kFractionMask) * kFractionUnit;
        const auto add = [&](const auto& taps) {
            const float left = Interpolate<kQuality>(taps(0), t) * gain;
            out.right += kChannels == 2 ? Interpolate<kQuality>(taps(1), t) * gain : left;
            out.left += left;
        };
        // The direct path reads from frame - 1 to frame + 2, so all four must lie in this buffer;
        // of 4 frames only frame 1 qualifies. Adding 2 on the left avoids the unsigned wrap that
        // frameCount - 2 would give for very short buffers.
        if (frame > 0 && frame + 2 < frameCount) [[likely]]
            add([&](std::uint32_t channel) { return InnerTaps<kChannels>(samples + frame * kChannels + channel); });
        else
            add([&](std::uint32_t channel) { return EdgeTaps(source.queue, frame, channel); });
        position += step;
    }
}

template <mixer_Quality kQuality>
void ResampleAt(const mixer_Source& source, std::span<mixer_Frame> sum) {
    if (source.queue.current->channels == 2)
        Resample<kQuality, 2>(source, sum);
    else
        Resample<kQuality, 1>(source, sum);
}

} // namespace

void mixer_Resample(const mixer_Source& source, std::span<mixer_Frame> sum) {
    switch (source.queue.current->resampler) {
    case mixer_Quality::Nearest:
        return ResampleAt<mixer_Quality::Nearest>(source, sum);
    case mixer_Quality::Linear:
        return ResampleAt<mixer_Quality::Linear>(source, sum);
    case mixer_Quality::Cubic:
        return ResampleAt<mixer_Quality::Cubic>(source, sum);
    }
}
