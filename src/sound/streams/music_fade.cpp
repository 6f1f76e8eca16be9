/*
 * Moves the music volume evenly towards a target. SetMusicStreamFade records the fade and wakes
 * the stream decoder task, whose turns call StepMusicFade until the interval has passed; fadeMutex
 * guards the record between them and must exist before the first step.
 */
#include "sound/streams/music_fade.h"

#include <algorithm>
#include <utility>

#include "sound/milliseconds.h"
#include "sound/music.h"
#include "sound/streams/decoder_task.h"
#include "support/locks.h"

namespace {

struct Fade {
    std::int64_t interval = 0; ///< ticks; 0 while there is no fade
    Ticks startTime = 0;
    int startVolume = 0;
    int delta = 0;
};

NamedMutex* fadeMutex = nullptr;
Fade fade;

} // namespace

void InitMusicFade() {
    fadeMutex = Mutex_Create("Stream fade mutex", kLockClassAudio);
    fade = {};
}

void UninitMusicFade() {
    Mutex_Destroy(std::exchange(fadeMutex, nullptr));
}

bool SetMusicStreamFade(int ticks, int targetVolume) {
    if (fadeMutex == nullptr)
        return false;
    const MutexGuard lock{fadeMutex};
    const int volume = musicVolume;
    fade = {
        .interval = std::max(ticks, 0), .startTime = Time_Now(), .startVolume = volume, .delta = targetVolume - volume};
    WakeStreamDecoder();
    return fade.interval != 0;
}

bool MusicFadeRunning() {
    if (fadeMutex == nullptr)
        return false;
    const MutexGuard lock{fadeMutex};
    return fade.interval != 0;
}

void StepMusicFade() {
    const MutexGuard lock{fadeMutex};
    if (fade.interval == 0)
        return;
    const auto elapsed = std::clamp<std::int64_t>(TicksSince(fade.startTime), 0, fade.interval);
    // From volume 200 to 80 in 1000 ticks, delta is -120, and 250 ticks give 200 - 30 = 170. The
    // clamp makes a late last step land exactly on the target.
    SetMusicVolume(fade.startVolume + static_cast<int>(elapsed * fade.delta / fade.interval));
    if (elapsed == fade.interval)
        fade.interval = 0;
}
