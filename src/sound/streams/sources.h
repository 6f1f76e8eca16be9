#pragma once

// The seven sources that everything audible goes through: the effect channels, then the music and the speech.

#include <array>
#include <optional>

#include "sound/audio_enum.h"
#include "sound/effects.h"
#include "sound/streams/scope_ring.h"
#include "sound/streams/stream_sample.h"
#include "support/clock.h"
#include "support/locks.h"

inline constexpr int kMusicSource = kEffectChannelCount;
inline constexpr int kSpeechSource = kMusicSource + 1;
inline constexpr int kSoundSourceCount = kSpeechSource + 1;

struct SoundSource {
    // Made by the back end's start-up.
    AudioHandle handle = 0;
    NamedMutex* streamMutex = nullptr; ///< guards the rest against the stream decoder task

    StreamSample* sample = nullptr;
    void* positionalObject = nullptr;

    bool streamActive = false; ///< the stream decoder task keeps the source fed
    Ticks startTime = 0;       ///< the position of the stream is the time since this
    std::optional<Ticks> pauseTime;
    AudioHandle lastQueuedBuffer = 0;     ///< 0 once it has been played
    std::vector<AudioHandle> idleBuffers; ///< those of the sample that are not queued

    ScopeRing scopeRing;
    Ticks scopeTime = 0; ///< when the buffer now being heard began
};

/// Never destroyed, since the stream decoder task may outlive main.
extern std::array<SoundSource, kSoundSourceCount>& soundSources;

inline SoundSource& SourceAt(int index) {
    return soundSources.at(static_cast<std::size_t>(index));
}

/// Holds a source's stream mutex for a scope. While sound is not running there is none, and no task to keep out.
class [[nodiscard]] StreamGuard {
public:
    explicit StreamGuard(int index) {
        if (NamedMutex* mutex = SourceAt(index).streamMutex)
            guard.emplace(mutex);
    }

private:
    std::optional<MutexGuard> guard;
};

/// One of audio_INITIAL, audio_STOPPED, audio_PLAYING and audio_PAUSED while sound is running.
AudioEnum SourceState(const SoundSource& source);

/// Stops the source and cleans it.
void StopSource(int index);

/// Makes a source that is not playing let go of its buffers and its positional object.
void CleanSource(int index);
