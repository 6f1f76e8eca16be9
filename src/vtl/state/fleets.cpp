/*
 * Keeps the race list and makes ships from it for the escort and encounter queues. A race's entry
 * serves as the template: CloneRaceShip copies its crew and energy limits and borrows its texts
 * and icons, so the list must outlive the ships. RaceFleetOp is the single entry for questions and
 * changes by number, and passes the longer ones to the helpers above it. Escorts added through it
 * are also sorted into the lowest free position and redrawn in the status column.
 */
#include "vtl/state/fleets.h"

#include <algorithm>
#include <array>

#include "graphics/graphics_lock.h"
#include "support/log.h"
#include "vtl/battle/ship/master_list.h"
#include "vtl/battle/ship/ship_descriptor.h"
#include "vtl/content_handles.h"
#include "vtl/state/captain_names.h"
#include "vtl/state/game_state.h"
#include "vtl/status/flagship_panel.h"

namespace {

constexpr std::uint8_t kStartingGrowthTimer = 127;

/// The worth of one escort in resource units, by Race. The drone is worth nothing.
constexpr std::array<int, kRaceCount> kEscortWorth{1600, 3000, 1100, 2300, 2000, 500,  1800, 1600,
                                                   1000, 2200, 1200, 2300, 3600, 1700, 1000, 2100,
                                                   4400, 700,  3000, 600,  1300, 3000, 2300, 0};

LinkQueue<RaceListEntry>& Races() {
    return GameState.global.raceList;
}
LinkQueue<FleetShipEntry>& Escorts() {
    return GameState.global.escortQueue;
}
// Works by place alone: CreateRaceList appends the entries in the order of Race, so that order
// must not change.
RaceListEntry* FindRace(Race race) {
    return GetLinkAt(Races(), static_cast<int>(race));
}

ShipId ShipOf(Race race) {
    if (race == Race::CorraskRebels)
        return ShipId::Corrask;
    if (race == Race::Drone)
        return ShipId::Drone;
    // Ship ids run one ahead of the races: Earthling is race 2 and gives ship id 3. The two races
    // behind the first 22 break the pattern and are handled above.
    return static_cast<ShipId>(static_cast<int>(race) + 1);
}

/// Takes what a MasterShipEntry and a ShipDescriptor both know of a ship.
template <class ShipData>
void CopyShipData(RaceListEntry& entry, const ShipData& ship) {
    entry.crew = static_cast<std::int16_t>(ship.info.crew);
    entry.maxCrew = static_cast<std::int16_t>(ship.info.maxCrew);
    entry.maxEnergy = ship.info.maxEnergy;
    entry.strings = ship.info.strings;
    entry.icons = ship.info.icons;
    entry.skirvaneIcon = ship.info.skirvaneIcon;
    entry.strength = static_cast<std::int16_t>(ship.fleetStrength);
    entry.position = {ship.homeX, ship.homeY};
}

bool LoadShipData(RaceListEntry& entry) {
    if (entry.shipId != ShipId::Drone) {
        const MasterShipEntry* ship = MasterListFindRace(entry.shipId);
        if (ship)
            CopyShipData(entry, *ship);
        return ship != nullptr;
    }
    // The drone is not in the master list, so its entry keeps the texts and icons for itself.
    ShipDescriptor* drone = ShipDescriptorLoad(entry.shipId, ShipLoad::InfoOnly);
    if (!drone)
        return false;
    CopyShipData(entry, *drone);
    // Only pointers to the texts and icons were copied, so KeepInfo must leave them alive;
    // FreeRaceList releases them later.
    ShipDescriptorFree(drone, ShipFree::KeepInfo);
    return true;
}

/// Moves the newest escort to the lowest position that no other holds.
void PlaceEscort(FleetShipEntry& escort) {
    // The escort leaves the queue first, or its own entry would be counted as a taken position.
    // With 0, 1 and 3 held, the loop raises the position to 2 and stops at the holder of 3, before
    // which the escort goes in. This relies on the others being sorted.
    DetachLink(Escorts(), escort);
    std::uint8_t position = 0;
    FleetShipEntry* before = Escorts().head;
    for (; before && before->position <= position; before = before->succ)
        ++position;
    escort.position = position;
    InsertLinkBefore(Escorts(), escort, before);
}

FleetShipEntry* FindEscort(Race race) {
    return std::ranges::find(Escorts(), race, &FleetShipEntry::race).record;
}

/// The escorts show around the flagship in the status column.
void RedrawEscorts() {
    const MutexGuard graphics{GraphicsMutex};
    RedrawFlagshipPanel(PanelPart::Gauges);
}

void RemoveEscorts(Race race) {
    bool removed = false;
    // Each round searches from the head again, since a returned link can't be followed. The panel
    // is redrawn once, after the last removal.
    while (FleetShipEntry* escort = FindEscort(race)) {
        DetachLink(Escorts(), *escort);
        ReturnLink(Escorts(), *escort);
        removed = true;
    }
    if (removed)
        RedrawEscorts();
}

int EscortWorth() {
    int worth = 0;
    for (const FleetShipEntry& escort : Escorts())
        worth += kEscortWorth.at(static_cast<std::size_t>(escort.race));
    return worth;
}

/// Whether the race or its fleet is still there. Callers test the answer as a flag, so race 0 must not give 0.
bool StartTracking(RaceListEntry& entry) {
    if (entry.strength == 0 && entry.alliance == Alliance::Gone)
        return false;
    // Only a fleet of bounded strength that is not known yet is recorded. A repeated call keeps
    // the earlier strength and position, and an unbounded race answers true without becoming
    // known.
    if (entry.strength != 0 && entry.strength != kUnboundedStrength && entry.knownStrength == 0) {
        entry.knownStrength = 1;
        entry.knownPosition = entry.position;
    }
    return true;
}

int AddEscorts(Race race, int count) {
    int added = 0;
    for (; added < count; ++added) {
        FleetShipEntry* escort = CloneRaceShip(race, Escorts());
        if (!escort)
            break;
        // Each escort is placed before the next is cloned, because PlaceEscort needs the rest of
        // the queue in order. When the queue fills up, those already added stay.
        PlaceEscort(*escort);
        RedrawEscorts();
    }
    return added;
}

} // namespace

