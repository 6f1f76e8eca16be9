#include "vtl/ships/ship_modules.h"

// clang-format off
const std::array<ShipInit, kShipTypeCount> kShipModules{
    InitQuelvinShip,
    InitPembrikShip,
    InitNexariShip,
    InitLorvathShip,
    InitSylloxShip,
    InitKaprethShip,
    InitEarthlingShip,
    InitZuvenneShip,
    InitTabriskShip,
    InitOxteviShip,
    InitReshpaShip,
    InitYibShip,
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
    InitOvenduulShip,
    nullptr, // InitFlagshipShip,
    nullptr, // InitDroneShip,
};
// clang-format on

void DrawLimpetMark(Element&) {}
