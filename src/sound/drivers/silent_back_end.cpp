// No device: the mixer moves through its buffers in real time, so that all that waits for sound behaves as with one.

#include <utility>

#include "sound/drivers/back_end.h"
#include "sound/drivers/mixer_back_end.h"
#include "sound/milliseconds.h"
#include "support/tasks.h"

namespace {

// One channel of one byte makes a byte equal to a frame, so a pass of 2048 bytes stands for 2048 /
// 22050 of a second, about 93 ms.
constexpr MixerSettings kSettings{.frequency = 22050, .format = mixer_Format(1, 1), .flags = MIX_FAKE_DATA};
constexpr int kBytesPerPass = 2048;
constexpr std::int32_t kPassTicks = kBytesPerPass * kTicksPerSecond / kSettings.frequency;
constexpr int kStackSize = 1024;

TaskSlot* playbackTask = nullptr;

int NosoundPlaybackTask(void* data) {
    auto* task = static_cast<TaskSlot*>(data);
    while (Task_TestState(task, kTaskExitRequested) == 0) {
        const Ticks start = Time_Now();
        mixer_MixFake(nullptr, nullptr, kBytesPerPass);
        // The time spent mixing is taken off the sleep, and a pass that overran does not sleep at
        // all. The upper limit keeps a clock that stepped back from stretching the wait beyond one
        // pass.
        if (const std::int32_t spare = kPassTicks - TicksSince(start); spare > 0)
            Thread_Sleep(static_cast<Ticks>(std::min(spare, kPassTicks)));
    }
    FinishTask(task);
    return 0;
}

void noSound_Uninit() {
    BackEnd_DestroySources();
    // The task uses the mixer, so it must have ended before the mixer stops. It is null when the
    // start failed earlier.
    if (playbackTask != nullptr)
        Task_Stop(std::exchange(playbackTask, nullptr));
    MixerBackEnd_Stop();
}

} // namespace

int noSound_Init(AudioDriver& table, AudioQuality quality) {
    LogPrint(LogLevel::Info, "Using nosound audio driver.");
    if (!MixerBackEnd_Start(kSettings, quality))
        return -1;
    table = MixerBackEnd_Table(AudioDriverId::NoSound, noSound_Uninit, kIdleAudioDriver.silence);
    BackEnd_CreateSources("Nosound stream mutex");
    if (!BackEnd_StartStreamDecoder())
        return -1;

    // Without the task no sound would ever end.
    playbackTask = Task_Start(NosoundPlaybackTask, kStackSize, "nosound audio playback");
    if (playbackTask == nullptr) {
        // Sources and stream decoder are running by now, so this failure needs the full shutdown.
        noSound_Uninit();
        return -1;
    }
    return 0;
}
