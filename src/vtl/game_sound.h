#pragma once

// The game plays its music and sounds through these, which honour the player's two switches. Game thread only.

#include <cstdint>

#include "sound/effects.h"
#include "sound/music.h"

inline constexpr int kBackgroundPriority = 1;
/// Music of this priority or more plays on when the music is switched off.
inline constexpr int kEffectPriority = 2;
inline constexpr int kUrgentPriority = 3;

inline constexpr int kMenuSoundChannel = 0;

/// Every effect plays at this volume, 0..kMaxVolume.
inline constexpr int kEffectVolume = 127;

/// The music is remembered until it is halted, which must happen before it is freed.
void StartGameMusic(MusicRef music, bool looping, int priority);
void HaltGameMusic();
void PauseGameMusic();
void ResumeGameMusic();

void ToggleMusicSwitch();
void ToggleSoundSwitch();

void PlayGameSound(const StringEntry* sound, int channel, SoundPosition position, void* source, int priority);

constexpr SoundPosition NoSoundPosition() {
    return {};
}

/// The entries of MenuSounds.
enum class MenuSound : std::uint8_t { Move, Select, Refusal, Confirm };

void PlayMenuSoundEffect(MenuSound sound);
