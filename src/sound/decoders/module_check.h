#pragma once

#include <cstdint>
#include <span>

/// Why the module must not be handed to the library, whose loaders and player trust the sizes, counts and lengths
/// that a file claims; null when it may be. Only XM modules and four- to thirty-two-channel MOD modules pass.
const char* ModuleFileFlaw(std::span<const std::uint8_t> file);
