/*
 * Creates, fills, queries and deletes the mixer's sample buffers. Filling claims a buffer under
 * the buffer mutex, converts the data to the output's sample range without holding it, and takes
 * it again to publish the result. Between the two, the buffer's locked flag makes other fills,
 * deletions and property queries fail with an error. Alongside the converted samples a buffer
 * remembers what it was supplied with, and queries answer from that.
 */
#include <algorithm>
#include <span>

#include "sound/mixer/mixer_state.h"
#include "sound/pcm.h"
#include "support/log.h"

namespace {

/// The data in the output's range, with stereo averaged when only one channel is wanted.
std::vector<std::int16_t> Convert(std::span<const std::uint8_t> data, mixer_Layout from, mixer_Layout to) {
    const auto read = [&](std::size_t index) {
        return from.bytesPerSample == 1 ? PcmFrom8(data[index]) : PcmFrom16(data[2 * index], data[2 * index + 1]);
    };
    // Whole frames are counted first, so trailing bytes that do not fill a frame are dropped. Ten
    // bytes of 16-bit stereo are two frames, which make two samples for mono output.
    std::vector<std::int16_t> samples(data.size() / from.frameSize() * to.channels);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The sum is formed in int, so two loud 16-bit samples cannot overflow. Equal channel
        // counts read straight through, and the target never has more channels than the data
        // because the caller takes the smaller count.
        int value = from.channels > to.channels ? (read(2 * i) + read(2 * i + 1)) / 2 : read(i);
        // Samples are stored as 16-bit integers even for 8-bit output; what changes is their
        // range.
        if (from.bytesPerSample < to.bytesPerSample)
            value *= kPcm8To16;
        else if (from.bytesPerSample > to.bytesPerSample)
            value /= kPcm8To16;
        samples[i] = static_cast<std::int16_t>(value);
    }
    return samples;
}

/// The buffer, marked as locked, if it is free to take new data.
mixer_Buffer* ClaimForFilling(mixer_Handle handle, const char* caller) {
    // The mutex covers the test and the marking together, so two threads cannot both claim the
    // buffer. It is released on return, and the flag protects the buffer from then on.
    const RecursiveMutexGuard lock{mixerState.bufferMutex};
    auto* buffer = mixer_RequireBuffer(handle, caller);
    if (buffer == nullptr)
        return nullptr;
    // The samples of a buffer in use may be read by the mixing at any moment, so they must not be
    // replaced.
    if (buffer->locked || buffer->inUse()) {
        mixer_Fail(MIX_INVALID_OPERATION, caller,
                   buffer->locked ? "() called with locked buffer" : "() attempted on in-use buffer");
        return nullptr;
    }
    buffer->locked = true;
    return buffer;
}

// The caller holds the buffer mutex, or the answer could be out of date before it is used.
bool CheckDeletable(mixer_Handle handle, const char* caller) {
    const auto* buffer = mixer_RequireBuffer(handle, caller);
    if (buffer == nullptr)
        return false;
    if (!buffer->locked && !buffer->inUse())
        return true;
    mixer_Fail(MIX_INVALID_OPERATION, caller,
               buffer->locked ? "(): locked buffer" : "(): attempted on queued/active buffer");
    return false;
}

} // namespace

void mixer_GenBuffers(std::size_t count, mixer_Handle* buffers) {
    if (count != 0 && buffers == nullptr)
        return mixer_Fail(MIX_INVALID_VALUE, __func__, "() called with null ptr");
    // Each buffer lives on the heap under its handle until mixer_DeleteBuffers frees it.
    std::generate_n(buffers, count, [] { return mixer_HandleOf(new mixer_Buffer); });
}

void mixer_DeleteBuffers(std::size_t count, mixer_Handle* buffers) {
    if (count != 0 && buffers == nullptr)
        return mixer_Fail(MIX_INVALID_NAME, __func__, "() called with null ptr");
    const std::span handles{buffers, count};
    const RecursiveMutexGuard lock{mixerState.bufferMutex};
    // Everything is checked before anything is deleted, so one bad handle leaves the whole array
    // untouched. Null handles are allowed and skipped.
    for (const mixer_Handle handle : handles) {
        if (handle != 0 && !CheckDeletable(handle, __func__))
            return;
    }
    for (mixer_Handle& handle : handles) {
        delete mixer_Find<mixer_Buffer>(handle);
        handle = 0;
    }
}

