#pragma once

#include <cstdint>
#include <span>

/// Leaves room for the scaled and rotated copies of an image within what SDL and an Extent can hold.
constexpr int kMaxImageSide = 8192;

/// Why the file must not be handed to SDL_image, some of whose decoders crash or hang on damage; null when it may be.
/// This is no full check: damage that the decoders survive is left to them.
const char* ImageFileFlaw(std::span<const uint8_t> file);
