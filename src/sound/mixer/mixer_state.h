#pragma once

// The mixer's records, shared by its own files only.

#include <array>
#include <optional>
#include <vector>

#include "sound/mixer/mixer.h"
#include "support/locks.h"

/// Positions within a buffer count frames in fixed point.
inline constexpr int kMixerFractionBits = 16;

/// Every gain is scaled by this, to leave room for several sources before the sum clips.
inline constexpr float kMixerHeadroom = 0.75F;

struct mixer_Layout {
    std::uint32_t channels = 0;
    std::uint32_t bytesPerSample = 0;

    std::size_t frameSize() const { return std::size_t{channels} * bytesPerSample; }
};

/// What a handle points at. The magic tells a source from a buffer.
struct mixer_Object {
    std::array<char, 4> magic;
};

enum class mixer_BufferState { Initial, Filled, Queued, Playing, Processed };

/// Guarded by the buffer mutex.
struct mixer_Buffer : mixer_Object {
    static constexpr std::array<char, 4> kMagic{'M', 'I', 'X', 'B'};

    mixer_Buffer() : mixer_Object{kMagic} {}
    bool inUse() const { return state != mixer_BufferState::Initial && state != mixer_BufferState::Filled; }

    bool locked = false; ///< being converted, with the buffer mutex released
    mixer_BufferState state = mixer_BufferState::Initial;

    std::vector<std::int16_t> samples; ///< interleaved, in the output's range; empty in a fake mixer
    std::size_t frameCount = 0;
    std::uint32_t channels = 0; ///< never more than the output has
    std::uint64_t step = 0;     ///< frames to move for each frame of output, in fixed point
    mixer_Quality resampler = mixer_Quality::Nearest;

    struct {
        const void* data = nullptr;
        std::size_t size = 0;
        std::uint32_t frequency = 0;
        mixer_Layout layout;
    } supplied;

    mixer_Buffer* next = nullptr; ///< in its source's queue
};

/// Guarded by the source mutex.
struct mixer_Source : mixer_Object {
    static constexpr std::array<char, 4> kMagic{'M', 'I', 'X', 'S'};

    mixer_Source() : mixer_Object{kMagic} {}
    bool started() const { return state == MIX_PLAYING || state == MIX_PAUSED; }

    mixer_Enum state = MIX_INITIAL;
    bool looping = false;
    float gain = kMixerHeadroom;

    struct Queue {
        std::size_t count = 0;
        std::size_t processed = 0;
        mixer_Buffer* first = nullptr;
        mixer_Buffer* previous = nullptr; ///< the one last finished, which cubic resampling looks back into
        mixer_Buffer* current = nullptr;  ///< the one to play; null when the queue has run out
        mixer_Buffer* last = nullptr;
        std::uint64_t position = 0; ///< frames into the current buffer, in fixed point
    } queue;
};

struct mixer_State {
    bool initialised = false;
    std::uint32_t frequency = 0;
    mixer_Layout output;
    mixer_Quality quality = mixer_Quality::Nearest;
    bool fake = false;
    bool bufferPlayed = false; ///< A buffer ended, or a queue ran out, since the mix began.
    void (*onBuffersPlayed)() = nullptr;

    // Locked in this order.
    NamedRecursiveMutex* sourceMutex = nullptr;
    NamedRecursiveMutex* bufferMutex = nullptr;
    NamedRecursiveMutex* activeMutex = nullptr;

    std::array<mixer_Source*, kMixerSlotCount> active{};
};

extern mixer_State mixerState;

void mixer_SetError(mixer_Enum error);

/// Sets the error and logs the caller's name followed directly by the complaint.
void mixer_Fail(mixer_Enum error, const char* caller, const char* complaint);

/// Empty for a word that is no format.
std::optional<mixer_Layout> mixer_LayoutOf(mixer_Enum format);

inline mixer_Handle mixer_HandleOf(const mixer_Object* object) {
    return reinterpret_cast<mixer_Handle>(object);
}

/// The record behind a handle; null when the handle is 0 or names another kind of record.
template <class Record>
Record* mixer_Find(mixer_Handle handle) {
    auto* object = reinterpret_cast<mixer_Object*>(handle);
    return object != nullptr && object->magic == Record::kMagic ? static_cast<Record*>(object) : nullptr;
}

/// As mixer_Find, but a miss is reported as a failure of the caller.
mixer_Source* mixer_RequireSource(mixer_Handle handle, const char* caller);
mixer_Buffer* mixer_RequireBuffer(mixer_Handle handle, const char* caller);

/// Checks the arguments of a property query, and reports a null one as a failure of the caller.
bool mixer_CheckQuery(mixer_Handle handle, const void* value, const char* caller);

/// Gives the source one of the slots that are mixed, or takes it away.
void mixer_SourceActivate(mixer_Source& source);
void mixer_SourceDeactivate(const mixer_Source& source);

// The queue of a source. The caller holds the source mutex.

/// Drops the current buffer and all after it.
void mixer_QueueCut(mixer_Source::Queue& queue);
/// Marks every buffer as not yet played.
void mixer_QueueRewind(mixer_Source::Queue& queue);
void mixer_QueueClear(mixer_Source::Queue& queue);
/// Replaces the queue by one buffer, or by none for 0.
void mixer_QueueBind(mixer_Source::Queue& queue, mixer_Handle handle);
