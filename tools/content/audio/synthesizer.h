#pragma once

#include "audio/statement.h"

#include <cstdint>
#include <span>
#include <vector>

/// Effects and instruments are all mono at this rate.
constexpr int kSynthRate = 22050;

using Signal = std::vector<double>;

/// Adds up the layers of a recipe, and applies each echo to the layers above it.
Signal Synthesize(std::vector<AudioStatement> recipe);

/// Scales a signal so that its loudest moment has the given level, in decibels below full scale, or as near to that
/// as its peaks allow.
std::vector<int16_t> ToSamples(std::span<const double> signal, double level);
