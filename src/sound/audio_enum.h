#pragma once

#include <cstddef>
#include <cstdint>

/// The names that all sound code uses. Each is an index into the active back end's table of its own values.
enum AudioEnum : std::uint8_t {
    audio_NO_ERROR,
    audio_INVALID_NAME,
    audio_INVALID_ENUM,
    audio_INVALID_VALUE,
    audio_INVALID_OPERATION,
    audio_OUT_OF_MEMORY,
    audio_DRIVER_FAILURE,

    // Properties of a source
    audio_POSITION,
    audio_LOOPING,
    audio_BUFFER,
    audio_GAIN,
    audio_SOURCE_STATE,
    audio_BUFFERS_QUEUED,
    audio_BUFFERS_PROCESSED,

    // States of a source
    audio_INITIAL,
    audio_STOPPED,
    audio_PLAYING,
    audio_PAUSED,

    // Properties of a buffer
    audio_FREQUENCY,
    audio_BITS,
    audio_CHANNELS,
    audio_SIZE,

    audio_FORMAT_MONO16,
    audio_FORMAT_STEREO16,
    audio_FORMAT_MONO8,
    audio_FORMAT_STEREO8,
};

inline constexpr std::size_t kAudioEnumCount = audio_FORMAT_STEREO8 + 1;

/// A source or a buffer of the back end; 0 is none.
using AudioHandle = std::uintptr_t;

/// The value of an integer property, wide enough for a handle.
using AudioInt = std::intptr_t;
