#pragma once

// Directions. An angle has 64 steps to the turn and a facing 16; both count clockwise from up (negative y).
// Everything here takes any int and wraps it, so callers may add and subtract freely.

#include <array>
#include <cstdint>

#include "graphics/geometry.h"

inline constexpr int kFullTurn = 64;
inline constexpr int kHalfTurn = 32;
inline constexpr int kQuarterTurn = 16;
inline constexpr int kEighthTurn = 8;
/// The direction of something that does not move. Wraps to 0.
inline constexpr int kNoAngle = kFullTurn;

inline constexpr int kFacingCount = 16;
inline constexpr int kHalfTurnFacings = 8;
inline constexpr int kQuarterTurnFacings = 4;

constexpr int WrapAngle(int angle) {
    return angle & (kFullTurn - 1);
}
constexpr int WrapFacing(int facing) {
    return facing & (kFacingCount - 1);
}
constexpr int FacingToAngle(int facing) {
    return WrapFacing(facing) * (kFullTurn / kFacingCount);
}
/// The nearest facing.
constexpr int AngleToFacing(int angle) {
    return WrapFacing((angle + 2) >> 2);
}

/// Whether two angles lie at most `steps` apart, either way round.
constexpr bool AnglesWithin(int a, int b, int steps) {
    return WrapAngle(a - b + steps) <= 2 * steps;
}
constexpr bool FacingsWithin(int a, int b, int steps) {
    return WrapFacing(a - b + steps) <= 2 * steps;
}

/// A displacement or a velocity, wide enough to be squared.
struct Vec2 {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr std::int32_t lengthSquared() const { return x * x + y * y; }
    /// Rounded down.
    int length() const;
    /// kNoAngle for the null vector.
    int angle() const;

    friend constexpr bool operator==(Vec2, Vec2) = default;
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    friend constexpr Vec2 operator*(Vec2 v, int factor) { return {v.x * factor, v.y * factor}; }
    /// Rounds towards zero, whereas >> rounds down.
    friend constexpr Vec2 operator/(Vec2 v, int divisor) { return {v.x / divisor, v.y / divisor}; }
    friend constexpr Vec2 operator>>(Vec2 v, int bits) { return {v.x >> bits, v.y >> bits}; }

    friend constexpr Point operator+(Point p, Vec2 v) { return {p.x + v.x, p.y + v.y}; }
    friend constexpr Point operator-(Point p, Vec2 v) { return p + -v; }
    friend constexpr Point& operator+=(Point& p, Vec2 v) { return p = p + v; }
    friend constexpr Point& operator-=(Point& p, Vec2 v) { return p = p - v; }
};

inline constexpr int kSineShift = 14;

/// The y component of each angle, scaled by 1 << kSineShift.
// clang-format off
inline constexpr std::array<std::int16_t, kFullTurn> SineTable{
    -16384, -16305, -16069, -15678, -15136, -14449, -13622, -12665,
    -11585, -10393,  -9102,  -7723,  -6269,  -4756,  -3196,  -1605,
         0,   1605,   3196,   4756,   6269,   7723,   9102,  10393,
     11585,  12665,  13622,  14449,  15136,  15678,  16069,  16305,
     16384,  16305,  16069,  15678,  15136,  14449,  13622,  12665,
     11585,  10393,   9102,   7723,   6269,   4756,   3196,   1605,
         0,  -1605,  -3196,  -4756,  -6269,  -7723,  -9102, -10393,
    -11585, -12665, -13622, -14449, -15136, -15678, -16069, -16305,
};
// clang-format on

/// The vector of that length along the angle, each component rounded down.
constexpr Vec2 AlongAngle(int angle, int length) {
    const auto component = [length](int at) { return SineTable[static_cast<unsigned>(WrapAngle(at))] * length; };
    return Vec2{component(angle + kQuarterTurn), component(angle)} >> kSineShift;
}

constexpr Vec2 AlongFacing(int facing, int length) {
    return AlongAngle(FacingToAngle(facing), length);
}

/// The angle (not the facing) of a displacement; kNoAngle for none.
int FacingFromDelta(int dx, int dy);
