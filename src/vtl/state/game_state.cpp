/*
 * Sets up the state of a new game and frees the queues and files that go with it. InitNewGameState
 * runs the whole sequence, and its order matters: the old pools are freed before the record that
 * points to them is cleared, the race list exists before the first alliance and escort are made
 * from it, and the calendar exists before events are scheduled. ClearGameState can also be called
 * alone, once the pools are gone.
 */
#include "vtl/state/game_state.h"

#include <algorithm>
#include <cassert>
#include <span>
#include <utility>

#include "graphics/display.h"
#include "graphics/graphics_lock.h"
#include "support/log.h"
#include "support/utf8.h"
#include "vtl/content_handles.h"
#include "vtl/game_strings.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/state_files.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/clock/game_events.h"
#include "vtl/travel/groups/group_files.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

using enum FlagshipModule;

constexpr std::uint32_t kStartingFuel = 1000;
constexpr std::uint16_t kStartingCrew = kCrewPerPod;
constexpr std::uint8_t kStartingLanders = 1;
constexpr std::uint8_t kCrewPrice = 3;
constexpr std::uint8_t kFuelPrice = 20;
constexpr std::array<std::uint8_t, kMineralClassCount> kMineralWorth{1, 2, 3, 4, 5, 6, 8, 25};

constexpr std::pair<FlagshipModule, std::uint8_t> kStartingPrices[] = {
    {Lander, 10},     {DriveUnit, 10}, {JetUnit, 10},         {CrewPodModule, 40},
    {StorageBay, 15}, {FuelTank, 10},  {RechargerModule, 40}, {GunModule1, 40},
};

struct Fitting {
    std::size_t slot;
    FlagshipModule part;
};
constexpr Fitting kStartingModules[] = {{1, FuelTank}, {2, CrewPodModule}, {8, StorageBay}, {15, GunModule1}};
constexpr Fitting kStartingDrives[] = {{5, DriveUnit}, {6, DriveUnit}};
constexpr Fitting kStartingJets[] = {{0, JetUnit}, {6, JetUnit}};

// The universe counts 0 to 9999 with y upwards; the flagship's fine units stretch that over the flight map.
constexpr int kUniverseMax = 9999;
constexpr std::int64_t kFineSpanX = std::int64_t{(ScreenWidth * 32 - 2033) >> 4} * 195;
constexpr std::int64_t kFineDivisorX = 6250;
constexpr std::int64_t kFineSpanY = std::int64_t{(ScreenHeight * 32) >> 4} * 25;
constexpr std::int64_t kFineDivisorY = 625;

constexpr std::int32_t RoundedQuotient(std::int64_t dividend, std::int64_t divisor) {
    // Adding half the divisor rounds to the nearest whole number: 7 over 2 becomes (7 + 1) / 2 =
    // 4. This holds for dividends of 0 and above.
    return static_cast<std::int32_t>((dividend + divisor / 2) / divisor);
}

void Fit(std::span<FlagshipModule> slots, FlagshipModule empty, std::span<const Fitting> fittings) {
    // The empty value must be written first, because a zeroed slot reads as Lander, which IsFitted
    // counts as a fitted part.
    std::ranges::fill(slots, empty);
    for (const auto& [slot, part] : fittings)
        slots[slot] = part;
}

void InitFlagship(FlagshipRecord& flagship) {
    flagship.x = RoundedQuotient(kHomeStarPoint.x * kFineSpanX, kFineDivisorX);
    // Turns y round, so that the universe's top row, 9999, becomes fine y 0.
    flagship.y = RoundedQuotient((kUniverseMax - kHomeStarPoint.y) * kFineSpanY, kFineDivisorY);
    flagship.fuel = kStartingFuel;
    flagship.crew = kStartingCrew;
    flagship.landers = kStartingLanders;
    Fit(flagship.moduleSlots, EmptyModuleSlot, kStartingModules);
    Fit(flagship.driveSlots, EmptyDriveSlot, kStartingDrives);
    Fit(flagship.jetSlots, EmptyJetSlot, kStartingJets);
    Utf8_Copy(flagship.shipName, GameText(GameString::DefaultShipName));
    Utf8_Copy(flagship.commanderName, GameText(GameString::DefaultCommanderName));
}

void InitGlobalRecord(GlobalGameRecord& global) {
    // ClearGameState carries the options over, so a new game has to reset them here.
    global.options = {};
    global.crewPrice = kCrewPrice;
    global.fuelPrice = kFuelPrice;
    // Parts that are not in the list keep the price that the cleared record gives them.
    for (const auto& [part, price] : kStartingPrices)
        global.modulePrices[static_cast<std::size_t>(part)] = price;
    global.mineralWorth = kMineralWorth;
    global.location.autopilotTarget = kNoLocation;
    CreateLinkPool(global.escortQueue, kMaxEscorts);
    CreateLinkPool(global.encounterQueue, kMaxEncounterShips);
}

// Used only inside an assert, which builds with NDEBUG drop; hence the attribute. A pool added to
// the global record belongs here and in FreeGameQueues.
[[maybe_unused]] bool PoolsFreed(const GlobalGameRecord& global) {
    return !global.eventQueue.pool && !global.raceList.pool && !global.encounterQueue.pool &&
           !global.systemGroupQueue.pool && !global.hyperspaceGroupQueue.pool && !global.escortQueue.pool;
}

} // namespace

void ClearGameState() {
    // Clearing a live pool's queue would lose the pool.
    assert(PoolsFreed(GameState.global));
    // Taken out first, since the next assignment wipes the whole state.
    const Flags<GameOption> options = GameState.global.options;
    GameState = {};
    GameState.global.options = options;
    ActivityWord = Activity{};
}

void InitNewGameState() {
    FreeGameQueues();
    ClearGameState();
    CreateRaceList();
    {
        // The lock covers only the choice of window and ends with this block, before the graphics
        // are loaded.
        MutexGuard graphics{GraphicsMutex};
        SelectSpaceWindow();
    }
    LoadStatusGraphics();
    PlayMenuFrame = LoadFirstFrame("graphics.playmenu");

    InitFlagship(GameState.flagship);
    InitGlobalRecord(GameState.global);
    CreateLinkPool(GameState.global.systemGroupQueue, kSystemGroupCount);
    CreateLinkPool(GameState.global.hyperspaceGroupQueue, kHyperspaceGroupCount);
    CreateGroupFiles(true);
    InitStarScanFile();
    ActivityWord = Activity{ActivityCode::SolarSystem}.with(ActivityFlag::EnterSolarSystem);

    RaceFleetOp(Race::Earthling, FleetOp::Ally);
    // Cloned directly instead of through RaceFleetOp, so the status panel is not redrawn. The
    // ship's default position 0 is already right for the first escort of an empty queue.
    CloneRaceShip(Race::Earthling, GameState.global.escortQueue);
    CurrentStar = FindStarNear(nullptr, kHomeStarPoint, 0, 0);

    if (!CreateCalendar())
        LogFatal("There is no memory for the calendar.");
    ScheduleInitialEvents();
}

void FreeGameQueues() {
    DestroyCalendar();
    DestroyLinkPool(GameState.global.encounterQueue);
    DestroyLinkPool(GameState.global.escortQueue);
    DestroyLinkPool(GameState.global.systemGroupQueue);
    DestroyLinkPool(GameState.global.hyperspaceGroupQueue);
    ClearStarScanFile();
    DeleteGroupFiles();
    // Comes after the ship queues, whose entries borrow their texts and icons from the race list.
    FreeRaceList();
    FreeFrames(PlayMenuFrame);
}
