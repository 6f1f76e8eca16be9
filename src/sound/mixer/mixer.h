#pragma once

#include <cstddef>
#include <cstdint>

// The software mixer: sources that play queues of buffers, resampled, scaled and summed into one output.
// Every operation may be called from any thread. One that fails logs a debug line and sets the last error.

/// Names a source or a buffer; 0 names nothing.
using mixer_Handle = std::uintptr_t;

/// The value of an integer property, wide enough for a handle.
using mixer_Int = std::intptr_t;

using mixer_Enum = std::uint32_t;

inline constexpr mixer_Enum MIX_NO_ERROR = 0;
inline constexpr mixer_Enum MIX_INVALID_NAME = 0xA001;
inline constexpr mixer_Enum MIX_INVALID_ENUM = 0xA002;
inline constexpr mixer_Enum MIX_INVALID_VALUE = 0xA003;
inline constexpr mixer_Enum MIX_INVALID_OPERATION = 0xA004;
inline constexpr mixer_Enum MIX_OUT_OF_MEMORY = 0xA005;
inline constexpr mixer_Enum MIX_DRIVER_FAILURE = 0xA101;

// Properties of a source
inline constexpr mixer_Enum MIX_POSITION = 0x1004;
inline constexpr mixer_Enum MIX_LOOPING = 0x1007;
inline constexpr mixer_Enum MIX_BUFFER = 0x1009;
inline constexpr mixer_Enum MIX_GAIN = 0x100A;
inline constexpr mixer_Enum MIX_SOURCE_STATE = 0x1010;
inline constexpr mixer_Enum MIX_BUFFERS_QUEUED = 0x1015;
inline constexpr mixer_Enum MIX_BUFFERS_PROCESSED = 0x1016;

// States of a source
inline constexpr mixer_Enum MIX_INITIAL = 0;
inline constexpr mixer_Enum MIX_STOPPED = 1;
inline constexpr mixer_Enum MIX_PLAYING = 2;
inline constexpr mixer_Enum MIX_PAUSED = 3;

// Properties of a buffer: what mixer_BufferData was given
inline constexpr mixer_Enum MIX_FREQUENCY = 0x2001;
inline constexpr mixer_Enum MIX_BITS = 0x2002;
inline constexpr mixer_Enum MIX_CHANNELS = 0x2003;
inline constexpr mixer_Enum MIX_SIZE = 0x2004;
inline constexpr mixer_Enum MIX_DATA = 0x2005;

/// The format word for 1 or 2 channels of 1 byte (unsigned) or 2 bytes (signed, little-endian) a sample.
constexpr mixer_Enum mixer_Format(std::uint32_t channels, std::uint32_t bytesPerSample) {
    constexpr mixer_Enum kFormatTag = 0x170000;
    return kFormatTag | (channels << 8) | bytesPerSample;
}

/// How data below the output rate is stretched.
enum class mixer_Quality { Nearest, Linear, Cubic };

/// The flag for a mixer that keeps no sample data, and only moves through the buffers (see mixer_MixFake).
inline constexpr std::uint32_t MIX_FAKE_DATA = 1;

/// At most this many sources are heard at once.
inline constexpr std::size_t kMixerSlotCount = 8;

/// False for a frequency of 0 or an unknown format.
bool mixer_Init(std::uint32_t frequency, mixer_Enum format, mixer_Quality quality, std::uint32_t flags);
void mixer_Uninit();

/// Returns and clears the last error. Each thread has its own, so that none is blamed for another's failure.
mixer_Enum mixer_GetError();

void mixer_GenSources(std::size_t count, mixer_Handle* sources);
/// Deletes all or none, and zeroes the handles.
void mixer_DeleteSources(std::size_t count, mixer_Handle* sources);
bool mixer_IsSource(mixer_Handle handle);

/// MIX_BUFFER replaces the whole queue by one buffer, or by none for 0. MIX_LOOPING is only stored.
void mixer_Sourcei(mixer_Handle handle, mixer_Enum property, mixer_Int value);
void mixer_Sourcef(mixer_Handle handle, mixer_Enum property, float value);
void mixer_GetSourcei(mixer_Handle handle, mixer_Enum property, mixer_Int* value);
void mixer_GetSourcef(mixer_Handle handle, mixer_Enum property, float* value);

/// Goes on where the source was; a queue that has run out starts over.
void mixer_SourcePlay(mixer_Handle handle);
void mixer_SourcePause(mixer_Handle handle);
/// Buffers not yet played leave the queue; the processed ones stay, for the caller to unqueue.
void mixer_SourceStop(mixer_Handle handle);
void mixer_SourceRewind(mixer_Handle handle);

/// Appends all or none. The buffers must be filled and not in use.
void mixer_SourceQueueBuffers(mixer_Handle handle, std::size_t count, const mixer_Handle* buffers);
/// Takes all or none from the head of the queue.
void mixer_SourceUnqueueBuffers(mixer_Handle handle, std::size_t count, mixer_Handle* buffers);

void mixer_GenBuffers(std::size_t count, mixer_Handle* buffers);
/// Deletes all or none, and zeroes the handles.
void mixer_DeleteBuffers(std::size_t count, mixer_Handle* buffers);
bool mixer_IsBuffer(mixer_Handle handle);
void mixer_GetBufferi(mixer_Handle handle, mixer_Enum property, mixer_Int* value);

/// Fills a buffer that is not in use with a copy of the data, converted to the output's format.
void mixer_BufferData(mixer_Handle handle, mixer_Enum format, const void* data, std::size_t size,
                      std::uint32_t frequency);

/// The audio callback: mixes the next `length` bytes of output. Never allocates.
void mixer_MixOutput(void* userData, std::uint8_t* output, int length);

/// Called on the mixing thread, after the mixer's locks are given up, when a mix has played a buffer to its end or run
/// a source out of buffers; null for none. Set it after mixer_Init, while nothing mixes.
void mixer_SetBuffersPlayedHook(void (*hook)());

/// Moves every playing source on as mixer_MixOutput would, and writes nothing.
void mixer_MixFake(void* userData, std::uint8_t* output, int length);
