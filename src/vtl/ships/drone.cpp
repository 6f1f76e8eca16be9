// The drone stands in for a speaker that has no ship. It has icons and no pictures for a battle: where its race
// must fight, the station takes the field in its place.

#include "vtl/ships/ship_modules.h"

ShipDescriptor InitDroneShip() {
    return {.info = {.crew = 1,
                     .maxCrew = 1,
                     .energy = 1,
                     .maxEnergy = 1,
                     .stringsKey = "ship.drone.text",
                     .iconsKey = "ship.drone.icons",
                     .skirvaneIconsKey = "ship.drone.meleeicons"}};
}
