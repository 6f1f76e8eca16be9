#pragma once

// The numbers that make the compressed-stream format. Saved games depend on every one of them.

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int kLzHeaderSize = 4;
inline constexpr int kLzByteBits = 8;

inline constexpr int kLzWindowSize = 4096;
inline constexpr int kLzShortestMatch = 3;
inline constexpr int kLzLongestMatch = 16;
/// Where the first byte goes. The window holds blanks below this position and zeros from it on.
inline constexpr int kLzFirstPosition = kLzWindowSize - kLzLongestMatch;

/// The symbols are the literal bytes, then the match lengths from the shortest up.
inline constexpr int kLzLiteralCount = 256;
inline constexpr int kLzSymbolCount = kLzLiteralCount + kLzLongestMatch - kLzShortestMatch + 1;
inline constexpr int kLzLengthToSymbol = kLzLiteralCount - kLzShortestMatch;

/// A distance is sent as a canonical prefix code for its upper bits, then its lower bits as they are.
inline constexpr int kLzPlainDistanceBits = 6;
/// How many values of the upper bits have a code of 1, 2, 3... bits.
inline constexpr std::array kLzDistanceCodeCounts{0, 0, 1, 3, 8, 12, 24, 16};

/// Right-aligned. On skewed data a symbol's code is longer than 16 bits.
struct LzCode {
    uint32_t bits = 0;
    int length = 0;
};

/// The tail repeats the first bytes, so that a match can be compared without wrapping.
using LzWindow = std::array<uint8_t, kLzWindowSize + kLzLongestMatch - 1>;

constexpr LzWindow LzInitialWindow() {
    LzWindow window{};
    for (int i = 0; i < kLzFirstPosition; ++i)
        window[i] = ' ';
    return window;
}

constexpr int LzWrap(int position) {
    return position & (kLzWindowSize - 1);
}
