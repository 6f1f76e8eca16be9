#pragma once

// The generators of the special systems that this folder builds, by the special index of their star.

#include "vtl/starsystem/system_visit.h"

/// The home system.
extern const SystemGeneratorTable SpecialSystem1;
/// The Garnuk court.
extern const SystemGeneratorTable SpecialSystem2;
/// The Hushwater world.
extern const SystemGeneratorTable SpecialSystem4;
/// The trader systems, 7 to 15.
extern const SystemGeneratorTable SpecialSystem7;
/// The stronghold.
extern const SystemGeneratorTable SpecialSystem29;
/// The Himbalo home.
extern const SystemGeneratorTable SpecialSystem30;
