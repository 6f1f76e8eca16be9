#pragma once

#include "sound/music.h"
#include "support/clock.h"

/// Called while the title fades in, with the tick at which that fade ends.
using TitleHook = void (*)(Ticks fadeEnd);

/// Shows the title until a key is pressed or three seconds have passed, and leaves the screen faded to black.
void ShowTitleScreen(TitleHook hook = nullptr);

void PlayIntroSlides();
void PlayEndingSlides();

/// Plays the slides of the ship at that position of the master list and puts the screen back. The slides stop any
/// music; `music`, when given, is started again afterwards. Called without GraphicsMutex.
void ShowSpinSlides(int index, MusicRef music);
