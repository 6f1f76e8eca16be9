#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

/// Makes a WAV file from a sound recipe. Throws std::runtime_error, naming the line, for a mistake in it.
std::vector<uint8_t> RenderSound(std::string_view source);
