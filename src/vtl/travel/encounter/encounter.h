#pragma once

#include <cstdint>

// Meeting alien ships: the battle queues of both sides, the red-alert screen, the battle and its report. One
// encounter calls FillBattleQueue (1), RedAlertScreen, the talk or not, FillBattleQueue (0) and FightEncounter when
// the talk ended in battle, and BattleAftermath last.

/// The red-alert screen's choices.
enum class EncounterChoice : int { Converse = 0, Attack = 1 };

/// Rebuilds the side's battle queue from its fleet queue; for the alien side also chooses the battle planet.
void FillBattleQueue(int side);

/// Shows the encounter screen and runs its menu until the player talks or attacks.
EncounterChoice RedAlertScreen();

/// Runs the encounter battle.
void FightEncounter();

/// Settles the encounter after the talk and the battle; returns the number of alien ships lost.
std::uint16_t BattleAftermath();
