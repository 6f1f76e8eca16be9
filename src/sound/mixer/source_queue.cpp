/*
 * Maintains the linked queue of buffers that a source plays: played ones at the head, then the
 * current one, then those waiting. A buffer joins only when filled and unlocked, and leaves
 * through Release, unlinked and filled again. The mixing code moves the current buffer and the
 * processed count on, so each edit here has to keep both in step with the list. The buffer mutex
 * is taken after the source mutex, in the order the mixer's state prescribes.
 */
#include <span>
#include <utility>

#include "sound/mixer/mixer_state.h"
#include "support/log.h"

namespace {

using Queue = mixer_Source::Queue;

/// The buffer, if it is fit to join a queue. The caller holds the buffer mutex.
mixer_Buffer* RequireQueueable(mixer_Handle handle, const char* caller) {
    auto* buffer = mixer_RequireBuffer(handle, caller);
    if (buffer == nullptr)
        return nullptr;
    // Holding the buffer mutex is not enough to rule out a conversion, as that runs with the mutex
    // released; the flag tells.
    if (buffer->locked)
        mixer_Fail(MIX_INVALID_OPERATION, caller, "(): locked buffer attempted");
    else if (buffer->state != mixer_BufferState::Filled)
        mixer_Fail(MIX_INVALID_OPERATION, caller, ": invalid buffer attempted");
    else
        return buffer;
    return nullptr;
}

/// Hands the buffer back to its owner, and returns the one that followed it.
mixer_Buffer* Release(mixer_Buffer& buffer) {
    buffer.state = mixer_BufferState::Filled;
    // The link is read before it is cleared, so loops can walk a queue while taking it apart.
    // Append relies on the cleared link, since it makes the buffer the tail without touching its
    // next.
    return std::exchange(buffer.next, nullptr);
}

void Append(Queue& queue, mixer_Buffer& buffer) {
    (queue.last != nullptr ? queue.last->next : queue.first) = &buffer;
    queue.last = &buffer;
    // Also when played buffers are still waiting to be unqueued: a queue that ran dry goes on with the new one.
    if (queue.current == nullptr)
        queue.current = &buffer;
    ++queue.count;
}

// The queue must not be empty. With A processed and B current, taking A lowers the processed count
// from 1 to 0 and leaves the position alone; taking B then leaves no current buffer and position
// 0.
mixer_Buffer& TakeFirst(Queue& queue) {
    mixer_Buffer& buffer = *queue.first;
    if (queue.current == &buffer) {
        queue.current = buffer.next;
        queue.position = 0;
    } else {
        --queue.processed;
    }
    // Otherwise resampling would look back into a buffer that its owner may already have refilled
    // or deleted.
    if (queue.previous == &buffer)
        queue.previous = nullptr;
    if (queue.last == &buffer)
        queue.last = nullptr;
    --queue.count;
    queue.first = Release(buffer);
    return buffer;
}

// The count must not exceed the queue's length, as the walk does not check for its end.
bool IsPlayingAmongFirst(const Queue& queue, std::size_t count) {
    for (const auto* buffer = queue.first; count > 0; buffer = buffer->next, --count) {
        if (buffer->state == mixer_BufferState::Playing)
            return true;
    }
    return false;
}

} // namespace

void mixer_QueueCut(Queue& queue) {
    const RecursiveMutexGuard lock{mixerState.bufferMutex};
    queue.last = nullptr;
    // Links run forward only, so the new tail is found by walking the played buffers. For A, B, C
    // with B current, A becomes the tail, B and C are released, and the count falls from 3 to 1
    // while the processed count stays 1.
    for (auto* played = queue.first; played != queue.current; played = played->next)
        queue.last = played;
    (queue.last != nullptr ? queue.last->next : queue.first) = nullptr;

    for (; queue.current != nullptr; --queue.count)
        queue.current = Release(*queue.current);
    queue.previous = nullptr;
    queue.position = 0;
}

void mixer_QueueRewind(Queue& queue) {
    const RecursiveMutexGuard lock{mixerState.bufferMutex};
    for (auto* buffer = queue.first; buffer != nullptr; buffer = buffer->next)
        buffer->state = mixer_BufferState::Queued;
    // The fields left out fall back to their defaults: nothing processed, no previous buffer,
    // position 0.
    queue = {.count = queue.count, .first = queue.first, .current = queue.first, .last = queue.last};
}

void mixer_QueueClear(Queue& queue) {
    const RecursiveMutexGuard lock{mixerState.bufferMutex};
    for (auto* buffer = queue.first; buffer != nullptr; buffer = Release(*buffer)) {
        if (buffer->state == mixer_BufferState::Playing)
            LogPrint(LogLevel::Debug, "mixer_SourceUnqueueAll(): attempted on active buffer");
    }
    queue = {};
}

void mixer_QueueBind(Queue& queue, mixer_Handle handle) {
    const RecursiveMutexGuard lock{mixerState.bufferMutex};
    // Clearing first turns the old buffers back into filled ones, so the buffer already bound can
    // be bound again. If the new one is refused, the queue stays empty.
    mixer_QueueClear(queue);
    // The buffer stays merely filled until it is mixed, so effects started together can share it.
    if (auto* buffer = handle != 0 ? RequireQueueable(handle, "mixer_Sourcei") : nullptr)
        Append(queue, *buffer);
}

void mixer_SourceQueueBuffers(mixer_Handle handle, std::size_t count, const mixer_Handle* buffers) {
    if (handle == 0 || buffers == nullptr)
        return mixer_Fail(MIX_INVALID_NAME, __func__, "() called with null param");
    const std::span handles{buffers, count};
    const RecursiveMutexGuard sourceLock{mixerState.sourceMutex};
    const RecursiveMutexGuard bufferLock{mixerState.bufferMutex};
    // All handles are checked before any joins, so a bad one leaves the queue untouched.
    for (const mixer_Handle buffer : handles) {
        if (RequireQueueable(buffer, __func__) == nullptr)
            return;
    }
    auto* source = mixer_RequireSource(handle, __func__);
    if (source == nullptr)
        return;
    for (const mixer_Handle bufferHandle : handles) {
        // Asked again, as a buffer named twice would close the queue into a ring.
        if (auto* buffer = RequireQueueable(bufferHandle, __func__)) {
            Append(source->queue, *buffer);
            // This is what makes the repeated check refuse a second mention of the same buffer.
            buffer->state = mixer_BufferState::Queued;
        }
    }
}

void mixer_SourceUnqueueBuffers(mixer_Handle handle, std::size_t count, mixer_Handle* buffers) {
    const RecursiveMutexGuard sourceLock{mixerState.sourceMutex};
    // A null array is passed on as handle 0, so that the lookup reports it as a failure.
    auto* source = mixer_RequireSource(buffers != nullptr ? handle : 0, __func__);
    if (source == nullptr || buffers == nullptr)
        return;
    // This has to come before the search for a playing buffer, which follows as many links as it
    // is told.
    if (count > source->queue.count)
        return mixer_SetError(MIX_INVALID_OPERATION);

    const RecursiveMutexGuard bufferLock{mixerState.bufferMutex};
    if (IsPlayingAmongFirst(source->queue, count))
        return mixer_Fail(MIX_INVALID_OPERATION, __func__, "(): active buffer attempted");
    for (mixer_Handle& buffer : std::span{buffers, count})
        buffer = mixer_HandleOf(&TakeFirst(source->queue));
}
