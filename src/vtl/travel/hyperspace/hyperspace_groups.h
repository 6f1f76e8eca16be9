#pragma once

// The ship groups of hyperspace: once a day each race whose sphere holds the flagship may send one; a group gets its
// ships and its place when it is first shown, steers at the flagship, warps out when it leaves its sphere and is
// dropped when it falls far behind. Touching one ends the flight in an encounter. The caller holds GraphicsMutex.

#include <array>
#include <cstdint>

#include "graphics/geometry.h"
#include "vtl/battle/engine/element.h"
#include "vtl/state/fleet_records.h"
#include "vtl/travel/groups/ship_groups.h"

/// What a race's groups do in hyperspace, by race index.
struct HyperspaceRaceRule {
    std::uint8_t dailyChance = 0; ///< Percent.
    std::uint16_t speed = 0;      ///< In 1/32 display unit a frame.
};
extern const std::array<HyperspaceRaceRule, kRaceCount> kHyperspaceRaceRules;

/// The sphere of a race whose fleet is everywhere.
inline constexpr int kEverywhereRadius = 20000;
/// How far a group may stray beyond its sphere before it warps out.
inline constexpr int kSphereMargin = 100;
/// The countdown of a group that met the flagship: it waits hidden for so many frames before it warps in.
inline constexpr int kReturnCountdown = 100;
/// The frames of a warp, which ends on the group's icon.
inline constexpr int kGroupWarpFrames = 9;

/// The daily chance of the race at that index of the race list, with the flag its group gets. May set the flag of a
/// trader group on its way.
struct SpawnOdds {
    int chance = 0;
    std::uint8_t leaveFlag = 0;
    int radius = 0;
};
SpawnOdds HyperspaceSpawnOdds(const RaceListEntry& race, int raceIndex);

/// The day's spawn: each race whose sphere holds the flagship may append a group without ships yet.
void SpawnHyperspaceGroups();

/// Moves and draws every group, and drops those that end.
void UpdateEncounterGroups(Point radarOrigin, Point flagship);

/// False when the group is to be dropped.
bool MoveEncounterGroup(NpcGroup& group, Point flagship, Point radarOrigin, Frame* radarStamp);

/// Gives a group its ships and place when it has none, and makes its element. Null when the group is to be dropped.
Element* SpawnEncounterGroup(NpcGroup& group, Point flagship);

void GroupCollision(Element& group, Element& other, ContactPoints contact);

/// The death callback of a group's element while it warps in or out.
void AnimateGroupWarp(Element& element);

/// Puts the ships of the group at the head of the queue, as engaged, into the encounter queue.
void FillEncounterFromGroup();

/// The engaged group at the head of the queue has met the flagship and leaves without a fight: it is dropped the next
/// time it would be shown. The encounter queue is emptied.
void LetEngagedGroupLeave();

/// Forgets every group's element, which ends with the flight.
void ForgetGroupElements();
