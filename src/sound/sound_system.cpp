/*
 * Starts the chosen audio back end and shuts it down through the shared driver table. One atomic
 * flag says whether it runs; UninitSound and the exit handler both swap it to false, and only the
 * one that finds it true acts.
 */
#include "sound/sound_system.h"

#include <atomic>

#include "sound/drivers/back_end.h"
#include "sound/streams/decoder_task.h"
#include "support/log.h"
#include "support/process_exit.h"

namespace {

std::atomic<bool> soundRunning;

int StartBackEnd(AudioDriverId driver, AudioQuality quality) {
    switch (driver) {
    case AudioDriverId::MixSdl:
        return mixSDL_Init(audioDriverTable, quality);
    case AudioDriverId::OpenAl:
        return openAL_Init(audioDriverTable, quality);
    default:
        return noSound_Init(audioDriverTable, quality);
    }
}

// Also runs after an ordinary UninitSound, when the flag is already false and the driver must be
// left alone.
void SilenceAtExit() {
    if (!soundRunning.exchange(false))
        return;
    AbandonStreamDecoder();
    audioDriverTable.silence();
}

} // namespace

int InitSound(AudioDriverId driver, AudioQuality quality) {
    if (StartBackEnd(driver, quality) != 0)
        LogFatal("Sound driver initialization failed.\n"
                 "This may happen when a soundcard is not present or not available.\n"
                 "NOTICE: Try running VTL with '--sound=none' option");
    soundRunning = true;
    AtProcessExit(SilenceAtExit);
    return 0;
}

void UninitSound() {
    if (soundRunning.exchange(false))
        audioDriverTable.uninit();
}

bool InitSoundKernel() {
    return true;
}

void UninitSoundKernel() {}
