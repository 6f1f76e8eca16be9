#include "sound/streams/decoder_task.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "sound/streams/music_fade.h"
#include "sound/streams/sources.h"
#include "sound/streams/stream.h"
#include "support/tasks.h"

namespace {

constexpr int kStackSize = 1024;
/// Music has over a second of sound queued, so a refill now and then keeps it going; a back end that wakes the task
/// when it has played a buffer has it refill sooner.
constexpr Ticks kStreamSleep = kTicksPerSecond / 10;
/// The volume of a fade moves in steps this long.
constexpr Ticks kFadeSleep = kTicksPerSecond / 100;

TaskSlot* decoderTask = nullptr;
/// Cut short when a stream starts, a fade begins or the back end has played a buffer.
WakeableSleep decoderSleep;
std::atomic<bool> wokenByPlayedBuffers{false};

Ticks SleepTime() {
    return MusicFadeRunning() ? kFadeSleep : kStreamSleep;
}

int StreamDecoderTask(void* data) {
    auto* task = static_cast<TaskSlot*>(data);
    while (Task_TestState(task, kTaskExitRequested) == 0) {
        const StreamNeed need = RunStreamDecoderTurn();
        if (need == StreamNeed::Timing && !wokenByPlayedBuffers)
            Thread_Yield();
        else
            decoderSleep.sleep(SleepTime());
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

void WakeStreamDecoder() {
    decoderSleep.wake();
}

void StreamDecoder_WakeOnPlayedBuffers(bool woken) {
    wokenByPlayedBuffers = woken;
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
