/*
 * Keeps velocities as whole units plus a fraction for each axis, so that elements move by whole
 * units without losing the rest. Setting or adding to a velocity builds both axes anew and drops
 * the fractions carried so far.
 */
#include "vtl/battle/engine/velocity.h"

#include <cstdlib>

namespace {

// For -70 this gives whole -2, fraction 6, sign -1 and correction 12. Component turns that back
// into -64 + 6 - 12 = -70.
VelocityAxis MakeAxis(int component) {
    const int sign = component < 0 ? -1 : 1;
    const int fraction = std::abs(component) % kVelocityScale;
    return {.whole = static_cast<std::int16_t>(component / kVelocityScale),
            .fraction = static_cast<std::int16_t>(fraction),
            .sign = static_cast<std::int8_t>(sign),
            .correction = static_cast<std::uint8_t>(sign < 0 ? 2 * fraction : 0)};
}

int Component(const VelocityAxis& axis) {
    return axis.whole * kVelocityScale + axis.fraction - axis.correction;
}

// At -70 a frame the error grows 6, 12, 18, 24, 30 while each step is -2. The sixth frame reaches
// 36, which makes one unit: the step is -3 and 4 is carried on.
int StepAxis(VelocityAxis& axis, int frames) {
    const int fractions = frames * axis.fraction + axis.error;
    axis.error = static_cast<std::int16_t>(fractions % kVelocityScale);
    return fractions / kVelocityScale * axis.sign + frames * axis.whole;
}

Velocity MakeVelocity(int angle, Vec2 components) {
    return {static_cast<std::int16_t>(angle), MakeAxis(components.x), MakeAxis(components.y)};
}

} // namespace

Vec2 GetVelocityXY(const Velocity& velocity) {
    return {Component(velocity.x), Component(velocity.y)};
}

void SetVelocityXY(Velocity& velocity, Vec2 components) {
    // Cut before the test for standstill, so a component of 65536 counts as 0.
    const Vec2 cut{static_cast<std::int16_t>(components.x), static_cast<std::int16_t>(components.y)};
    velocity = cut == Vec2{} ? Velocity{.travelAngle = kNoAngle} : MakeVelocity(cut.angle(), cut);
}

void AddVelocityXY(Velocity& velocity, Vec2 change) {
    SetVelocityXY(velocity, GetVelocityXY(velocity) + change);
}

void SetVelocityByFacing(Velocity& velocity, int speed, int facing) {
    // Even at speed 0 the travel angle is that of the facing, not kNoAngle.
    velocity = MakeVelocity(FacingToAngle(facing), AlongFacing(facing, speed * kVelocityScale));
}

Vec2 StepVelocityXY(Velocity& velocity, int frames) {
    return {StepAxis(velocity.x, frames), StepAxis(velocity.y, frames)};
}
