#include "vtl/ships/common/ship_state.h"

#include "vtl/battle/battle_sounds.h"
#include "vtl/battle/panel/gauges.h"

bool PayForSpecial(const Element& element) {
    return ChangeShipEnergy(element, -CharacteristicsOf(element).specialEnergyCost);
}

bool UseSpecial(const Element& element) {
    if (!IsSpecialDue(*element.owner) || !PayForSpecial(element))
        return false;
    element.owner->specialCounter = CharacteristicsOf(element).specialWait;
    return true;
}

bool CanUseSpecial(const Element& element) {
    return element.owner->specialCounter == 0 && EnergyOf(element) >= CharacteristicsOf(element).specialEnergyCost;
}

void QueueOwnSound(Element& element, int entry) {
    QueueShipSound(*element.owner, entry, &element);
}