bool mixer_IsBuffer(mixer_Handle handle) {
    const RecursiveMutexGuard lock{mixerState.bufferMutex};
    return mixer_Find<mixer_Buffer>(handle) != nullptr;
}

void mixer_GetBufferi(mixer_Handle handle, mixer_Enum property, mixer_Int* value) {
    if (!mixer_CheckQuery(handle, value, __func__))
        return;
    const RecursiveMutexGuard lock{mixerState.bufferMutex};
    const auto* buffer = mixer_RequireBuffer(handle, __func__);
    if (buffer == nullptr)
        return;
    if (buffer->locked)
        return mixer_Fail(MIX_INVALID_OPERATION, __func__, "() called with locked buffer");

    // These are the values as supplied, not as converted: 16-bit stereo data still reports 16 bits
    // and two channels when the output is 8-bit mono.
    const auto& supplied = buffer->supplied;
    switch (property) {
    case MIX_FREQUENCY:
        *value = supplied.frequency;
        break;
    case MIX_BITS:
        *value = mixer_Int{supplied.layout.bytesPerSample} * kBitsPerByte;
        break;
    case MIX_CHANNELS:
        *value = supplied.layout.channels;
        break;
    case MIX_SIZE:
        *value = static_cast<mixer_Int>(supplied.size);
        break;
    case MIX_DATA:
        *value = reinterpret_cast<mixer_Int>(supplied.data);
        break;
    default:
        // The value is left unwritten for an unknown property.
        mixer_SetError(MIX_INVALID_ENUM);
        LogPrint(LogLevel::Debug, "mixer_GetBufferi() called with invalid property %u", property);
    }
}

void mixer_BufferData(mixer_Handle handle, mixer_Enum format, const void* data, std::size_t size,
                      std::uint32_t frequency) {
    const auto layout = mixer_LayoutOf(format);
    if (handle == 0 || data == nullptr || size == 0 || !layout || frequency == 0)
        return mixer_Fail(handle == 0 ? MIX_INVALID_NAME : MIX_INVALID_VALUE, __func__, "() called with bad param");
    auto* buffer = ClaimForFilling(handle, __func__);
    if (buffer == nullptr)
        return;

    // Converting, and freeing the old samples, happen outside the lock so that the audio callback is not held up.
    const mixer_Layout kept{std::min(layout->channels, mixerState.output.channels), mixerState.output.bytesPerSample};
    std::vector<std::int16_t> samples;
    // A mixer with fake data needs only the length and rate, so the samples stay empty.
    if (!mixerState.fake)
        samples = Convert({static_cast<const std::uint8_t*>(data), size}, *layout, kept);

    const RecursiveMutexGuard lock{mixerState.bufferMutex};
    // The old samples move into the local vector. It was declared before the guard, so it is freed
    // after the mutex has been released.
    buffer->samples.swap(samples);
    // The length comes from the supplied size, so it is right even when no samples were converted.
    buffer->frameCount = size / layout->frameSize();
    buffer->channels = kept.channels;
    // The step is how far to move in the data per output frame, in fixed point. A 22050 Hz sound
    // on a 44100 Hz output gets half of 1 << kMixerFractionBits. The lower limit of 1 keeps a very
    // low rate from rounding to 0, which would never reach the end.
    buffer->step = std::max<std::uint64_t>(1, (std::uint64_t{frequency} << kMixerFractionBits) / mixerState.frequency);
    // Interpolation is spent on sounds that must be stretched; at the output's rate or above, the
    // nearest sample is taken.
    buffer->resampler = frequency < mixerState.frequency ? mixerState.quality : mixer_Quality::Nearest;
    buffer->supplied = {data, size, frequency, *layout};
    buffer->state = mixer_BufferState::Filled;
    // Unlocking comes under the same guard as the other fields, so nobody can claim a half-updated
    // buffer.
    buffer->locked = false;
}
