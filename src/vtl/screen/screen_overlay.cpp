/*
 * Each scope here changes one part of the screen or sound state when it begins and puts it back
 * when it ends.
 */
#include "vtl/screen/screen_overlay.h"

#include "graphics/display.h"
#include "sound/speech/speech_track.h"
#include "vtl/core_content.h"

UnclippedScope::UnclippedScope() {
    Context_GetClipRect(clip);
    Context_SetClipRect(nullptr);
}

UnclippedScope::~UnclippedScope() {
    Context_SetClipRect(&clip);
}

// Members start in declaration order: lock, context, clipping off, zero origin, then the copy.
// Taken any earlier, the copy could be clipped or shifted.
ScreenOverlay::ScreenOverlay(const Rect& area)
    : context(ScreenContext), origin(Context_SetOrigin({})), covered(SaveScreenArea(area)) {
    PGX_SetFadeExemptRect(area);
}

ScreenOverlay::~ScreenOverlay() {
    covered.restore();
    PGX_ClearFadeExemptRect();
    Context_SetOrigin(origin);
}

SpeechPause::SpeechPause() : wasPlaying(CurrentTrackNumber() != 0) {
    if (wasPlaying)
        PauseTrack();
}

SpeechPause::~SpeechPause() {
    if (wasPlaying)
        ResumeTrack();
}
