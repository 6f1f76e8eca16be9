#pragma once

// Start-up and shut-down of all sound. While sound is not running, the functions that play, stop and query music,
// effects and speech do nothing; music and sound banks are loaded and freed only while it runs.

/// Starts a back end (0 the mixer on SDL audio, 2 OpenAL, anything else the silent one) with the quality flags
/// (1 high, 2 medium, 4 low) and returns 0. A back end that cannot start ends the process.
/// Starts tasks, so it blocks until the main thread has run ThreadLifecycle_Pump.
int InitSound(int driver, int qualityFlags);

/// Stops the sound tasks and closes the back end, if it runs. No other thread may still be using sound.
void UninitSound();

/// Hooks around the loading and freeing of the core content. Sound has nothing to do at either moment.
bool InitSoundKernel();
void UninitSoundKernel();
