#pragma once

// Start-up and shut-down of all sound. While sound is not running, the functions that play, stop and query music,
// effects and speech do nothing; music and sound banks are loaded and freed only while it runs.

#include "support/options.h"

/// Starts a back end (the silent one for an unknown id) and returns 0. One that cannot start ends the process.
/// Starts tasks, so it blocks until the main thread has run ThreadLifecycle_Pump.
int InitSound(AudioDriverId driver, AudioQuality quality);

/// Stops the sound tasks and closes the back end, if it runs. No other thread may still be using sound.
/// A process that ends without this only has its device muted.
void UninitSound();

/// Hooks around the loading and freeing of the core content. Sound has nothing to do at either moment.
bool InitSoundKernel();
void UninitSoundKernel();
