#pragma once

#include <cstdint>

// Meeting alien ships: the battle queues of both sides, the red-alert screen, the battle and its report. One
// encounter calls FillBattleQueue (1), RedAlertScreen, the talk or not, FillBattleQueue (0) and FightEncounter when
// the talk ended in battle (State::BattleFollows is set and the encounter queue is not empty), and BattleAftermath
// last. All run on the game thread, and the caller does not hold GraphicsMutex.

/// The red-alert screen's choices, as the items of its menu are numbered.
enum class EncounterChoice : int {
    Converse = 0,
    Attack = 1,
    /// Only when the game is being left from the game menu, or aborted; the battle that follows then ends at once.
    GameMenu = 2,
};

/// Rebuilds the side's battle queue from its fleet queue, the player's with the flagship last; for the alien side
/// also chooses the battle planet and loads its pictures, which BattleAftermath frees. With no ships met it builds
/// nothing and clears State::BattleFollows.
void FillBattleQueue(int side);

/// Sounds the alarm, shows where the ships were met, and runs the encounter menu until the player talks or attacks.
/// In the final battle the answer is always Converse.
EncounterChoice RedAlertScreen();

/// While set, the red-alert screen is answered at once with this choice, as a test that plays the adventure through
/// decides it; in the final battle the answer stays Converse. Null, the default, asks the player.
void SetRedAlertAnswer(const EncounterChoice* answer);

/// Runs the encounter battle, with the computer flying the player's ships when the options ask for it. Leaves the
/// ActivityWord as it found it, except that a battle that was aborted loses the flagship.
void FightEncounter();

/// Settles the encounter after the talk and the battle: removes the lost escorts and the destroyed alien ships, pays
/// the salvage, and shows the report when the player's side won. Returns the number of alien ships lost.
std::uint16_t BattleAftermath();
