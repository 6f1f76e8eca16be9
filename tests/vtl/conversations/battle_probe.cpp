/*
 * Counts each battle an encounter starts and returns at once.
 */
#include "tests/vtl/conversations/battle_probe.h"

#include "vtl/travel/encounter/encounter.h"

void FightEncounter() {
    ++BattlesFought;
}
