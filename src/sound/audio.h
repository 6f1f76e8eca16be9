#pragma once

// The seam between everything that makes sound and the back ends. The wrappers keep no state and take no lock.
// Failures are not returned: call audio_GetError before an operation that matters, to clear the error, and after it.

#include <array>
#include <span>

#include "sound/audio_enum.h"
#include "support/options.h"

using AudioVector = std::array<float, 3>;

/// A back end. Its operations take its own values for properties and formats, and give errors and source states as
/// AudioEnum.
struct AudioDriver {
    using Value = std::uint32_t;

    void (*uninit)();
    /// Mutes the device as the process ends, and frees nothing: other threads may be anywhere.
    void (*silence)();
    AudioEnum (*getError)();
    AudioDriverId id;
    std::array<Value, kAudioEnumCount> values;

    void (*genSources)(std::size_t count, AudioHandle* sources);
    void (*deleteSources)(std::size_t count, AudioHandle* sources);
    bool (*isSource)(AudioHandle source);
    void (*sourcei)(AudioHandle source, Value property, AudioInt value);
    void (*sourcef)(AudioHandle source, Value property, float value);
    void (*sourcefv)(AudioHandle source, Value property, const float* vector);
    void (*getSourcei)(AudioHandle source, Value property, AudioInt* value);
    void (*getSourcef)(AudioHandle source, Value property, float* value);
    void (*sourceRewind)(AudioHandle source);
    void (*sourcePlay)(AudioHandle source);
    void (*sourcePause)(AudioHandle source);
    void (*sourceStop)(AudioHandle source);
    void (*sourceQueueBuffers)(AudioHandle source, std::size_t count, const AudioHandle* buffers);
    void (*sourceUnqueueBuffers)(AudioHandle source, std::size_t count, AudioHandle* buffers);

    void (*genBuffers)(std::size_t count, AudioHandle* buffers);
    void (*deleteBuffers)(std::size_t count, AudioHandle* buffers);
    bool (*isBuffer)(AudioHandle buffer);
    void (*getBufferi)(AudioHandle buffer, Value property, AudioInt* value);
    void (*bufferData)(AudioHandle buffer, Value format, const void* data, std::size_t size, std::uint32_t frequency);
};

/// Stands in while no back end runs, and does nothing.
extern const AudioDriver kIdleAudioDriver;

/// The running back end.
extern AudioDriver audioDriverTable;

AudioEnum audio_GetError();

void audio_GenSources(std::span<AudioHandle> sources);
void audio_Sourcei(AudioHandle source, AudioEnum property, AudioInt value);
void audio_Sourcef(AudioHandle source, AudioEnum property, float value);
void audio_Sourcefv(AudioHandle source, AudioEnum property, const AudioVector& value);
/// 0 on failure.
AudioInt audio_GetSourcei(AudioHandle source, AudioEnum property);
void audio_SourceRewind(AudioHandle source);
void audio_SourcePlay(AudioHandle source);
void audio_SourcePause(AudioHandle source);
void audio_SourceStop(AudioHandle source);
void audio_SourceQueueBuffers(AudioHandle source, std::span<const AudioHandle> buffers);
void audio_SourceUnqueueBuffers(AudioHandle source, std::span<AudioHandle> buffers);

void audio_GenBuffers(std::span<AudioHandle> buffers);
void audio_DeleteBuffers(std::span<AudioHandle> buffers);
/// 0 on failure.
AudioInt audio_GetBufferi(AudioHandle buffer, AudioEnum property);
void audio_BufferData(AudioHandle buffer, AudioEnum format, std::span<const std::uint8_t> data,
                      std::uint32_t frequency);

/// False, with the outputs untouched, for anything but the four formats.
bool audio_GetFormatInfo(AudioEnum format, int& channels, int& bytesPerSample);
