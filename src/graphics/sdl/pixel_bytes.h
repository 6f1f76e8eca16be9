#pragma once

// Arithmetic on the four bytes of a 32-bit pixel at once. Every term is rounded down on its own, so no carry passes
// from one channel into the next.

#include <cstdint>

using Pixel32 = std::uint32_t;

constexpr Pixel32 EachByte(std::uint8_t value) {
    return value * 0x01010101U;
}

template <int Bits>
constexpr Pixel32 ShiftBytes(Pixel32 p) {
    return (p >> Bits) & EachByte(UINT8_MAX >> Bits);
}

constexpr Pixel32 Half(Pixel32 p) {
    return ShiftBytes<1>(p);
}

constexpr Pixel32 Quarter(Pixel32 p) {
    return ShiftBytes<2>(p);
}

constexpr Pixel32 Eighth(Pixel32 p) {
    return ShiftBytes<3>(p);
}

constexpr Pixel32 Sixteenth(Pixel32 p) {
    return ShiftBytes<4>(p);
}

constexpr Pixel32 Average(Pixel32 p, Pixel32 q) {
    return Half(p) + Half(q);
}

constexpr Pixel32 Average(Pixel32 p, Pixel32 q, Pixel32 r, Pixel32 s) {
    return Quarter(p) + Quarter(q) + Quarter(r) + Quarter(s);
}
