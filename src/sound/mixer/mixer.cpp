/*
 * Holds the mixer's global state and the services its other code builds on: start and stop, the
 * error of each thread, handle checks and the table of active sources. Starting replaces the whole
 * state and creates three mutexes, which stopping destroys. Failed calls record an error that
 * stays until it is read or overwritten. Sources enter and leave the active slots under their own
 * mutex.
 */
#include "sound/mixer/mixer.h"

#include <algorithm>
#include <utility>

#include "sound/mixer/mixer_state.h"
#include "support/log.h"

mixer_State mixerState;

namespace {

// One per thread, so an error raised on the audio thread is not seen by the game thread, nor
// cleared by it.
thread_local mixer_Enum lastError = MIX_NO_ERROR;

} // namespace

bool mixer_Init(std::uint32_t frequency, mixer_Enum format, mixer_Quality quality, std::uint32_t flags) {
    // A second start thus replaces the first without leaking its mutexes. The old mixer is gone
    // even if the new settings are then refused.
    mixer_Uninit();
    const auto output = mixer_LayoutOf(format);
    if (!output || frequency == 0) {
        lastError = MIX_INVALID_VALUE;
        return false;
    }
    lastError = MIX_NO_ERROR;
    // Assigning a whole new state puts members not named here back to their defaults.
    mixerState = {
        .initialised = true,
        .frequency = frequency,
        .output = *output,
        .quality = quality,
        .fake = (flags & MIX_FAKE_DATA) != 0,
        .sourceMutex = RecursiveMutex_Create("mixer_SourceMutex", kLockClassAudio),
        .bufferMutex = RecursiveMutex_Create("mixer_BufferMutex", kLockClassAudio),
        .activeMutex = RecursiveMutex_Create("mixer_ActiveMutex", kLockClassAudio),
    };
    return true;
}

void mixer_Uninit() {
    // mixer_Init calls this before the mutexes exist for the first time, so it must do nothing
    // then.
    if (!mixerState.initialised)
        return;
    RecursiveMutex_Destroy(mixerState.sourceMutex);
    RecursiveMutex_Destroy(mixerState.bufferMutex);
    RecursiveMutex_Destroy(mixerState.activeMutex);
    // This also clears the initialised flag, which makes a repeated stop harmless.
    mixerState = {};
}

mixer_Enum mixer_GetError() {
    return std::exchange(lastError, MIX_NO_ERROR);
}

void mixer_SetError(mixer_Enum error) {
    lastError = error;
}

void mixer_Fail(mixer_Enum error, const char* caller, const char* complaint) {
    lastError = error;
    LogPrint(LogLevel::Debug, "%s%s", caller, complaint);
}

std::optional<mixer_Layout> mixer_LayoutOf(mixer_Enum format) {
    // The format is found by building the code of each of the four layouts and comparing. An
    // unknown code gives no value, which mixer_Init and mixer_BufferData report as
    // MIX_INVALID_VALUE.
    for (const mixer_Layout layout : {mixer_Layout{1, 1}, {1, 2}, {2, 1}, {2, 2}}) {
        if (format == mixer_Format(layout.channels, layout.bytesPerSample))
            return layout;
    }
    return std::nullopt;
}

// The pointer is found without taking a mutex, so a caller must itself keep the source from being
// deleted while using it.
mixer_Source* mixer_RequireSource(mixer_Handle handle, const char* caller) {
    auto* source = mixer_Find<mixer_Source>(handle);
    if (source == nullptr)
        mixer_Fail(MIX_INVALID_NAME, caller, handle == 0 ? "() called with null source" : "(): not a source");
    return source;
}

mixer_Buffer* mixer_RequireBuffer(mixer_Handle handle, const char* caller) {
    auto* buffer = mixer_Find<mixer_Buffer>(handle);
    if (buffer == nullptr)
        mixer_Fail(MIX_INVALID_NAME, caller, "(): not a buffer");
    return buffer;
}

bool mixer_CheckQuery(mixer_Handle handle, const void* value, const char* caller) {
    if (handle != 0 && value != nullptr)
        return true;
    // When both are null, the handle decides the error.
    mixer_Fail(handle == 0 ? MIX_INVALID_NAME : MIX_INVALID_VALUE, caller, "() called with null param");
    return false;
}

void mixer_SourceActivate(mixer_Source& source) {
    const RecursiveMutexGuard lock{mixerState.activeMutex};
    auto& slots = mixerState.active;
    // Looking for the source itself first keeps it from taking two slots. With no vacant slot it
    // is left out, and the caller learns nothing of it beyond the log line.
    if (const auto* held = std::ranges::find(slots, &source); held != slots.end())
        LogPrint(LogLevel::Debug, "mixer_SourceActivate(): source already active in slot %u",
                 static_cast<unsigned>(held - slots.begin()));
    else if (auto* vacant = std::ranges::find(slots, nullptr); vacant != slots.end())
        *vacant = &source;
    else
        LogPrint(LogLevel::Debug, "mixer_SourceActivate(): no more slots available (max=%d)",
                 static_cast<int>(slots.size()));
}

void mixer_SourceDeactivate(const mixer_Source& source) {
    // The mutex is recursive, so a thread that already holds it may call this.
    const RecursiveMutexGuard lock{mixerState.activeMutex};
    // The slot is emptied in place and the others do not move, so a freed slot in the middle is
    // reused by the next activation.
    if (auto* held = std::ranges::find(mixerState.active, &source); held != mixerState.active.end())
        *held = nullptr;
    else
        LogPrint(LogLevel::Debug, "mixer_SourceDeactivate(): source not active");
}
