#pragma once

// What the back ends on the software mixer share.

#include "sound/audio.h"
#include "sound/mixer/mixer.h"

/// A table that forwards to the mixer.
AudioDriver MixerBackEnd_Table(AudioDriverId id, void (*uninit)(), void (*silence)());

struct MixerSettings {
    std::uint32_t frequency = 0;
    mixer_Enum format = 0;
    mixer_Quality resampler = mixer_Quality::Nearest;
    std::uint32_t flags = 0;
};

/// Starts the mixer and the decoders; when that fails, neither is left running.
bool MixerBackEnd_Start(const MixerSettings& settings, AudioQuality quality);

/// Stops both. Nothing may be mixing any more.
void MixerBackEnd_Stop();
