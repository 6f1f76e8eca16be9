#include "vtl/ships/ship_modules.h"

// clang-format off
const std::array<ShipInit, kShipTypeCount> kShipModules{
    InitQuelvinShip,
    nullptr, // InitPembrikShip,
    nullptr, // InitNexariShip,
    nullptr, // InitLorvathShip,
    nullptr, // InitSylloxShip,
    nullptr, // InitKaprethShip,
    nullptr, // InitEarthlingShip,
    nullptr, // InitZuvenneShip,
    nullptr, // InitTabriskShip,
    nullptr, // InitOxteviShip,
    nullptr, // InitReshpaShip,
    nullptr, // InitYibShip,
    nullptr, // InitWelliboShip,
    nullptr, // InitGarnukShip,
    nullptr, // InitVaspeenShip,
    nullptr, // InitKrellimShip,
    nullptr, // InitDabroneShip,
    nullptr, // InitOlvastiShip,
    nullptr, // InitEmrokaiShip,
    nullptr, // InitTizzekShip,
    nullptr, // InitVelgorShip,
    nullptr, // InitBrannocShip,
    nullptr, // InitJeelShip,
    nullptr, // InitCorraskShip,
    nullptr, // InitHimbaloShip,
    nullptr, // InitOvenduulShip,
    nullptr, // InitFlagshipShip,
    nullptr, // InitDroneShip,
};
// clang-format on

void DrawLimpetMark(Element&) {}
