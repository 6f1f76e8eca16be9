#include "sound/streams/decoder_task.h"

#include <algorithm>
#include <utility>

#include "sound/streams/music_fade.h"
#include "sound/streams/sources.h"
#include "sound/streams/stream.h"
#include "support/tasks.h"

namespace {

constexpr int kStackSize = 1024;
constexpr Ticks kIdleSleep = kTicksPerSecond / 10;
/// Music has over a second of sound queued, so waking every millisecond for it would only burn power.
constexpr Ticks kMusicSleep = kTicksPerSecond / 100;

TaskSlot* decoderTask = nullptr;

int StreamDecoderTask(void* data) {
    auto* task = static_cast<TaskSlot*>(data);
    while (Task_TestState(task, kTaskExitRequested) == 0) {
        const StreamNeed need = RunStreamDecoderTurn();
        if (need == StreamNeed::Timing)
            Thread_Yield();
        else
            Thread_Sleep(need == StreamNeed::Feeding ? kMusicSleep : kIdleSleep);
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

StreamNeed RunStreamDecoderTurn() {
    StepMusicFade();
    StreamNeed need = StreamNeed::None;
    for (const int index : {kMusicSource, kSpeechSource}) {
        const StreamGuard lock{index};
        if (PlayingStream(index)) {
            const bool timed = index == kSpeechSource || SourceAt(index).sample->callbacks.onTaggedBuffer != nullptr;
            need = std::max(need, timed ? StreamNeed::Timing : StreamNeed::Feeding);
            StreamDecoderTaskFunc(index);
        }
    }
    return need;
}
