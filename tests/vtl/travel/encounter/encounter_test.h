#pragma once

// A game with the real race list, in which tests meet ships and settle what came of it.

#include "tests/vtl/fixtures/screen_test.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"

class EncounterTest : public ScreenTest {
protected:
    EncounterTest() {
        InitNewGameState();
        ResetLinkPool(GameState.global.encounterQueue);
        ResetLinkPool(GameState.global.escortQueue);
        // The screens wait for their sounds to end, which they never do here.
        GameState.global.options.set(GameOption::MusicOff);
        GameState.global.options.set(GameOption::SoundOff);
        ActivityWord = Activity{ActivityCode::Hyperspace};
    }
    ~EncounterTest() override {
        FreePlanetImages();
        FreeGameQueues();
        FreeStatusGraphics();
    }

    /// Stands for the race's own crew.
    static constexpr int kUsualCrew = 1000;

    static FleetShipEntry& Meet(Race race, int crew = kUsualCrew) {
        return Clone(race, GameState.global.encounterQueue, crew);
    }
    static FleetShipEntry& Escort(Race race, int crew = kUsualCrew) {
        FleetShipEntry& ship = Clone(race, GameState.global.escortQueue, crew);
        ship.position = static_cast<std::uint8_t>(QueueLength(GameState.global.escortQueue) - 1);
        return ship;
    }
    static FleetShipEntry& Clone(Race race, LinkQueue<FleetShipEntry>& queue, int crew) {
        FleetShipEntry* ship = CloneRaceShip(race, queue, 0);
        EXPECT_NE(ship, nullptr);
        if (crew != kUsualCrew)
            ship->crew = static_cast<std::int16_t>(crew);
        return *ship;
    }
    static int Aliens() { return QueueLength(GameState.global.encounterQueue); }
};
