/*
 * Lists the function that builds each ship's descriptor, indexed by the ship's code id, so the
 * order is part of the data and a new entry must match its id.
 */
#include "vtl/ships/ship_modules.h"

const std::array<ShipInit, kShipTypeCount> kShipModules{
    InitQuelvinShip,   InitPembrikShip,  InitNexariShip,  InitLorvathShip, InitSylloxShip,  InitKaprethShip,
    InitEarthlingShip, InitZuvenneShip,  InitTabriskShip, InitOxteviShip,  InitReshpaShip,  InitYibShip,
    InitWelliboShip,   InitGarnukShip,   InitVaspeenShip, InitKrellimShip, InitDabroneShip, InitOlvastiShip,
    InitEmrokaiShip,   InitTizzekShip,   InitVelgorShip,  InitBrannocShip, InitJeelShip,    InitCorraskShip,
    InitHimbaloShip,   InitOvenduulShip, InitFlagship,    InitDroneShip,
};
