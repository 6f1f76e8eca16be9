#include "vtl/travel/encounter/encounter.h"

// Until encounters are fought, the player always talks and nothing is lost.

void FillBattleQueue(int /*side*/) {}

EncounterChoice RedAlertScreen() {
    return EncounterChoice::Converse;
}

void FightEncounter() {}

std::uint16_t BattleAftermath() {
    return 0;
}
