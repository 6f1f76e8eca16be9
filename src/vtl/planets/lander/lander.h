#pragma once

// The lander's trip to the surface, as the scan screen and the special sites see it.

#include <array>
#include <cstdint>

struct Element;
struct LanderState;

/// One trip down to the body in orbit and back, from the landing point: x in the low 16 bits, y in the high, in the
/// units of the lander's surface (PackLandingPoint). The crew, the cargo and the lost landers are settled when it
/// returns; an abort leaves them as they stand.
void RunLanderTrip(std::uint32_t landingPoint);

/// Ends the running trip: the lander lifts off after this frame. Returns the trip's state; null when no trip runs.
LanderState* EndLanderTrip();

/// Kills up to count of the lander's crew, one every interval ticks, from a danger no shield covers. Returns whether
/// any crew remain.
bool LoseLanderCrew(int count, int intervalTicks);

/// The lander's picture in the menu area of the status column, with its upgrades and shields; a preview (bit 7
/// set) shows those of its flags in place of the game's. Takes GraphicsMutex.
void DrawLanderPanel(std::uint8_t preview);

/// What each creature kind does on the surface. Byte 0: bits 0-1 its behaviour when aware, 2-3 its awareness, 4-5 its
/// speed class (0 never moves), 6-7 its danger. Byte 1: the low nibble its stun value, the high its hit points.
struct CreatureKind {
    std::uint8_t habits = 0;
    std::uint8_t toughness = 0;

    constexpr bool moves() const { return (habits & 0x30) != 0; }
    constexpr int hitPoints() const { return toughness >> 4; }
};
inline constexpr int kCreatureKinds = 26;
extern const std::array<CreatureKind, kCreatureKinds> CreatureKindTable;

/// The surface's nodes, creatures and hazards, once a frame of a trip.
void SurfaceObjectPreprocess(Element& element);
