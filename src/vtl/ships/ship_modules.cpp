#include "vtl/ships/ship_modules.h"

const std::array<ShipInit, kShipTypeCount> kShipModules{};

void DrawLimpetMark(Element&) {}
