#pragma once

#include <cstdint>
#include <vector>

#include "sound/audio_enum.h"

struct SoundDecoder;
struct StreamSample;

/// A note on a queued buffer, handed back when that buffer has been played.
struct BufferTag {
    bool inUse = false;
    AudioHandle buffer = 0;
    std::uintptr_t data = 0;
};

/// Any may be null. They run under the source's stream mutex, on the stream decoder task or in PlayStream.
struct StreamCallbacks {
    /// False vetoes the start.
    bool (*onStartStream)(StreamSample& sample) = nullptr;
    /// The decoder has ended; `lastBuffer` holds the last sound queued, or is 0 when all of it has been played.
    /// True means that the owner has put the next decoder in. After false it is asked again until the stream ends.
    bool (*onEndChunk)(StreamSample& sample, AudioHandle lastBuffer) = nullptr;
    /// The last buffer has been played.
    void (*onEndStream)(StreamSample& sample) = nullptr;
    /// A tagged buffer has been played.
    void (*onTaggedBuffer)(StreamSample& sample, BufferTag& tag) = nullptr;
    void (*onQueueBuffer)(StreamSample& sample, AudioHandle buffer) = nullptr;
};

/// What a source plays: a decoder and the buffers that it fills in turn. An effect has one full buffer and no decoder.
struct StreamSample {
    SoundDecoder* decoder = nullptr; ///< belongs to the sample's owner
    float length = 0;                ///< seconds
    std::vector<AudioHandle> buffers;
    std::vector<BufferTag> tags;
    std::int32_t offset = 0; ///< ticks that the stream's clock shows at the decoder's start
    void* userData = nullptr;
    StreamCallbacks callbacks;
};

StreamSample* StreamSample_Create(SoundDecoder* decoder, std::size_t bufferCount, const StreamCallbacks* callbacks);

/// No source may still be playing the sample. The decoder is left alone.
void StreamSample_Destroy(StreamSample* sample);

void StreamSample_SetUserData(StreamSample& sample, void* userData);
void* StreamSample_GetUserData(const StreamSample& sample);
/// Null clears them all.
void StreamSample_SetCallbacks(StreamSample& sample, const StreamCallbacks* callbacks);
SoundDecoder* StreamSample_GetDecoder(const StreamSample& sample);

/// Replaces the buffer's tag if it has one. False when every tag is in use for another buffer.
bool TagBuffer(StreamSample& sample, AudioHandle buffer, std::uintptr_t data);
BufferTag* FindTaggedBuffer(StreamSample& sample, AudioHandle buffer);
void ClearBufferTag(BufferTag& tag);
