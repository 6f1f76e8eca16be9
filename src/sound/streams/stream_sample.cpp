/*
 * Creates and frees the samples that sources stream from, and keeps notes on their queued buffers.
 * A sample owns its buffers but not its decoder; its tags are found by buffer handle, and a slot
 * is free for another buffer once ClearBufferTag has reset it.
 */
#include "sound/streams/stream_sample.h"

#include <algorithm>

#include "sound/audio.h"

StreamSample* StreamSample_Create(SoundDecoder* decoder, std::size_t bufferCount, const StreamCallbacks* callbacks) {
    auto* sample = new StreamSample{.decoder = decoder};
    sample->buffers.resize(bufferCount);
    audio_GenBuffers(sample->buffers);
    StreamSample_SetCallbacks(*sample, callbacks);
    return sample;
}

void StreamSample_Destroy(StreamSample* sample) {
    if (sample != nullptr)
        audio_DeleteBuffers(sample->buffers);
    delete sample;
}

void StreamSample_SetUserData(StreamSample& sample, void* userData) {
    sample.userData = userData;
}

void* StreamSample_GetUserData(const StreamSample& sample) {
    return sample.userData;
}

void StreamSample_SetCallbacks(StreamSample& sample, const StreamCallbacks* callbacks) {
    sample.callbacks = callbacks != nullptr ? *callbacks : StreamCallbacks{};
}

SoundDecoder* StreamSample_GetDecoder(const StreamSample& sample) {
    return sample.decoder;
}

bool TagBuffer(StreamSample& sample, AudioHandle buffer, std::uintptr_t data) {
    // Makes one slot per buffer on the first use after PlayStream has emptied the list; later
    // calls change nothing. With 8 buffers, a ninth handle finds no slot while all 8 are in use.
    sample.tags.resize(sample.buffers.size());
    BufferTag* tag = FindTaggedBuffer(sample, buffer);
    if (tag == nullptr) {
        const auto vacant = std::ranges::find(sample.tags, false, &BufferTag::inUse);
        if (vacant == sample.tags.end())
            return false;
        tag = &*vacant;
    }
    *tag = {.inUse = true, .buffer = buffer, .data = data};
    return true;
}

BufferTag* FindTaggedBuffer(StreamSample& sample, AudioHandle buffer) {
    // Checks inUse as well, since a vacant slot holds handle 0 and would otherwise match it.
    const auto tag =
        std::ranges::find_if(sample.tags, [buffer](const BufferTag& t) { return t.inUse && t.buffer == buffer; });
    return tag != sample.tags.end() ? &*tag : nullptr;
}

void ClearBufferTag(BufferTag& tag) {
    tag = {};
}
