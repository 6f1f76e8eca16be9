/*
 * Plays sound effects on the first few sources and answers whether sources are still busy.
 * Starting a sound stops its channel, frees the channels that have run out, attaches the sample's
 * buffer and plays it through the driver table. Volume and position go straight to the driver as
 * source properties. Waiting polls the sources, including those that play streams.
 */
#include "sound/effects.h"

#include <cmath>

#include "sound/audio.h"
#include "sound/music.h"
#include "sound/sound_bank.h"
#include "sound/streams/sources.h"
#include "sound/streams/stream.h"
#include "support/quit_request.h"

namespace {

constexpr Ticks kWaitStep = kTicksPerSecond / 20;

/// The screen lies flat before the listener: its y is the depth.
AudioVector PlaceInSpace(SoundPosition position) {
    constexpr float kPixelsPerUnit = 160;
    constexpr float kClosest = 0.5F;

    if (!position.positional)
        return {0, 0, -1};
    // At the listener itself there is no direction to keep and the distance below would be zero,
    // so the sound is put straight ahead.
    if (position.x == 0 && position.y == 0)
        return {0, 0, -kClosest};
    const float x = static_cast<float>(position.x) / kPixelsPerUnit;
    const float z = static_cast<float>(position.y) / kPixelsPerUnit;
    // Nearer sounds are moved out along their own direction to half a unit. With x = 16 and y = 0
    // the distance is 0.1, the factor 5 and the result 0.5; at x = 160 the factor stays 1.
    const float pushOut = std::max(1.0F, kClosest / std::hypot(x, z));
    return {x * pushOut, 0, z * pushOut};
}

/// A channel that has played to its end still holds its buffer, which could not start on another.
void CleanFinishedChannels() {
    for (int channel = 0; channel < kEffectChannelCount; ++channel) {
        if (SourceState(SourceAt(channel)) == audio_STOPPED) {
            CleanSource(channel);
            // Reading the error clears it, so one raised by the cleaning is not taken for that of
            // a later call.
            audio_GetError();
        }
    }
}

bool SourceBusy(int index) {
    // The guard keeps the sample in place between the null check and the look at its decoder.
    const StreamGuard lock{index};
    const StreamSample* sample = SourceAt(index).sample;
    // A stream may run its source dry between buffers and still be playing, so decoded samples are
    // judged by the stream and others by the source's state.
    return sample != nullptr && sample->decoder != nullptr ? PlayingStream(index) : ChannelPlaying(index);
}

bool AnySourceBusy() {
    // Each source is locked only while it is looked at, so the answer is no snapshot of them all
    // at one moment.
    for (int index = 0; index < kSoundSourceCount; ++index) {
        if (SourceBusy(index))
            return true;
    }
    return false;
}

} // namespace

void PlayChannel(int channel, const StringEntry* sound, SoundPosition position, void* positionalObject,
                 int /*priority*/) {
    // This happens even when the entry turns out to have no sample, so the channel then falls
    // silent.
    StopSource(channel);
    CleanFinishedChannels();
    StreamSample* sample = SoundBank_Sample(sound);
    if (sample == nullptr)
        return;

    SoundSource& source = SourceAt(channel);
    source.sample = sample;
    source.positionalObject = positionalObject;
    if (opt_positionalsfx)
        SetChannelPosition(channel, position);
    // An effect is a single buffer attached directly, not a queue.
    audio_Sourcei(source.handle, audio_BUFFER, static_cast<AudioInt>(sample->buffers.front()));
    audio_SourcePlay(source.handle);
}

void StopSoundEffects() {
    for (int channel = 0; channel < kEffectChannelCount; ++channel)
        StopSource(channel);
}

bool ChannelPlaying(int channel) {
    return SourceState(SourceAt(channel)) == audio_PLAYING;
}

void* GetChannelObject(int channel) {
    return SourceAt(channel).positionalObject;
}

void SetChannelObject(int channel, void* positionalObject) {
    SourceAt(channel).positionalObject = positionalObject;
}

void SetChannelPosition(int channel, SoundPosition position) {
    audio_Sourcefv(SourceAt(channel).handle, audio_POSITION, PlaceInSpace(position));
}

void SetChannelVolume(int channel, int volume, int /*priority*/) {
    // The division is done in float: volume 51 with a scale of 0.5 gives 0.2 * 0.5 = 0.1.
    audio_Sourcef(SourceAt(channel).handle, audio_GAIN, static_cast<float>(volume) / kMaxVolume * sfxVolumeScale);
}

void SetSFXVolume(float gain) {
    // The gain replaces whatever SetChannelVolume gave a channel. The scale which that function
    // multiplies by is not changed here.
    for (int channel = 0; channel < kEffectChannelCount; ++channel)
        audio_Sourcef(SourceAt(channel).handle, audio_GAIN, gain);
}

void WaitForSoundEnd(int channel) {
    // A quit request is tested before each sleep, so quitting is noticed within about a twentieth
    // of a second.
    while (!QuitRequested && (channel == kAllChannels ? AnySourceBusy() : SourceBusy(channel)))
        Thread_Sleep(kWaitStep);
}
