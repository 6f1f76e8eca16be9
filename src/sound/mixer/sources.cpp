/*
 * Creates, deletes, configures, queries and drives sources. Apart from creation, the calls look
 * the handle up and act on the record under the source mutex, which the mixing code holds too, so
 * a mix never sees a half-made change. Changes of state go through Rewind, Stop and Start, which
 * claim a mixing slot when a source becomes playing or paused and give it up when it leaves those
 * states. Work on the queue is handed to the mixer_Queue functions.
 */
#include <algorithm>
#include <span>

#include "sound/mixer/mixer_state.h"
#include "support/log.h"

namespace {

void Rewind(mixer_Source& source) {
    // The slot is given up while the old state still tells whether the source was started.
    if (source.started())
        mixer_SourceDeactivate(source);
    mixer_QueueRewind(source.queue);
    source.state = MIX_INITIAL;
}

// Unlike Rewind, this shortens the queue: with A processed, B playing and C waiting, only A
// remains. A source that never played loses its whole queue.
void Stop(mixer_Source& source) {
    if (source.started())
        mixer_SourceDeactivate(source);
    mixer_QueueCut(source.queue);
    source.state = MIX_STOPPED;
}

/// Paused sources hold a slot as well, so that they are sure to have one when they go on.
void Start(mixer_Source& source, mixer_Enum state) {
    // Going between playing and paused keeps the slot already held, so a slot is asked for only on
    // the way in.
    if (!source.started())
        mixer_SourceActivate(source);
    source.state = state;
}

const mixer_Source* RequireQueried(mixer_Handle handle, const void* value, const char* caller) {
    return mixer_CheckQuery(handle, value, caller) ? mixer_RequireSource(handle, caller) : nullptr;
}

void LogUnsupported(const char* caller, mixer_Enum property) {
    LogPrint(LogLevel::Debug, "%s() called with unsupported property %u", caller, property);
}

} // namespace

void mixer_GenSources(std::size_t count, mixer_Handle* sources) {
    if (count != 0 && sources == nullptr)
        return mixer_Fail(MIX_INVALID_NAME, __func__, "() called with null ptr");
    // The handle is the address of a record on the heap, which lives until mixer_DeleteSources. No
    // lock is needed, as nobody else knows the new records yet. A count of 0 writes nothing, so a
    // null array is fine then.
    std::generate_n(sources, count, [] { return mixer_HandleOf(new mixer_Source); });
}

void mixer_DeleteSources(std::size_t count, mixer_Handle* sources) {
    if (count != 0 && sources == nullptr)
        return mixer_Fail(MIX_INVALID_NAME, __func__, "() called with null ptr");
    const std::span handles{sources, count};
    const RecursiveMutexGuard lock{mixerState.sourceMutex};
    // The whole list is checked before the first deletion, so one bad handle leaves all sources
    // alive. Handles of 0 are allowed and skipped.
    for (const mixer_Handle handle : handles) {
        if (handle != 0 && mixer_RequireSource(handle, __func__) == nullptr)
            return;
    }
    for (mixer_Handle& handle : handles) {
        if (auto* source = mixer_Find<mixer_Source>(handle)) {
            // Stopping takes the source out of the mixed slots, which would otherwise point at a
            // deleted record. It leaves the processed buffers queued, so the queue is cleared as
            // well to hand those back to their owner.
            Stop(*source);
            mixer_QueueClear(source->queue);
            delete source;
        }
        handle = 0;
    }
}

bool mixer_IsSource(mixer_Handle handle) {
    const RecursiveMutexGuard lock{mixerState.sourceMutex};
    return mixer_Find<mixer_Source>(handle) != nullptr;
}

void mixer_Sourcei(mixer_Handle handle, mixer_Enum property, mixer_Int value) {
    const RecursiveMutexGuard lock{mixerState.sourceMutex};
    auto* source = mixer_RequireSource(handle, __func__);
    if (source == nullptr)
        return;
    switch (property) {
    case MIX_LOOPING:
        source->looping = value != 0;
        break;
    case MIX_BUFFER:
        // Neither the state nor the slot changes here, so a source that is playing goes on with
        // the new buffer.
        mixer_QueueBind(source->queue, static_cast<mixer_Handle>(value));
        break;
    case MIX_SOURCE_STATE:
        // This has the same effect as mixer_SourceRewind; playing, pausing and stopping have calls
        // of their own.
        if (value == MIX_INITIAL)
            Rewind(*source);
        else
            LogPrint(LogLevel::Debug, "mixer_Sourcei(MIX_SOURCE_STATE): unsupported state, call ignored");
        break;
    default:
        mixer_SetError(MIX_INVALID_ENUM);
        LogUnsupported(__func__, property);
    }
}

