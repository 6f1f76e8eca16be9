#include <utility>

#include "graphics/graphics_lock.h"
#include "support/log.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/battle_sounds.h"
#include "vtl/battle/engine/element_frame.h"
#include "vtl/battle/input_context.h"
#include "vtl/battle/ship/control_mode.h"
#include "vtl/state/game_state.h"
#include "vtl/travel/encounter/encounter.h"

namespace {

/// The pilot that flies the player's ships when the options say so.
constexpr ControlMode kComputerFlies{ControlFlag::ComputerFlies, ControlFlag::BestPilot};

/// How fast the battle runs that the computer fights for the player, by the option's level.
int ComputerBattleSpeed(int level) {
    switch (level) {
    case 1:
        return 0;
    case 2:
        return 3;
    default:
        return kUnwatchedSpeed;
    }
}

bool ComputerFightsForPlayer() {
    return GameState.global.options.has(GameOption::ComputerFights);
}

/// Gives the player's side to the computer, and returns the person's input to put back afterwards.
InputContext* HandOverToComputer() {
    SetBattleSpeed(ComputerBattleSpeed(ComputerControlLevel(GameState.global.options)));
    SideControlMode[0] = kComputerFlies;
    InputContext* person = std::exchange(PlayerInput[0], nullptr);
    if (!SetPlayerInput(0))
        LogFatal("Could not set cyborg player input.");
    return person;
}

void TakeBackFromComputer(InputContext* person) {
    BattleSpeedWord = 0;
    SideControlMode[0] = kHumanControl;
    ClearPlayerInput(0);
    PlayerInput[0] = person;
}

} // namespace

void FightEncounter() {
    const MutexGuard graphics{GraphicsMutex};
    SetState(State::BattleFollows, 1);
    const Activity saved = ActivityWord.load();
    const bool finalBattle = saved.code() == ActivityCode::FinalBattle;
    // The battle begins with none of the flags of the way in.
    ActivityWord = Activity{finalBattle ? ActivityCode::FinalBattle : ActivityCode::Encounter};
    WaitForSoundEnd(kAllChannels);

    const bool computer = ComputerFightsForPlayer();
    InputContext* person = computer ? HandOverToComputer() : nullptr;
    LoadBattleSoundBank();
    {
        const MutexRelease fighting{GraphicsMutex};
        RunBattle(nullptr);
    }
    FreeBattleSoundBank();
    if (AbortRequested())
        GameState.flagship.crew = kFlagshipLostCrew;
    if (computer)
        TakeBackFromComputer(person);
    ActivityWord = saved;
}
