/*
 * Charges a ship for its special and starts the wait, working through whichever element names the
 * ship as its owner.
 */
#include "vtl/ships/common/ship_state.h"

#include "vtl/battle/battle_sounds.h"
#include "vtl/battle/panel/gauges.h"

bool PayForSpecial(const Element& element) {
    return ChangeShipEnergy(element, -CharacteristicsOf(element).specialEnergyCost);
}

bool UseSpecial(const Element& element) {
    return UseSpecial(element, CharacteristicsOf(element).specialWait);
}

bool UseSpecial(const Element& element, std::uint8_t wait) {
    // The order matters: nothing is paid while the key is up or the wait runs, and a failed
    // payment leaves the counter at 0.
    if (!IsSpecialDue(*element.owner) || !PayForSpecial(element))
        return false;
    element.owner->specialCounter = wait;
    return true;
}

bool CanUseSpecial(const Element& element) {
    return element.owner->specialCounter == 0 && EnergyOf(element) >= CharacteristicsOf(element).specialEnergyCost;
}

void QueueOwnSound(Element& element, int entry) {
    QueueShipSound(*element.owner, entry, &element);
}
