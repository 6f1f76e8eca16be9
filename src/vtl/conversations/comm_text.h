#pragma once

#include "graphics/font.h"

// Wrapped text of the comm screen. The caller holds GraphicsMutex.

enum class CommTextMode : int {
    Subtitle = 1,
    SelectedReply = -1,
    Reply = -2,
    PlayerLine = -4,
};

/// Draws the text wrapped as the mode wants and returns the baseline of its last line. Subtitles go through the
/// subtitle layer into the comm window; the others are drawn into the current context.
int DrawCommText(const TextRecord& text, CommTextMode mode);

/// Forgets what the subtitle layer shows, so that the next subtitle is drawn anew.
void ForgetSubtitleLayer();
