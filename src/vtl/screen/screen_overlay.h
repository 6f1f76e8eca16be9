#pragma once

// Scopes for a modal box that interrupts whatever the screen shows.

#include "graphics/context.h"
#include "graphics/graphics_lock.h"
#include "vtl/screen/screen_drawing.h"

/// Switches the current context's clipping off, and puts the clip rect back at the end. GraphicsMutex is held.
class [[nodiscard]] UnclippedScope {
public:
    UnclippedScope();
    ~UnclippedScope();
    UnclippedScope(const UnclippedScope&) = delete;
    UnclippedScope& operator=(const UnclippedScope&) = delete;

private:
    Rect clip;
};

/// Holds GraphicsMutex and lets its owner draw on the whole screen. The area, which is exempt from any fade meanwhile,
/// gets its picture back at the end.
class [[nodiscard]] ScreenOverlay {
public:
    explicit ScreenOverlay(const Rect& area);
    ~ScreenOverlay();
    ScreenOverlay(const ScreenOverlay&) = delete;
    ScreenOverlay& operator=(const ScreenOverlay&) = delete;

private:
    MutexGuard graphics{GraphicsMutex};
    ContextScope context;
    UnclippedScope unclipped;
    Point origin;
    SavedArea covered;
};

/// Pauses the speech track, when one is playing, until the end of the scope.
class [[nodiscard]] SpeechPause {
public:
    SpeechPause();
    ~SpeechPause();
    SpeechPause(const SpeechPause&) = delete;
    SpeechPause& operator=(const SpeechPause&) = delete;

private:
    bool wasPlaying;
};
