#pragma once

#include "support/options.h"

/// The one level that a set of quality flags stands for: high wins over low, and medium is what is left.
constexpr AudioQuality EffectiveQuality(AudioQuality flags) {
    for (const AudioQuality level : {AudioQuality::High, AudioQuality::Low}) {
        if ((static_cast<int>(flags) & static_cast<int>(level)) != 0)
            return level;
    }
    return AudioQuality::Medium;
}

/// The rate at which sound is mixed, in Hz.
constexpr std::uint16_t MixingFrequency(AudioQuality flags) {
    constexpr std::uint16_t kFullRate = 44100;
    return EffectiveQuality(flags) == AudioQuality::Low ? kFullRate / 2 : kFullRate;
}
