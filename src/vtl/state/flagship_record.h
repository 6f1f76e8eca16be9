#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/// What a slot of the flagship holds, and what the starbase sells. Saved games store these numbers.
enum class FlagshipModule : std::uint8_t {
    Lander = 0,
    DriveUnit = 1,
    JetUnit = 2,
    CrewPodModule = 3,
    StorageBay = 4,
    FuelTank = 5,
    LargeFuelTank = 6,
    RechargerModule = 7,
    GeneratorModule = 8,
    GunModule1 = 9,
    GunModule2 = 10,
    GunModule3 = 11,
    TrackingModule = 12,
    DefenceModule = 13,
    // What the Syllox build into the flagship they rebuild; none is sold, and none changes a battle.
    BombHousing = 14,
    SylloxLattice = 15,
    SylloxCore = 16,
    SylloxConduit = 17,
    SylloxVaneFore = 18,
    SylloxVaneAft = 19,
    EmptyDriveSlot = 20,
    EmptyJetSlot = 21,
    EmptyModuleSlot = 22,
};

inline constexpr std::size_t kModuleKindCount = 20;
inline constexpr std::size_t kMineralClassCount = 8;

constexpr bool IsFitted(FlagshipModule slot) {
    return slot < FlagshipModule::EmptyDriveSlot;
}

/// The crew of a flagship that was destroyed.
inline constexpr std::uint16_t kFlagshipLostCrew = 0xFFFF;
inline constexpr int kCrewPerPod = 50;

inline constexpr std::size_t kModuleSlotCount = 16;
inline constexpr std::size_t kDriveSlotCount = 11;
inline constexpr std::size_t kJetSlotCount = 8;

/// Up to 15 bytes of UTF-8 and a NUL.
using FlagshipName = std::array<char, 16>;

struct FlagshipRecord {
    std::int32_t x = 0; ///< Position in hyperspace, in fine units.
    std::int32_t y = 0;
    std::uint32_t resourceUnits = 0;
    std::uint32_t fuel = 0; ///< In hundredths of a unit.
    std::uint16_t crew = 0;
    std::uint16_t cargoTotal = 0;
    std::uint16_t biologicalData = 0;
    std::array<FlagshipModule, kModuleSlotCount> moduleSlots{};
    std::array<FlagshipModule, kDriveSlotCount> driveSlots{};
    std::array<FlagshipModule, kJetSlotCount> jetSlots{};
    std::uint8_t landers = 0;
    std::array<std::uint16_t, kMineralClassCount> minerals{};
    FlagshipName shipName{};
    FlagshipName commanderName{};
    FlagshipName locationName{};
};
