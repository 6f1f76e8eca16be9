#pragma once

void InitMusicFade();
void UninitMusicFade();

/// Starts a fade from the present music volume, in place of any other. False, and no fade, for 0 or fewer ticks and
/// while sound is not running.
bool SetMusicStreamFade(int ticks, int targetVolume);

bool MusicFadeRunning();

/// Sets the volume that the fade has reached by now.
void StepMusicFade();