void mixer_Sourcef(mixer_Handle handle, mixer_Enum property, float value) {
    const RecursiveMutexGuard lock{mixerState.sourceMutex};
    auto* source = mixer_RequireSource(handle, __func__);
    if (source == nullptr)
        return;
    // The gain is kept with the headroom applied: 1.0 is stored as 0.75, and mixer_GetSourcef
    // divides it out again.
    if (property == MIX_GAIN)
        source->gain = value * kMixerHeadroom;
    else
        LogUnsupported(__func__, property);
}

void mixer_GetSourcei(mixer_Handle handle, mixer_Enum property, mixer_Int* value) {
    const RecursiveMutexGuard lock{mixerState.sourceMutex};
    const auto* source = RequireQueried(handle, value, __func__);
    if (source == nullptr)
        return;
    switch (property) {
    case MIX_LOOPING:
        *value = source->looping ? 1 : 0;
        break;
    // This is the head of the queue, not the buffer being heard: with A processed and B playing it
    // gives A. An empty queue gives a null pointer's handle.
    case MIX_BUFFER:
        *value = static_cast<mixer_Int>(mixer_HandleOf(source->queue.first));
        break;
    case MIX_SOURCE_STATE:
        *value = source->state;
        break;
    // Processed buffers count here too, until they are unqueued.
    case MIX_BUFFERS_QUEUED:
        *value = static_cast<mixer_Int>(source->queue.count);
        break;
    case MIX_BUFFERS_PROCESSED:
        *value = static_cast<mixer_Int>(source->queue.processed);
        break;
    default:
        mixer_SetError(MIX_INVALID_ENUM);
        LogUnsupported(__func__, property);
    }
}

void mixer_GetSourcef(mixer_Handle handle, mixer_Enum property, float* value) {
    const RecursiveMutexGuard lock{mixerState.sourceMutex};
    const auto* source = RequireQueried(handle, value, __func__);
    if (source == nullptr)
        return;
    if (property == MIX_GAIN)
        *value = source->gain / kMixerHeadroom;
    else
        LogUnsupported(__func__, property);
}

void mixer_SourcePlay(mixer_Handle handle) {
    const RecursiveMutexGuard lock{mixerState.sourceMutex};
    auto* source = mixer_RequireSource(handle, __func__);
    if (source == nullptr)
        return;
    // An empty queue does not count as run out. Nor is a started source rewound: if its queue has
    // just run dry, it waits for the next buffer appended, rather than replaying the old ones,
    // until a mix stops it.
    const bool ranOut = source->queue.first != nullptr && source->queue.current == nullptr;
    if (ranOut && !source->started())
        Rewind(*source);
    // After a rewind the state is initial, so this claims a slot anew. With an empty queue the
    // source counts as playing until the next mix finds nothing to play and stops it.
    Start(*source, MIX_PLAYING);
}

void mixer_SourcePause(mixer_Handle handle) {
    const RecursiveMutexGuard lock{mixerState.sourceMutex};
    // The mix moves only playing sources on, so a paused one keeps its position. Even a source
    // that was not started becomes paused and takes a slot.
    if (auto* source = mixer_RequireSource(handle, __func__))
        Start(*source, MIX_PAUSED);
}

void mixer_SourceStop(mixer_Handle handle) {
    const RecursiveMutexGuard lock{mixerState.sourceMutex};
    if (auto* source = mixer_RequireSource(handle, __func__))
        Stop(*source);
}

void mixer_SourceRewind(mixer_Handle handle) {
    const RecursiveMutexGuard lock{mixerState.sourceMutex};
    // All buffers stay queued, and the next play begins at the first.
    if (auto* source = mixer_RequireSource(handle, __func__))
        Rewind(*source);
}
