#pragma once

// The resource type "SHIP": its value is the code id of a ship module, and its object a copy of that module's
// descriptor with nothing loaded.

#include "vtl/ships/ship_modules.h"

bool InstallShipResType();

/// Null, with a warning, for an id that no module has.
ShipInit LookupShipCode(int codeId);

/// The type's loader. Null when the text names no module.
ShipDescriptor* LoadShipCode(const char* valueText);

/// The caller owns the copy, and frees it with DisposeCodeRes. Null when there is none.
ShipDescriptor* OpenCodeRes(const char* key);
/// Passes on what OpenCodeRes gave, and logs when that is null.
ShipDescriptor* CaptureCodeRes(ShipDescriptor* handle);
void DisposeCodeRes(ShipDescriptor* handle);
