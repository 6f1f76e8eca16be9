#pragma once

#include <atomic>
#include <cstdint>

#include "support/clock.h"

struct StreamSample;

/// A music file, open and ready to stream.
struct Music {
    StreamSample* sample = nullptr;
};

/// Owned by whoever loaded it, and freed with FreeMusic. Every function here accepts null and does nothing with it.
using MusicRef = Music*;

/// Stands for whatever music is current when stopping, querying, seeking, pausing and resuming.
inline Music* const kAnyMusic = reinterpret_cast<MusicRef>(~std::uintptr_t{0});

inline constexpr int kMaxVolume = 255;
inline constexpr int kNormalMusicVolume = 160;

/// The volume last set, 0..kMaxVolume. Fades move it from the stream decoder task.
extern std::atomic<int> musicVolume;

/// The music of a "MUSICRES" key, or null.
MusicRef GetMusicResource(const char* key);

/// The music at a path of the content directory; null when it does not load or another content file is loading.
MusicRef LoadMusicFile(const char* path);

/// Warns when the content directory has no such file. Returns the name.
const char* CheckMusicResName(const char* name);

/// Stops the music if it is playing and frees it. False for null.
bool FreeMusic(MusicRef music);

/// Plays from the start, in place of the current music. The priority has no effect.
void PlayMusic(MusicRef music, bool looping, int priority);

// These act only when given the current music or kAnyMusic.
void StopMusic(MusicRef music);
bool MusicPlaying(MusicRef music);
void SeekMusic(MusicRef music, std::uint32_t milliseconds);
void PauseMusic(MusicRef music);
void ResumeMusic(MusicRef music);

/// Sets the music gain to volume / kMaxVolume of musicVolumeScale.
void SetMusicVolume(int volume);

/// Moves the volume to the target over a number of ticks, and returns the time at which it will have arrived.
/// The volume is set at once for 0 or fewer ticks (as a 16-bit value) and while the game is being quit.
Ticks FadeMusic(int volume, int ticks);

/// Plays a music file once on the speech source, beside the current music: the spoken part of a video.
void PlaySpeechRef(MusicRef speech);
void StopSpeechRef();

/// Sets the gain of the speech source, 0.0..1.0.
void SetSpeechVolume(float gain);
