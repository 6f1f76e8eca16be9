#pragma once

#include <array>

#include "vtl/battle/ship/ship_descriptor.h"

/// Gives a ship's numbers, keys and callbacks, with nothing loaded. It runs for every load of the ship.
using ShipInit = ShipDescriptor (*)();

/// By code id, which is the value of a ship's "SHIP" resource.
extern const std::array<ShipInit, kShipTypeCount> kShipModules;

ShipDescriptor InitQuelvinShip();
ShipDescriptor InitPembrikShip();
ShipDescriptor InitNexariShip();
ShipDescriptor InitLorvathShip();
ShipDescriptor InitSylloxShip();
ShipDescriptor InitKaprethShip();
ShipDescriptor InitEarthlingShip();
ShipDescriptor InitZuvenneShip();
ShipDescriptor InitTabriskShip();
ShipDescriptor InitOxteviShip();
ShipDescriptor InitReshpaShip();
ShipDescriptor InitYibShip();
ShipDescriptor InitWelliboShip();
ShipDescriptor InitGarnukShip();
ShipDescriptor InitVaspeenShip();
ShipDescriptor InitKrellimShip();
ShipDescriptor InitDabroneShip();
ShipDescriptor InitOlvastiShip();
ShipDescriptor InitEmrokaiShip();
ShipDescriptor InitTizzekShip();
ShipDescriptor InitVelgorShip();
ShipDescriptor InitBrannocShip();
ShipDescriptor InitJeelShip();
ShipDescriptor InitCorraskShip();
ShipDescriptor InitHimbaloShip();
ShipDescriptor InitOvenduulShip();
ShipDescriptor InitFlagship();
ShipDescriptor InitDroneShip();

// What one ship must know of another.

/// Sticks one limpet somewhere on the silhouette in a ship's status panel. The caller holds GraphicsMutex.
void DrawLimpetMark(Element& ship);

/// Whether the element is a Yib marine on board an enemy.
bool IsBoardedMarine(const Element& element);

/// Whether the element is a piece of Lorvath shrapnel.
bool IsLorvathShrapnel(const Element& element);
