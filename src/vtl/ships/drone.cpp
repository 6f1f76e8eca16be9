// The drone stands in for a speaker that has no ship. It has an icon, and never takes the field.

#include "vtl/ships/ship_modules.h"

ShipDescriptor InitDroneShip() {
    return {
        .info = {.crew = 1, .maxCrew = 1, .energy = 1, .maxEnergy = 1, .skirvaneIconsKey = "ship.drone.meleeicons"}};
}
