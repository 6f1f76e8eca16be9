/*
 * Plays music and effects subject to the player's two option switches. The last music started is
 * kept with its loop flag and priority, and pausing, resuming, halting and the music switch act on
 * that record. An effect requested while sound is off is dropped, not kept for later.
 */
#include "vtl/game_sound.h"

#include "resources/string_table.h"
#include "vtl/core_content.h"
#include "vtl/state/game_state.h"

namespace {

struct RememberedMusic {
    MusicRef music = nullptr;
    bool looping = false;
    int priority = 0;
};

RememberedMusic Remembered;

bool IsSwitchedOff(GameOption option) {
    return GameState.global.options.has(option);
}

void PlayRememberedMusic() {
    PlayMusic(Remembered.music, Remembered.looping, Remembered.priority);
}

} // namespace

void StartGameMusic(MusicRef music, bool looping, int priority) {
    // Recorded even while music is off, so that switching it on can start this piece.
    Remembered = {music, looping, priority};
    if (!IsSwitchedOff(GameOption::MusicOff))
        PlayRememberedMusic();
}

void HaltGameMusic() {
    StopMusic(Remembered.music);
    Remembered.music = nullptr;
}

void PauseGameMusic() {
    PauseMusic(Remembered.music);
}

void ResumeGameMusic() {
    ResumeMusic(Remembered.music);
}

void ToggleMusicSwitch() {
    GameState.global.options.toggle(GameOption::MusicOff);
    // Music of priority 2 or more is neither stopped nor restarted here; only the option changes.
    if (Remembered.priority >= kEffectPriority)
        return;
    if (IsSwitchedOff(GameOption::MusicOff))
        StopMusic(Remembered.music);
    else
        PlayRememberedMusic();
}

void ToggleSoundSwitch() {
    GameState.global.options.toggle(GameOption::SoundOff);
}

void PlayGameSound(const StringEntry* sound, int channel, SoundPosition position, void* source, int priority) {
    if (IsSwitchedOff(GameOption::SoundOff))
        return;
    SetChannelVolume(channel, kEffectVolume, priority);
    PlayChannel(channel, sound, position, source, priority);
}

void PlayMenuSoundEffect(MenuSound sound) {
    PlayGameSound(StringEntry_AtIndex(MenuSounds, static_cast<int>(sound)), kMenuSoundChannel, NoSoundPosition(),
                  nullptr, kEffectPriority);
}
