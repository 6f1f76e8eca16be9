#pragma once

// Velocities are given in 1/32 world units a frame; a "speed" is in whole world units a frame.

#include <cstdint>

#include "vtl/battle/engine/angles.h"

inline constexpr int kVelocityShift = 5;
/// The velocity of one world unit a frame.
inline constexpr int kVelocityScale = 1 << kVelocityShift;

/// One component of a velocity, in the form that checksums and saved games cover.
struct VelocityAxis {
    std::int16_t whole = 0;    ///< World units a frame, rounded towards zero.
    std::int16_t fraction = 0; ///< The rest of the magnitude, 0..31.
    std::int16_t error = 0;    ///< The fractions of past frames that have not yet made a unit.
    std::int8_t sign = 0;
    std::uint8_t correction = 0; ///< Twice the fraction for a negative component.

    constexpr std::uint16_t stepWord() const {
        return static_cast<std::uint16_t>(correction << 8 | static_cast<std::uint8_t>(sign));
    }
    friend constexpr bool operator==(const VelocityAxis&, const VelocityAxis&) = default;
};

/// `Velocity{}` stands still with angle 0, whereas setting a velocity of 0, 0 gives kNoAngle.
struct Velocity {
    std::int16_t travelAngle = 0;
    VelocityAxis x;
    VelocityAxis y;

    constexpr int travelFacing() const { return AngleToFacing(travelAngle); }
    friend constexpr bool operator==(const Velocity&, const Velocity&) = default;
};

Vec2 GetVelocityXY(const Velocity& velocity);

/// The components are cut to 16 bits.
void SetVelocityXY(Velocity& velocity, Vec2 components);
void AddVelocityXY(Velocity& velocity, Vec2 change);
void SetVelocityByFacing(Velocity& velocity, int speed, int facing);

/// The world units covered in the next frames. The fractions left over are carried in the velocity.
Vec2 StepVelocityXY(Velocity& velocity, int frames);

/// What StepVelocityXY would give, without carrying anything.
inline Vec2 DisplacementOver(Velocity velocity, int frames) {
    return StepVelocityXY(velocity, frames);
}
