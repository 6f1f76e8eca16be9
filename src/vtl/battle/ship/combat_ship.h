#pragma once

#include <array>
#include <cstdint>

#include "support/flags.h"
#include "vtl/battle/engine/element.h"
#include "vtl/battle/ship/control_mode.h"
#include "vtl/battle/ship/ship_descriptor.h"
#include "vtl/link_queue.h"

inline constexpr int kMaxShipsPerSide = 14;
/// A ship element heavier than this is leaving, awaiting its rebirth, or the station.
inline constexpr int kHeaviestFightingShip = 10;
inline constexpr int MISC_STORAGE_SIZE = 4;
inline constexpr std::uint16_t kFlagshipPickSlot = 0xFFFF;

/// The first six are the controls. `inputBits` holds only those: what the pilot wants. In `status` they are what
/// the ship does in this frame, which its module may override.
enum class ShipStatus : std::uint16_t {
    Left = 0x1,
    Right = 0x2,
    Thrust = 0x4,
    Weapon = 0x8,
    Special = 0x10,
    Down = 0x20,
    LowEnergy = 0x40,      ///< The last drain failed.
    BeyondTopSpeed = 0x80, ///< Comes together with AtTopSpeed.
    AtTopSpeed = 0x100,
    InGravityWell = 0x200,
    VictoryPending = 0x400, ///< Its ditty starts when the loser's explosion ends.
};
using CombatShipStatus = Flags<ShipStatus>;

inline constexpr CombatShipStatus kTurnControls{ShipStatus::Left, ShipStatus::Right};
inline constexpr CombatShipStatus kAllControls{ShipStatus::Left,   ShipStatus::Right,   ShipStatus::Thrust,
                                               ShipStatus::Weapon, ShipStatus::Special, ShipStatus::Down};
inline constexpr CombatShipStatus kThrustLimit{ShipStatus::BeyondTopSpeed, ShipStatus::AtTopSpeed};

/// The facing step that the turn controls ask for: -1 for left, 1 for right, 0 for neither. Left wins when both are
/// held, for a ship and for anything that its keys turn.
constexpr int TurnStep(CombatShipStatus status) {
    if (status.has(ShipStatus::Left))
        return -1;
    return status.has(ShipStatus::Right) ? 1 : 0;
}

/// One ship of a side, whether it waits, fights or is gone.
struct CombatShip : QueueLink<CombatShip> {
    // Filled by whoever builds the side's queue.
    ShipId shipId = ShipId::None;
    int side = 0;
    std::uint8_t captainIndex = 0; ///< The captain's name in `strings`; 0 for the flagship.
    std::int16_t crew = 0;         ///< What it brings into battle, 0 for its usual crew; later what it left with.
    std::int16_t maxCrew = 0;
    std::uint16_t value = 0;    ///< Its cost in the two-player mode.
    std::uint16_t pickSlot = 0; ///< Its cell in the picker.
    StringEntry* strings = nullptr;
    Frame* icons = nullptr;
    /// Set for a ship of the two-player mode that has yet to fight, and by one about to be reborn, whose death does
    /// not count as a loss.
    bool freshFromTeam = false;

    // While it is in battle.
    ShipDescriptor* descriptor = nullptr;
    Element* element = nullptr;
    int facing = 0;
    ControlMode controlMode;
    CombatShipStatus inputBits;
    CombatShipStatus status;
    CombatShipStatus previousStatus;
    std::uint8_t weaponCounter = 0; ///< Frames until the weapon is ready.
    std::uint8_t specialCounter = 0;
    std::uint8_t energyCounter = 0;
    std::uint8_t moduleCounterA = 0; ///< The module's own; counts down every frame.
    std::uint8_t moduleCounterB = 0; ///< The module's own.
    std::uint8_t limpetCount = 0;

    // Retreating, and what a ship that retreated comes back with.
    bool retreated = false;
    bool mayRetreat = false;
    std::uint32_t entryFrame = 0;
    std::uint8_t retreatCount = 0;
    std::uint8_t savedEnergy = 0;
    ShipCharacteristics savedCharacteristics;
    std::array<std::uint16_t, MISC_STORAGE_SIZE> miscStorage{}; ///< The module's own; outlives the descriptor.

    /// Whether it is in battle and its descriptor has crew left.
    bool hasCrew() const { return descriptor && descriptor->info.crew > 0; }
};

inline std::array<LinkQueue<CombatShip>, kSideCount> SideShipQueues;

/// How many ships each side can still bring in, counting the one that fights.
inline std::array<std::uint8_t, kSideCount> SideShipsLeft{};

// For an element that has an owner. That owner is always in battle.
inline ShipDescriptor& DescriptorOf(const Element& element) {
    return *element.owner->descriptor;
}
inline ShipCharacteristics& CharacteristicsOf(const Element& element) {
    return DescriptorOf(element).characteristics;
}

inline bool IsOwnedBy(const Element& element, ShipId id) {
    return element.owner && element.owner->shipId == id;
}
