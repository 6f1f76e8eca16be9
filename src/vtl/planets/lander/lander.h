#pragma once

// The lander's trip to the surface of the body in orbit, as the scan screen and the special sites see it: crew board,
// it drops onto the large surface, flies over it picking up minerals, biological data and energy, loses crew to
// creatures and hazards, and returns with its cargo, or is lost. All of it runs on the game thread.

#include <array>
#include <cstdint>

#include "graphics/color.h"
#include "graphics/font.h"
#include "vtl/state/flagship_record.h"

struct Element;

inline constexpr int kMaxLanderCrew = 12;
inline constexpr int kMaxLanderBioData = 50;
inline constexpr int kLanderLabelColours = 16;

/// One trip; it lives while RunLanderTrip runs.
struct LanderState {
    bool leaving = true; ///< Set while landing and while lifting off; setting it during the trip ends it.
    std::uint16_t minerals = 0;
    std::uint16_t mineralCapacity = 0;
    std::uint16_t bioData = 0;
    std::array<std::uint16_t, kMineralClassCount> elementAmounts{}; ///< By element class.

    // The label of the last pickup: its amount, and the element's name on two lines.
    std::uint16_t labelFrames = 0;
    std::array<char, 16> labelAmount{};
    std::array<TextRecord, 3> label{};
    std::array<Color, kLanderLabelColours> labelColours{};

    // Out of 256, each frame.
    std::uint8_t quakeChance = 0;
    std::uint8_t lightningChance = 0;
    std::uint8_t fireChance = 0;
};

/// The trip that runs; null otherwise.
inline LanderState* CurrentLander = nullptr;

/// One trip down to the body in orbit and back, from the landing point: x in the low 16 bits, y in the high, in the
/// units of the lander's surface (PackLandingPoint). The lander comes down near it. The crew, the cargo and the lost
/// landers are settled when it returns; an abort leaves them as they stand, and the crew aboard are lost.
void RunLanderTrip(std::uint32_t landingPoint);

/// Ends the running trip: the lander lifts off after this frame. Returns the trip's state; null when no trip runs.
LanderState* EndLanderTrip();

/// Kills up to count of the lander's crew, one every interval ticks, from a danger no shield covers. Returns whether
/// any crew remain; false when no trip runs.
bool LoseLanderCrew(int count, int intervalTicks);

/// What a saved game's summary tells of the lander, for DrawLanderPanel.
namespace LanderPreview {
inline constexpr std::uint8_t ShieldsMask = 0x0F;
inline constexpr std::uint8_t Speed = 0x10;
inline constexpr std::uint8_t Cargo = 0x20;
inline constexpr std::uint8_t RapidFire = 0x40;
} // namespace LanderPreview
inline constexpr std::uint8_t kLanderPreview = 0x80;

/// The lander's picture in the menu area of the status column, with its upgrades and shields; a preview (bit 7
/// set) shows those of its flags in place of the game's. Takes GraphicsMutex.
void DrawLanderPanel(std::uint8_t preview);

/// Once per system entry, and at the end of a game. Each does nothing when it has been done.
void LoadLanderGraphics();
void UnloadLanderGraphics();

enum class CreatureBehaviour : std::uint8_t { Approaches = 0, Flees = 1, Ignores = 2 };

/// What each creature kind does on the surface. Byte 0: bits 0-1 its behaviour when aware, 2-3 its awareness, 4-5 its
/// speed class (0 never moves), 6-7 its danger. Byte 1: the low nibble its stun value, the high its hit points.
struct CreatureKind {
    std::uint8_t habits = 0;
    std::uint8_t toughness = 0;

    constexpr bool moves() const { return (habits & 0x30) != 0; }
    constexpr CreatureBehaviour behaviour() const { return static_cast<CreatureBehaviour>(habits & 3); }
    /// In percent, each time it looks.
    constexpr int awareness() const { return ((habits >> 2 & 3) + 1) * 5; }
    constexpr int speedClass() const { return habits >> 4 & 3; }
    constexpr int dangerClass() const { return habits >> 6 & 3; }
    /// The biological data of its canister; 0 when a shot destroys it outright.
    constexpr int stunValue() const { return toughness & 15; }
    constexpr int hitPoints() const { return toughness >> 4; }
};
inline constexpr int kCreatureKinds = 26;
extern const std::array<CreatureKind, kCreatureKinds> CreatureKindTable;

/// The surface's nodes, creatures and hazards, once a frame of a trip.
void SurfaceObjectPreprocess(Element& element);
