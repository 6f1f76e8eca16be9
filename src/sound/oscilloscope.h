#pragma once

#include <cstdint>

/// Traces the sound now being heard: one value in 0..height-1 for each of `width` columns, scaled to the recent
/// loudness. Shows the speech, or the music when speech is off or has no recording.
/// False, with the columns untouched, when there is nothing to show or the height is below 4.
bool GraphForegroundStream(std::uint8_t* columns, int width, int height);
