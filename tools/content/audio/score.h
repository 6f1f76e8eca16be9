#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

/// Makes a music module from a score and the instruments file. Throws std::runtime_error, naming the line, for a
/// mistake in either.
std::vector<uint8_t> CompileScore(std::string_view source, std::string_view instruments);
