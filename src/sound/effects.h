#pragma once

// The effect channels. They belong to the game thread. Priorities have no effect.

struct StringEntry;

inline constexpr int kEffectChannelCount = 5;

/// For WaitForSoundEnd: the effect channels, the music and the speech.
inline constexpr int kAllChannels = -1;

/// Where a sound is heard from, in pixels from the listener. Only OpenAL places sounds.
struct SoundPosition {
    bool positional = false;
    int x = 0;
    int y = 0;
};

/// Stops the channel and plays an entry of a sound bank on it (nothing, for null). The object is whatever the game
/// wants the sound to follow; it is kept until the channel is stopped or reused.
void PlayChannel(int channel, const StringEntry* sound, SoundPosition position, void* positionalObject, int priority);

void StopSoundEffects();
bool ChannelPlaying(int channel);

void* GetChannelObject(int channel);
void SetChannelObject(int channel, void* positionalObject);
void SetChannelPosition(int channel, SoundPosition position);

/// Sets the channel's gain to volume / 255 of sfxVolumeScale.
void SetChannelVolume(int channel, int volume, int priority);

/// Sets the gain of every effect channel, 0.0..1.0.
void SetSFXVolume(float gain);

/// Sleeps until the channel (or every source, for kAllChannels) is silent, or the game is being quit.
void WaitForSoundEnd(int channel);
