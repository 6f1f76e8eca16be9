#include "sound/streams/decoder_task.h"

#include <utility>

#include "sound/streams/music_fade.h"
#include "sound/streams/sources.h"
#include "sound/streams/stream.h"
#include "support/tasks.h"

namespace {

constexpr int kStackSize = 1024;
constexpr Ticks kIdleSleep = kTicksPerSecond / 10;

TaskSlot* decoderTask = nullptr;

int StreamDecoderTask(void* data) {
    auto* task = static_cast<TaskSlot*>(data);
    while (Task_TestState(task, kTaskExitRequested) == 0) {
        if (RunStreamDecoderTurn())
            Thread_Yield();
        else
            Thread_Sleep(kIdleSleep);
    }
    FinishTask(task);
    return 0;
}

} // namespace

int InitStreamDecoder() {
    InitMusicFade();
    decoderTask = Task_Start(StreamDecoderTask, kStackSize, "audio stream decoder");
    return decoderTask != nullptr ? 0 : -1;
}

void UninitStreamDecoder() {
    if (decoderTask != nullptr)
        Task_Stop(std::exchange(decoderTask, nullptr));
    UninitMusicFade();
}

void AbandonStreamDecoder() {
    if (decoderTask != nullptr)
        Task_SetState(decoderTask, kTaskExitRequested);
}

bool RunStreamDecoderTurn() {
    StepMusicFade();
    bool anyActive = false;
    for (const int index : {kMusicSource, kSpeechSource}) {
        const StreamGuard lock{index};
        if (PlayingStream(index)) {
            StreamDecoderTaskFunc(index);
            anyActive = true;
        }
    }
    return anyActive;
}
