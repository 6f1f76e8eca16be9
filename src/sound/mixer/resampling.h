#pragma once

#include <span>

#include "sound/mixer/mixer_state.h"

/// One frame of the running sum. Mono output takes the left value.
struct mixer_Frame {
    float left;
    float right;
};

/// Adds the source's current buffer, from its position on, to the sum: resampled and scaled by its gain.
/// The buffer must last for the whole sum. The source is not moved on.
void mixer_Resample(const mixer_Source& source, std::span<mixer_Frame> sum);
