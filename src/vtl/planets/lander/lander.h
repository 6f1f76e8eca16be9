#pragma once

// The lander's trip to the surface of the body in orbit: crew board, it drops onto the large surface, flies over it
// picking up minerals, biological data and energy, loses crew to creatures and hazards, and returns with its cargo,
// or is lost. All of it runs on the game thread.

#include <array>
#include <cstdint>

#include "graphics/color.h"
#include "graphics/font.h"
#include "graphics/geometry.h"
#include "vtl/state/flagship_record.h"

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

/// Sends the lander down near the landing point, in large-map units, and runs the trip until it ends. Crew and cargo
/// go to the flagship unless the lander was lost or the game aborted.
void RunLanderTrip(Point landingPoint);

/// Ends the running trip: the lander lifts off after this frame. Returns the trip's state; null when no trip runs.
LanderState* EndLanderTrip();

/// Kills up to count of the lander's crew, one every interval ticks, from a danger no shield covers. Returns whether
/// any crew remain.
bool LoseLanderCrew(int count, int intervalTicks);

/// What a saved game's summary tells of the lander, for DrawLanderPanel; without kLanderPreview it draws the
/// flagship's own lander.
namespace LanderPreview {
inline constexpr std::uint8_t ShieldsMask = 0x0F;
inline constexpr std::uint8_t Speed = 0x10;
inline constexpr std::uint8_t Cargo = 0x20;
inline constexpr std::uint8_t RapidFire = 0x40;
} // namespace LanderPreview
inline constexpr std::uint8_t kLanderPreview = 0x80;

/// The lander's picture in the status column's lander area, with its upgrades and shields. Takes GraphicsMutex.
void DrawLanderPanel(std::uint8_t previewFlags);

/// Once per system entry, and at the end of a game. Each does nothing when it has been done.
void LoadLanderGraphics();
void UnloadLanderGraphics();