void CreateRaceList() {
    CreateLinkPool(Races(), kRaceCount);
    for (int index = 0; index < kRaceCount; ++index) {
        const auto race = static_cast<Race>(index);
        RaceListEntry& entry = *AppendNewLink(Races(), ShipOf(race));
        // An entry whose ship fails to load stays in the list, so that the races after it keep
        // their places.
        if (!LoadShipData(entry))
            LogPrint(LogLevel::Warning, "The ship of race %d is missing from the content.", index);
        entry.alliance = Alliance::NotAllied;
        entry.growthTimer = kStartingGrowthTimer;
        entry.arrivalEvent = kNoArrivalEvent;
        // The rebels share the Corrask ship, and loading it also copied that race's fleet
        // strength, which is taken back here.
        if (race == Race::CorraskRebels)
            entry.strength = 0;
    }
}

void FreeRaceList() {
    // Only the drone's entry owns its texts and icons; the others point into the master list. They
    // must go before the pool that holds the pointers.
    if (RaceListEntry* drone = FindRace(Race::Drone)) {
        FreeStrings(drone->strings);
        FreeFrames(drone->icons);
        FreeFrames(drone->skirvaneIcon);
    }
    DestroyLinkPool(Races());
}

FleetShipEntry* CloneRaceShip(Race race, LinkQueue<FleetShipEntry>& queue, int crew) {
    const RaceListEntry* entry = FindRace(race);
    if (!entry)
        return nullptr;
    // The name is drawn before the append, so even a full queue uses up random numbers. The draw
    // ends because 12 escorts or 14 encounter ships can't take all 16 names.
    const std::uint8_t captain = race == Race::Drone ? 0 : PickCaptainName(queue, entry->shipId);
    FleetShipEntry* ship = AppendNewLink(queue, entry->shipId);
    if (!ship)
        return nullptr;
    ship->captainIndex = captain;
    ship->race = race;
    // Only 0 stands for the usual crew; kEndlessShipsCrew, which is -1, passes through unchanged.
    ship->crew = crew != 0 ? static_cast<std::int16_t>(crew) : entry->crew;
    ship->maxCrew = entry->maxCrew;
    ship->maxEnergy = entry->maxEnergy;
    ship->strings = entry->strings;
    ship->icons = entry->icons;
    ship->skirvaneIcon = entry->skirvaneIcon;
    return ship;
}

int SetEscortCrew(Race race, int crew, std::uint8_t captainIndex) {
    const RaceListEntry* entry = FindRace(race);
    if (!entry)
        return -1;
    for (FleetShipEntry& escort : Escorts()) {
        // The usual crew marks an escort not yet set up, so repeated calls move on to the next
        // one, unless the crew given equals the usual one.
        if (escort.race == race && escort.crew == entry->crew) {
            escort.crew = static_cast<std::int16_t>(crew);
            escort.captainIndex = captainIndex;
            return LinkPosition(Escorts(), escort);
        }
    }
    return -1;
}

int RaceFleetOp(Race race, int mode) {
    RaceListEntry* entry = FindRace(race);
    if (!entry)
        return 0;
    if (mode > 0)
        return AddEscorts(race, mode);
    switch (mode) {
    case FleetOp::Ally:
    case FleetOp::EndAlliance:
        // A race that is gone stays gone, yet the answer is still 1.
        if (entry->alliance != Alliance::Gone)
            entry->alliance = mode == FleetOp::Ally ? Alliance::Allied : Alliance::NotAllied;
        return 1;
    case FleetOp::GetAlliance:
        return static_cast<int>(entry->alliance);
    case FleetOp::RemoveEscorts:
        RemoveEscorts(race);
        return 1;
    case FleetOp::EscortWorth:
        return EscortWorth();
    case FleetOp::IsTracked:
        return entry->knownStrength;
    case FleetOp::StartTracking:
        return StartTracking(*entry) ? 1 : 0;
    case FleetOp::HasEscort:
        return FindEscort(race) ? 1 : 0;
    case FleetOp::FreeEscortPlaces:
        return kMaxEscorts - QueueLength(Escorts());
    default:
        return 0;
    }
}

bool RaceAllied(Race race) {
    // A race missing from the list gives 0, which equals Alliance::Gone and so reads as not
    // allied.
    return RaceFleetOp(race, FleetOp::GetAlliance) == static_cast<int>(Alliance::Allied);
}
